#pragma once

#include "InstanceCost.h"

// An LV2 host's first steps with a plug-in, timed: open the binary that the
// bundle's manifest names for the plug-in's URI, find its descriptor,
// instantiate it with the features plug-ins commonly require (URID map,
// options with the block length and rate, bounded block length) and
// activate it. Then everything is taken down again, untimed.
class Lv2InstanceCost
{
public:
    static InstanceCost measure (const std::string& bundle, const std::string& uri);

private:
    static std::string binaryFor (const std::string& bundle, const std::string& uri);
};
