#include "LumaireVerbDSP.h"

#include "EngineMath.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
// A sample that is not a number or is infinite (from a broken plug-in before
// this one, or a damaged file) would enter every feedback loop and leave
// them so for good. It counts as silence instead, so the output is finite
// from that sample on while what the lines already hold rings on.
double finiteOrSilence (float sample) { return std::isfinite (sample) ? (double) sample : 0.0; }
} // namespace

void LumaireVerbDSP::setSliderInput (int number, double value)
{
    if (number >= 1 && number <= numSliderInputs)
        sliderInputs[(std::size_t) (number - 1)] = value;
}

double LumaireVerbDSP::getSliderInput (int number) const
{
    if (number >= 1 && number <= numSliderInputs)
        return sliderInputs[(std::size_t) (number - 1)];
    return 0.0;
}

void LumaireVerbDSP::prepare (double newSampleRate)
{
    // A rate no host can mean (zero, negative, not a number) would leave the
    // lines without length; keep the previous rate instead.
    if (std::isfinite (newSampleRate) && newSampleRate > 0.0)
        sampleRate = newSampleRate;
    layout = SampleMemoryLayout::forSampleRate (sampleRate);
    memory.assign (SampleMemoryLayout::index (layout.totalLength), 0.0f);
    sliderInputs = builtInDefaults;
    startStagesOnSilentMemory();
}

void LumaireVerbDSP::reset()
{
    if (memory.empty())
        return;
    std::fill (memory.begin(), memory.end(), 0.0f);
    startStagesAfresh();
    startStagesOnSilentMemory();
}

// A second preparation carries some state over on purpose (the Verbity2 write
// positions and the run of its random draws); a reset does not, so every
// stage starts again from a newly built one.
void LumaireVerbDSP::startStagesAfresh()
{
    controls = SmoothedControls {};
    inputStage = InputStage {};
    chorus = Chorus {};
    delay = PingPongDelay {};
    frame = ReverbFrame {};
    verbity2 = Verbity2Network {};
    bloom = BloomNetwork {};
    dattorro = DattorroNetwork {};
}

// Starts every stage on its lines, which hold only zeros, and recomputes: no
// switch or bypass is under way, and the next changes take effect at once.
void LumaireVerbDSP::startStagesOnSilentMemory()
{
    heardSinceStart = false;
    engineClearing = Clearing {};
    bypassState = bypassWanted ? BypassState::bypassed : BypassState::processing;
    bypassFade.setLength ((int) std::ceil (bypassFadeSeconds * sampleRate));
    bypassFade.stop();
    network.setFadeLength ((int) std::ceil (networkFadeSeconds * sampleRate));

    inputStage.prepare (sampleRate);
    chorus.startFromSilence (regionAt (layout.chorusALeftBase), regionAt (layout.chorusARightBase),
                             regionAt (layout.chorusBLeftBase), regionAt (layout.chorusBRightBase),
                             layout.chorusLineLength, sampleRate);
    delay.startFromSilence (regionAt (layout.delayLeftBase), regionAt (layout.delayRightBase), layout.delayLineLength,
                            sampleRate);
    controls.prepare (sampleRate);
    frame.startFromSilence (regionAt (layout.preDelayLeftBase), regionAt (layout.preDelayRightBase),
                            layout.preDelayLineLength, sampleRate);
    cycle = ReverbCycle();
    for (ReverbType type : { ReverbType::verbity2, ReverbType::bloom, ReverbType::dattorro }) // Verbity2 seeds its draws
        startNetworkFromSilence (type);

    const int networkFadeSteps = (int) std::ceil (networkFadeSeconds * sampleRate / ReverbCycle::lengthForRate (sampleRate));
    verbity2.setFadeSteps (networkFadeSteps);
    bloom.setFadeSteps (networkFadeSteps);
    slider();
}

void LumaireVerbDSP::startNetworkFromSilence (ReverbType type)
{
    switch (type)
    {
        case ReverbType::verbity2: verbity2.startFromSilence (regionAt (layout.verbity2LeftBase)); break;
        case ReverbType::bloom: bloom.startFromSilence (regionAt (layout.bloomLinesBase)); break;
        case ReverbType::dattorro: dattorro.startFromSilence (regionAt (layout.dattorroBase), sampleRate); break;
        case ReverbType::none: return;
    }
    networkMemory[(std::size_t) type] = NetworkMemory::started;
}

