#pragma once

#include "InstanceCost.h"

// A VST 3 host's first steps with a module, timed, as Ardour takes them: open
// the bundle's binary, enter the module, take the first audio effect class of
// its factory, create and initialise its component and its edit controller,
// connect the two, make the editor's view and let it go (how Ardour learns
// that there is an editor), set the processing up and activate the
// component. Then everything is taken down again, untimed.
class Vst3InstanceCost
{
public:
    static InstanceCost measure (const std::string& bundle);
};
