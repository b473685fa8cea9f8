// The CLAP module's state load: whatever a CLAP host's project hands to the
// state extension, in pieces of whatever size the host's stream chooses. The
// first input byte sets the piece size, the rest is the stream.

#include "ClapPluginInstance.h"
#include "FuzzHost.h"
#include "TestClapHost.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
const char* const noFeatures[] { nullptr };
const clap::plugin_descriptor fuzzDescriptor { clap::abiVersion, "fuzz", "fuzz", "", "", "", "", "", "", noFeatures };

struct ClapInstance
{
    ClapInstance()
    {
        FuzzHost::get(); // the framework and the home folder
        plugin = ClapPluginInstance::create (host.host, fuzzDescriptor);
        plugin->init (plugin);
        state = static_cast<const clap::plugin_state*> (plugin->get_extension (plugin, clap::extState));
        processor = dynamic_cast<LumaireVerbProcessor*> (ClapPluginInstance::getProcessor (*plugin));
        if (state == nullptr || processor == nullptr)
            FuzzHost::fail ("the CLAP instance offers no state extension or no processor");
    }

    std::vector<char> save() const
    {
        TestOutputStream out;
        if (! state->save (plugin, out.get()))
            FuzzHost::fail ("the CLAP instance could not save its state");
        return out.bytes;
    }

    TestClapHost host;
    const clap::plugin* plugin = nullptr;
    const clap::plugin_state* state = nullptr;
    LumaireVerbProcessor* processor = nullptr;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;

    static ClapInstance instance;
    const std::uint64_t piece = 1 + (std::uint64_t) data[0] * 37;
    TestInputStream in (std::vector<char> (data + 1, data + size), piece);
    instance.state->load (instance.plugin, in.get());

    FuzzHost::checkRestoredState (*instance.processor);

    // Most inputs are refused and leave the state as it was: a state once
    // shown to load back needs no second look.
    static juce::MemoryBlock lastLoadedBack;
    const auto fingerprint = FuzzHost::stateFingerprint (*instance.processor);
    if (fingerprint == lastLoadedBack)
        return 0;

    const auto saved = instance.save();
    TestInputStream again (saved, 4096);
    if (! instance.state->load (instance.plugin, again.get()) || instance.save() != saved)
        FuzzHost::fail ("the CLAP state did not load back as it was saved");
    lastLoadedBack = fingerprint;
    return 0;
}