void LumaireVerbDSP::slider()
{
    const auto input = [this] (SliderInput number) { return getSliderInput (number); };
    const Transition transition = heardSinceStart ? Transition::crossfade : Transition::immediate;

    chorus.setParameters (input (chorusLevel), input (chorusEQ), transition);
    controls.setTargets (input (reverbMix), input (delayMix), input (delayFeedback));
    delay.setDelayTime (input (delayTime), transition);
    selectNetwork (reverbTypeFor (input (reverbType)), transition);
    frame.setParameters (input (preDelay), input (highPass), input (lowPass), input (width), transition);
    cycle.restart (sampleRate);

    verbity2.updateCoefficients (input (reverbSize), input (reverbDecay), input (reverbDampen), transition);
    bloom.updateCoefficients (input (reverbSize), input (reverbDecay), input (reverbDampen), transition);
    dattorro.updateCoefficients (input (reverbSize), input (reverbDecay), input (reverbDampen), transition);
}

// A value that selects no network (never a parameter value) passes the input
// through at once, and leaves it at once.
void LumaireVerbDSP::selectNetwork (ReverbType type, Transition transition)
{
    const bool withNone = type == ReverbType::none || network.current() == ReverbType::none;
    network.change (type, withNone ? Transition::immediate : transition);
}

namespace
{
constexpr bool tailDefaultsAreTheBuiltInDefaults()
{
    constexpr ReverbTail::Settings tail {};
    const auto builtIn = [] (LumaireVerbDSP::SliderInput number)
    { return LumaireVerbDSP::builtInDefaults[(std::size_t) (number - 1)]; };
    return tail.reverbType == builtIn (LumaireVerbDSP::reverbType) && tail.reverbSize == builtIn (LumaireVerbDSP::reverbSize)
           && tail.reverbDecay == builtIn (LumaireVerbDSP::reverbDecay) && tail.reverbDampen == builtIn (LumaireVerbDSP::reverbDampen)
           && tail.reverbMix == builtIn (LumaireVerbDSP::reverbMix) && tail.preDelayMs == builtIn (LumaireVerbDSP::preDelay)
           && tail.delayTimeMs == builtIn (LumaireVerbDSP::delayTime) && tail.delayFeedback == builtIn (LumaireVerbDSP::delayFeedback)
           && tail.delayMix == builtIn (LumaireVerbDSP::delayMix);
}
static_assert (tailDefaultsAreTheBuiltInDefaults());
} // namespace

double LumaireVerbDSP::tailSeconds (const std::array<double, numSliderInputs>& inputs, double sampleRate)
{
    const auto input = [&inputs] (SliderInput number) { return inputs[(std::size_t) (number - 1)]; };
    ReverbTail::Settings settings;
    settings.reverbType = input (reverbType);
    settings.reverbSize = input (reverbSize);
    settings.reverbDecay = input (reverbDecay);
    settings.reverbDampen = input (reverbDampen);
    settings.reverbMix = input (reverbMix);
    settings.preDelayMs = input (preDelay);
    settings.delayTimeMs = input (delayTime);
    settings.delayFeedback = input (delayFeedback);
    settings.delayMix = input (delayMix);
    return ReverbTail::seconds (settings, sampleRate);
}

void LumaireVerbDSP::processBlock (float* const* channels, int numChannels, int numSamples)
{
    // Hosts now and then hand over a block before any preparation, or with a
    // channel pointer missing: the block is left as it is, or the channel
    // that is there is processed alone, as a single channel would be.
    if (channels == nullptr || numChannels <= 0 || memory.empty())
        return;

    float* left = channels[0];
    float* right = numChannels > 1 ? channels[1] : channels[0];
    if (left == nullptr)
        left = right;
    if (right == nullptr)
        right = left;
    if (left == nullptr)
        return;

    cycle.clampCounter();

    if (passBypassedBlock (numSamples))
        return;

    // Once a fade into the bypass ends, the rest of the block passes as it came.
    for (int start = 0; start < numSamples && bypassState != BypassState::bypassed; start += StereoChunk::maxSamples)
        processChunk (left + start, right + start, std::min (StereoChunk::maxSamples, numSamples - start));
    if (numSamples > 0)
        heardSinceStart = true;
    continueClearing (numSamples);
}

