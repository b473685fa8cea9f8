// A factory preset file (.vstpreset) as the preset reader reads it: the state
// blob found in the file, then restored as the host's state.

#include "FuzzHost.h"
#include "VstPresetFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto blob = VstPresetFile::stateBlob (data, size);
    if (blob.isEmpty())
        return 0;

    auto& processor = FuzzHost::get().processor();
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
    FuzzHost::checkRestoredState (processor);
    return 0;
}
