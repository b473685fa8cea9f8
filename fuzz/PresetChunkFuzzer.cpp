// A factory preset file (.vstpreset) as the processor and the renderer read
// it: the component-state chunk found through the file's chunk list, then
// restored as the host's state.

#include "FuzzHost.h"
#include "VstPresetFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto chunk = VstPresetFile::componentState (data, size);
    if (chunk.isEmpty())
        return 0;

    auto& processor = FuzzHost::get().processor();
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    FuzzHost::checkRestoredState (processor);
    return 0;
}