// While bypassed the block passes untouched and the engine forgets what it
// heard. Once it has (and not before, so that no block has to clear it all
// at once), a wish to process again starts the effect from silence and
// fades it in. Returns whether the block was bypassed.
bool LumaireVerbDSP::passBypassedBlock (int numSamples)
{
    // Turning back halfway goes on from the same mix: the raised cosine is
    // symmetric, so what is left of one fade is where the other one stands.
    const auto reverse = [this] (BypassState towards) {
        bypassFade.startAt (bypassFade.remaining());
        bypassState = towards;
        restartedFromSilence = false;
    };

    switch (bypassState)
    {
        case BypassState::processing:
            if (bypassWanted)
            {
                bypassFade.start();
                bypassState = BypassState::fadingToBypass;
            }
            return false;
        case BypassState::fadingToBypass:
            if (! bypassWanted)
                reverse (BypassState::fadingFromBypass);
            return false;
        case BypassState::fadingFromBypass:
            if (bypassWanted)
                reverse (BypassState::fadingToBypass);
            return false;
        case BypassState::bypassed:
            break;
    }

    if (! engineClearing.done())
        clearSome (engineClearing, (std::size_t) numSamples * clearedFloatsPerSample);
    if (bypassWanted || ! engineClearing.done())
        return true;

    startStagesAfresh();
    startStagesOnSilentMemory();
    bypassFade.start();
    bypassState = BypassState::fadingFromBypass;
    restartedFromSilence = true;
    return false;
}

// How much of the next sample's output is the input. The fade's last step
// into the bypass leaves the engine to be cleared from the next block on.
double LumaireVerbDSP::bypassShare()
{
    switch (bypassState)
    {
        case BypassState::processing: return 0.0;
        case BypassState::bypassed: return 1.0;
        case BypassState::fadingToBypass:
        {
            const double weight = bypassFade.advance();
            if (! bypassFade.running())
            {
                bypassState = BypassState::bypassed;
                engineClearing = Clearing { 0, memory.size() };
            }
            return weight;
        }
        case BypassState::fadingFromBypass:
        {
            const double weight = bypassFade.advance();
            if (! bypassFade.running())
                bypassState = BypassState::processing;
            return 1.0 - weight;
        }
    }
    return 0.0;
}

// The chain of every sample, stage by stage over the chunk. No stage feeds an
// earlier one, so running each through the whole chunk before the next gives
// every sample exactly the values the sample-by-sample order gives.
void LumaireVerbDSP::processChunk (float* left, float* right, int numSamples)
{
    for (int n = 0; n < numSamples; ++n)
    {
        dry.left[n] = finiteOrSilence (left[n]);
        dry.right[n] = finiteOrSilence (right[n]);
    }

    // While a bypass fades, the input is kept for the mix at the end. An
    // effect coming back from silence takes its input in with the fade: every
    // line then fills smoothly, and no echo begins with a jump where the tone
    // entered it. (One that turns back halfway into the bypass has its lines
    // full and goes on taking its input whole.)
    const bool bypassFading = bypassState != BypassState::processing;
    double inputShare[StereoChunk::maxSamples];
    if (bypassFading)
    {
        input = dry;
        const bool comingBack = bypassState == BypassState::fadingFromBypass && restartedFromSilence;
        for (int n = 0; n < numSamples; ++n)
        {
            inputShare[n] = bypassShare();
            if (comingBack)
            {
                dry.left[n] *= 1.0 - inputShare[n];
                dry.right[n] *= 1.0 - inputShare[n];
            }
        }
    }

    controls.smooth (smoothed, numSamples);
    inputStage.process (dry, numSamples);
    chorus.process (dry, numSamples);
    delay.process (dry, smoothed.delayFeedback, smoothed.delayMix, numSamples);

    network.beginWaitingChange();

    // With a reverb type value that selects no network the input passes
    // through unchanged, while the chorus and the delay still run.
    if (network.current() == ReverbType::none)
    {
        retireUnusedNetworks();
        for (float* channel : { left, right })
            for (int n = 0; n < numSamples; ++n)
                if (! std::isfinite (channel[n]))
                    channel[n] = 0.0f;
        return;
    }

    frame.processInput (dry, wet, numSamples);
    runNetworks (numSamples);
    frame.processOutput (wet, dry, smoothed.reverbMix, numSamples);

    if (bypassFading)
        for (int n = 0; n < numSamples; ++n)
        {
            const double share = inputShare[n];
            wet.left[n] = input.left[n] * share + wet.left[n] * (1.0 - share);
            wet.right[n] = input.right[n] * share + wet.right[n] * (1.0 - share);
        }

    // Left first, then right: with a single channel the right output remains.
    for (int n = 0; n < numSamples; ++n)
        left[n] = (float) wet.left[n];
    for (int n = 0; n < numSamples; ++n)
        right[n] = (float) wet.right[n];
}

