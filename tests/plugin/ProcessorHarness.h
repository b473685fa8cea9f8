#pragma once

// Drives the real processor the way a host does, for the processor tests.

#include "LumaireVerbProcessor.h"

namespace harness
{
// Sets a parameter to a value in its own units, as a host's automation does.
inline void setParameter (LumaireVerbProcessor& processor, const char* id, float value)
{
    processor.parameters.getParameter (id)->setValueNotifyingHost (
        processor.parameters.getParameterRange (id).convertTo0to1 (value));
}
} // namespace harness
