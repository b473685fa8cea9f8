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
    prepareStages();
    slider();
}

void LumaireVerbDSP::reset()
{
    if (memory.empty())
        return;
    startStagesAfresh();
    prepareStages(); // each stage clears its own lines
    slider();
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

void LumaireVerbDSP::prepareStages()
{
    inputStage.prepare (sampleRate);
    chorus.prepare (regionAt (layout.chorusALeftBase), regionAt (layout.chorusARightBase),
                    regionAt (layout.chorusBLeftBase), regionAt (layout.chorusBRightBase),
                    layout.chorusLineLength, sampleRate);
    delay.prepare (regionAt (layout.delayLeftBase), regionAt (layout.delayRightBase), layout.delayLineLength, sampleRate);
    controls.prepare (sampleRate);
    frame.prepare (regionAt (layout.preDelayLeftBase), regionAt (layout.preDelayRightBase), layout.preDelayLineLength,
                   sampleRate);
    cycle = ReverbCycle();
    verbity2.prepare (regionAt (layout.verbity2LeftBase)); // also seeds its draws
    bloom.prepare (regionAt (layout.bloomLinesBase));
    dattorro.prepare (regionAt (layout.dattorroBase), sampleRate);
}

void LumaireVerbDSP::slider()
{
    const auto input = [this] (SliderInput number) { return getSliderInput (number); };

    chorus.setParameters (input (chorusLevel), input (chorusEQ));
    controls.setTargets (input (reverbMix), input (delayMix), input (delayFeedback));
    delay.setDelayTime (input (delayTime));
    network = reverbTypeFor (input (reverbType));
    frame.setParameters (input (preDelay), input (highPass), input (lowPass), input (width));
    cycle.restart (sampleRate);

    verbity2.updateCoefficients (input (reverbSize), input (reverbDecay), input (reverbDampen));
    bloom.updateCoefficients (input (reverbSize), input (reverbDecay), input (reverbDampen));
    dattorro.updateCoefficients (input (reverbSize), input (reverbDecay), input (reverbDampen));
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

    for (int start = 0; start < numSamples; start += StereoChunk::maxSamples)
        processChunk (left + start, right + start, std::min (StereoChunk::maxSamples, numSamples - start));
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

    controls.smooth (smoothed, numSamples);
    inputStage.process (dry, numSamples);
    chorus.process (dry, numSamples);
    delay.process (dry, smoothed.delayFeedback, smoothed.delayMix, numSamples);

    // With a reverb type value that selects no network the input passes
    // through unchanged, while the chorus and the delay still run.
    if (network == ReverbType::none)
    {
        for (float* channel : { left, right })
            for (int n = 0; n < numSamples; ++n)
                if (! std::isfinite (channel[n]))
                    channel[n] = 0.0f;
        return;
    }

    frame.processInput (dry, wet, numSamples);
    switch (network)
    {
        case ReverbType::verbity2: verbity2.process (wet, numSamples, cycle); break;
        case ReverbType::bloom: bloom.process (wet, numSamples, cycle); break;
        case ReverbType::dattorro: dattorro.process (wet, numSamples); break;
        case ReverbType::none: break;
    }
    frame.processOutput (wet, dry, smoothed.reverbMix, numSamples);

    // Left first, then right: with a single channel the right output remains.
    for (int n = 0; n < numSamples; ++n)
        left[n] = (float) wet.left[n];
    for (int n = 0; n < numSamples; ++n)
        right[n] = (float) wet.right[n];
}