// The selected network on the frame's signal; during a switch the old one
// too, on the same signal. The new network starts from silence and takes its
// input in with the fade (so its lines fill smoothly), and the two outputs
// are weighted by the fade.
void LumaireVerbDSP::runNetworks (int numSamples)
{
    const ReverbType now = network.current();
    makeReady (now);
    if (! network.fading())
    {
        runNetwork (now, wet, numSamples, cycle);
        retireUnusedNetworks();
        return;
    }

    const ReverbType old = network.previous();
    double weight[StereoChunk::maxSamples];
    for (int n = 0; n < numSamples; ++n)
        weight[n] = network.advance();

    wetFadingOut = wet;
    for (int n = 0; n < numSamples; ++n)
    {
        wet.left[n] *= weight[n];
        wet.right[n] *= weight[n];
    }

    // Both networks step on the same cycle.
    ReverbCycle oldCycle = cycle;
    runNetwork (old, wetFadingOut, numSamples, oldCycle);
    runNetwork (now, wet, numSamples, cycle);
    for (int n = 0; n < numSamples; ++n)
    {
        wet.left[n] = wetFadingOut.left[n] * (1.0 - weight[n]) + wet.left[n] * weight[n];
        wet.right[n] = wetFadingOut.right[n] * (1.0 - weight[n]) + wet.right[n] * weight[n];
    }
    retireUnusedNetworks();
}

void LumaireVerbDSP::runNetwork (ReverbType type, StereoChunk& signal, int numSamples, ReverbCycle& networkCycle)
{
    switch (type)
    {
        case ReverbType::verbity2: verbity2.process (signal, numSamples, networkCycle); break;
        case ReverbType::bloom: bloom.process (signal, numSamples, networkCycle); break;
        case ReverbType::dattorro: dattorro.process (signal, numSamples); break;
        case ReverbType::none: return;
    }
    networkMemory[(std::size_t) type] = NetworkMemory::sounding;
}

// A network about to run starts from silence: what it held when it last ran
// has been cleared (or is cleared now, if that is not done yet).
void LumaireVerbDSP::makeReady (ReverbType type)
{
    if (type == ReverbType::none)
        return;
    const auto index = (std::size_t) type;
    switch (networkMemory[index])
    {
        case NetworkMemory::started:
        case NetworkMemory::sounding:
            return;
        case NetworkMemory::clearing:
            clearSome (networkClearing[index], networkClearing[index].end);
            break;
        case NetworkMemory::cleared:
            break;
    }
    startNetworkFromSilence (type);
}

// A network that has sounded and is no longer heard is cleared, a little
// every block, so that it can start from silence when it is selected again.
void LumaireVerbDSP::retireUnusedNetworks()
{
    for (ReverbType type : { ReverbType::verbity2, ReverbType::bloom, ReverbType::dattorro })
    {
        const auto index = (std::size_t) type;
        const bool inUse = type == network.current() || (network.fading() && type == network.previous());
        if (! inUse && networkMemory[index] == NetworkMemory::sounding)
        {
            networkMemory[index] = NetworkMemory::clearing;
            networkClearing[index] = regionOf (type);
        }
    }
}

LumaireVerbDSP::Clearing LumaireVerbDSP::regionOf (ReverbType type) const
{
    const auto range = [] (double base, int length) {
        const auto start = SampleMemoryLayout::index (base);
        return Clearing { start, start + (std::size_t) length };
    };
    switch (type)
    {
        case ReverbType::verbity2: return range (layout.verbity2LeftBase, Verbity2Network::regionLength);
        case ReverbType::bloom: return range (layout.bloomLinesBase, BloomNetwork::regionLength);
        case ReverbType::dattorro: return range (layout.dattorroBase, DattorroNetwork::regionLength);
        case ReverbType::none: break;
    }
    return {};
}

void LumaireVerbDSP::clearSome (Clearing& clearing, std::size_t floats)
{
    const std::size_t until = std::min (clearing.end, clearing.next + floats);
    if (clearing.next < until)
        std::fill (memory.begin() + (std::ptrdiff_t) clearing.next, memory.begin() + (std::ptrdiff_t) until, 0.0f);
    clearing.next = until;
}

void LumaireVerbDSP::continueClearing (int numSamples)
{
    std::size_t budget = (std::size_t) numSamples * clearedFloatsPerSample;
    for (std::size_t index = 0; index < networkMemory.size() && budget > 0; ++index)
    {
        if (networkMemory[index] != NetworkMemory::clearing)
            continue;
        Clearing& clearing = networkClearing[index];
        const std::size_t before = clearing.next;
        clearSome (clearing, budget);
        budget -= clearing.next - before;
        if (clearing.done())
            networkMemory[index] = NetworkMemory::cleared;
    }
}
