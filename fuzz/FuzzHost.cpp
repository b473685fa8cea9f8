#include "FuzzHost.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
juce::MemoryBlock savedState (LumaireVerbProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace

FuzzHost& FuzzHost::get()
{
    static FuzzHost host;
    return host;
}

// libFuzzer calls this once before the first input, so the set-up and its
// one-time allocations belong to no input.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzHost::get();
    return 0;
}

// fontconfig loses a few blocks of its own while it reads its configuration,
// once per process, when the framework first lists the fonts. Which input
// the leak checker blames for them is chance; they are not ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

FuzzHost::FuzzHost()
{
    home = juce::File::createTempFile ("lumaire-fuzz-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    framework = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    instance = std::make_unique<LumaireVerbProcessor>();
    instance->prepareToPlay (44100.0, 512);
}

FuzzHost::~FuzzHost()
{
    instance.reset();
    framework.reset();
    home.deleteRecursively();
}

void FuzzHost::fail (const char* what)
{
    std::fprintf (stderr, "fuzz invariant broken: %s\n", what);
    std::fflush (stderr);
    std::abort();
}

juce::MemoryBlock FuzzHost::stateFingerprint (LumaireVerbProcessor& processor)
{
    juce::MemoryOutputStream out;
    processor.parameters.copyState().writeToStream (out);
    return out.getMemoryBlock();
}

void FuzzHost::checkRestoredState (LumaireVerbProcessor& processor)
{
    checkParameterValues (processor);
    processor.pushParamsToDSP();
    checkSaveIsStable (processor);
}

void FuzzHost::checkParameterValues (LumaireVerbProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;
        const auto& range = ranged->getNormalisableRange();
        const float value = range.convertFrom0to1 (ranged->getValue());
        if (! std::isfinite (value) || value < range.start || value > range.end)
            fail ("a restored parameter is not a finite value inside its range");
    }
}

void FuzzHost::checkSaveIsStable (LumaireVerbProcessor& processor)
{
    // Most inputs are refused and leave the state as the last one left it;
    // a state once shown stable needs no second look.
    static juce::MemoryBlock lastStable;
    const auto fingerprint = stateFingerprint (processor);
    if (fingerprint == lastStable)
        return;

    const auto first = savedState (processor);

    processor.setStateInformation (first.getData(), (int) first.getSize());
    const auto second = savedState (processor);
    if (second != first)
    {
        std::fprintf (stderr, "first save:  %s\nsecond save: %s\n", first.toString().toRawUTF8() + 8,
                      second.toString().toRawUTF8() + 8);
        fail ("saving, restoring and saving again changed the state");
    }
    lastStable = fingerprint;
}
