#pragma once

#include "InstanceCost.h"

// A CLAP host's first steps with a module, timed: open it, initialise its
// entry, create the first plug-in of its factory, initialise and activate
// it. Then everything is taken down again, untimed.
class ClapInstanceCost
{
public:
    static InstanceCost measure (const std::string& modulePath);
};
