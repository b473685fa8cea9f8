#pragma once

#include "abi/ClapExtensions.h"

// The parameters as a host lists, reads, shows and flushes them: the
// instance's parameter map answers, and a flush applies the host's values
// through the instance.
class ClapParamsExtension
{
public:
    static const clap::plugin_params params;
};
