#pragma once

#include "LumaireVerbProcessor.h"

#include <juce_events/juce_events.h>

#include <memory>

// What every fuzz target runs against: the framework initialised, a home
// folder of its own (each processor installs its factory presets there) and
// one prepared processor that all inputs share, as a host keeps one instance
// for a whole session. A broken invariant aborts, which the fuzzer reports
// as a crash together with the input that caused it.
class FuzzHost
{
public:
    static FuzzHost& get();

    LumaireVerbProcessor& processor() noexcept { return *instance; }

    // Whatever was restored: every parameter holds a finite value inside its
    // range, the engine takes the values, and saving and restoring the result
    // gives the same state again.
    static void checkRestoredState (LumaireVerbProcessor& processor);

    // The state tree in the framework's binary form, numbers as their raw
    // bytes: equal fingerprints save to the same document. Much cheaper to
    // make than the document, and one block, so keeping the last one between
    // inputs keeps the fuzzer's count of allocations and frees even.
    static juce::MemoryBlock stateFingerprint (LumaireVerbProcessor& processor);

    [[noreturn]] static void fail (const char* what);

private:
    FuzzHost();
    ~FuzzHost();

    static void checkParameterValues (LumaireVerbProcessor& processor);
    static void checkSaveIsStable (LumaireVerbProcessor& processor);

    juce::File home;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> framework;
    std::unique_ptr<LumaireVerbProcessor> instance;
};
