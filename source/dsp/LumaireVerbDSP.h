#pragma once

#include "BloomNetwork.h"
#include "Chorus.h"
#include "Crossfade.h"
#include "DattorroNetwork.h"
#include "InputStage.h"
#include "PingPongDelay.h"
#include "ReverbCycle.h"
#include "ReverbFrame.h"
#include "ReverbTail.h"
#include "ReverbType.h"
#include "SampleMemoryLayout.h"
#include "SmoothedControls.h"
#include "StereoChunk.h"
#include "Verbity2Network.h"

#include <array>
#include <vector>

// The sample-level engine: input stage, chorus, ping-pong delay and the
// reverb section, every delay line a region of one flat float memory.
// Prepare it before the first block; processing allocates nothing.
class LumaireVerbDSP
{
public:
    static constexpr int numSliderInputs = 14;

    // Slider input numbers (1-based), in the order of the slider inputs.
    enum SliderInput
    {
        chorusLevel = 1,
        delayMix,
        delayTime,
        delayFeedback,
        chorusEQ,
        reverbType,
        reverbSize,
        reverbDecay,
        reverbDampen,
        preDelay,
        highPass,
        lowPass,
        width,
        reverbMix,
    };

    // The slider inputs' names as text, by number (index 0 is input 1): what
    // a table of the engine's inputs checks itself against.
    static constexpr std::array<const char*, numSliderInputs> sliderInputNames {
        "chorusLevel", "delayMix",     "delayTime", "delayFeedback", "chorusEQ", "reverbType", "reverbSize",
        "reverbDecay", "reverbDampen", "preDelay",  "highPass",      "lowPass",  "width",      "reverbMix",
    };

    static constexpr std::array<double, numSliderInputs> builtInDefaults {
        45.0, 30.0, 375.0, 26.0, 50.0, 0.0, 75.0, 65.0, 25.0, 0.0, 140.0, 10.0, 100.0, 50.0,
    };

    explicit LumaireVerbDSP (double initialSampleRate = 44100.0) : sampleRate (initialSampleRate) {}
    LumaireVerbDSP (const LumaireVerbDSP&) = delete; // the stages point into memory
    LumaireVerbDSP& operator= (const LumaireVerbDSP&) = delete;

    // number: 1 to 14; other numbers are ignored (and read as 0).
    void setSliderInput (int number, double value);
    double getSliderInput (int number) const;

    // Sizes and zeroes the memory, writes the built-in defaults into the
    // slider inputs, resets every stage and recomputes with slider().
    void prepare (double newSampleRate);

    // Forgets everything the engine has heard, keeping its rate, memory and
    // slider inputs: from here on it sounds exactly as a new engine prepared
    // for the same rate and given the same slider inputs. Allocates nothing;
    // does nothing before the first preparation.
    void reset();

    // Recomputes every derived value from the slider inputs and restarts the
    // reverb cycle. Once the engine has processed sound, a new delay time,
    // pre-delay, filter setting, size or reverb type crossfades from the old
    // setting to the new one instead of jumping; before that (nothing to
    // click) it takes effect at once.
    void slider();

    // Bypass: the effect fades out to the input, which then passes exactly as
    // it came, and fades in again from silence: while bypassed the engine
    // forgets what it heard, a little every block, so nothing from before
    // the bypass sounds afterwards.
    void setBypassed (bool shouldBeBypassed) { bypassWanted = shouldBeBypassed; }
    bool isBypassed() const { return bypassWanted; }

    static constexpr double networkFadeSeconds = 0.05;
    static constexpr double bypassFadeSeconds = 0.03;
    // While a network or the whole engine is being cleared, this many floats
    // of its memory are zeroed for every sample processed.
    static constexpr int clearedFloatsPerSample = 256;

    // Processes channel 0 (left) and channel 1 (right, or channel 0 again for a
    // single channel) in place; further channels are left alone.
    void processBlock (float* const* channels, int numChannels, int numSamples);

    double getSampleRate() const { return sampleRate; }
    const std::vector<float>& getMemory() const { return memory; }
    const SampleMemoryLayout& getLayout() const { return layout; }
    const SmoothedControls& getControls() const { return controls; }
    const Chorus& getChorus() const { return chorus; }
    const PingPongDelay& getDelay() const { return delay; }
    const ReverbFrame& getFrame() const { return frame; }
    const ReverbCycle& getCycle() const { return cycle; }
    const Verbity2Network& getVerbity2() const { return verbity2; }
    const BloomNetwork& getBloom() const { return bloom; }
    const DattorroNetwork& getDattorro() const { return dattorro; }

    // The network the reverb type value selects, if any (during a switch,
    // the one faded in).
    ReverbType selectedNetwork() const { return network.current(); }

    // How long the output goes on sounding after the input stops, at these
    // slider inputs (index 0 is slider input 1): whole seconds, or infinity
    // where the selected network does not decay. Cheap, and safe to call
    // from any thread: it reads nothing but its arguments.
    static double tailSeconds (const std::array<double, numSliderInputs>& sliderInputs, double sampleRate);

private:
    // What a network's part of the memory holds: its state after a start
    // (silent, never run since), sound, or nothing yet being cleared.
    enum class NetworkMemory
    {
        started,
        sounding,
        clearing,
        cleared
    };

    enum class BypassState
    {
        processing,
        fadingToBypass,
        bypassed,
        fadingFromBypass
    };

    // A stretch of the memory being zeroed a little at a time.
    struct Clearing
    {
        std::size_t next = 0, end = 0;
        bool done() const { return next >= end; }
    };

    float* regionAt (double base) { return memory.data() + SampleMemoryLayout::index (base); }
    void startStagesAfresh();
    void startStagesOnSilentMemory();
    void selectNetwork (ReverbType type, Transition transition);
    void processChunk (float* left, float* right, int numSamples);
    void runNetworks (int numSamples);
    void runNetwork (ReverbType type, StereoChunk& signal, int numSamples, ReverbCycle& networkCycle);
    void makeReady (ReverbType type);
    void retireUnusedNetworks();
    Clearing regionOf (ReverbType type) const;
    void startNetworkFromSilence (ReverbType type);
    void clearSome (Clearing& clearing, std::size_t floats);
    void continueClearing (int numSamples);
    bool passBypassedBlock (int numSamples);
    double bypassShare();

    std::vector<float> memory;
    double sampleRate;

    // Raw parameter values in their own units; index 0 is slider input 1.
    std::array<double, numSliderInputs> sliderInputs {};
    CrossfadedSetting<ReverbType> network; // starts at Verbity2, the first type

    // Whether any sound has gone through since the engine last started
    // afresh: only then do changes crossfade.
    bool heardSinceStart = false;

    std::array<NetworkMemory, 3> networkMemory { NetworkMemory::started, NetworkMemory::started, NetworkMemory::started };
    std::array<Clearing, 3> networkClearing {};
    Clearing engineClearing; // the whole memory, while bypassed

    bool bypassWanted = false;
    BypassState bypassState = BypassState::processing;
    Crossfade bypassFade;
    bool restartedFromSilence = false; // the fade from the bypass began on a cleared engine

    SampleMemoryLayout layout;
    SmoothedControls controls;
    InputStage inputStage;
    Chorus chorus;
    PingPongDelay delay;
    ReverbFrame frame;
    ReverbCycle cycle;
    Verbity2Network verbity2;
    BloomNetwork bloom;
    DattorroNetwork dattorro;

    // The chunk on its way through the chain: dry is the signal up to the
    // delay's outputs, wet the reverb section's.
    StereoChunk dry, wet, input, wetFadingOut;
    SmoothedControls::Chunk smoothed;
};
