// The host's state path: any bytes a project file can hand to
// setStateInformation.

#include "FuzzHost.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& processor = FuzzHost::get().processor();
    processor.setStateInformation (data, (int) size);
    FuzzHost::checkRestoredState (processor);
    return 0;
}
