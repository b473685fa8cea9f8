/*
 * Runs the whole effect one sample at a time. prepare sizes a single zeroed float memory from the
 * rate's layout, gives each stage its region, loads the built-in slider values and derives the
 * parameters through slider(). processBlock then passes each sample through control smoothing, the
 * input stage, the chorus and the ping-pong delay, and finally through the reverb frame around the
 * network that the reverb type slider selects. Mix and feedback targets reach the audio only
 * through smoothControls, and a new value from setSliderInput has no effect until slider() runs
 * again.
 */
#include "LumaireVerbDSP.h"

#include "EngineMath.h"

#include <cmath>

namespace literal
{
namespace
{
constexpr int verbity2Type = 0;
constexpr int bloomType = 1;
constexpr int dattorroType = 2;

// A stored type value that matches none of the three numbers leaves the sample unchanged in
// processSample.
bool isType (double value, int type) { return EngineMath::equal (value, (double) type); }
} // namespace

void LumaireVerbDSP::setSliderInput (int number, double value)
{
    // The 1-based number maps to index number - 1, so slider input 1 is element 0.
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
    // The layout depends only on the rate; assign may move the buffer, so every stage must be
    // given its region again, which prepareStages does next.
    layout = SampleMemoryLayout::forSampleRate (sampleRate);
    memory.assign (SampleMemoryLayout::index (layout.totalLength), 0.0f);
    // Any slider values set before prepare are replaced by the defaults; set them again afterwards
    // and call slider().
    sliderInputs = builtInDefaults;
    prepareStages();
    slider();
}

void LumaireVerbDSP::prepareStages()
{
    inputStage.prepare (sampleRate);
    chorus.prepare (regionAt (layout.chorusALeftBase), regionAt (layout.chorusARightBase),
                    regionAt (layout.chorusBLeftBase), regionAt (layout.chorusBRightBase),
                    layout.chorusLineLength, sampleRate);
    delay.prepare (regionAt (layout.delayLeftBase), regionAt (layout.delayRightBase),
                   layout.delayLineLength, sampleRate);

    // The smoothed values restart at zero, so after prepare the mixes and the feedback glide up
    // from zero toward their targets.
    smoothingCoefficient = EngineMath::onePoleCoefficient (smoothingHz, sampleRate);
    smoothedReverbMix = smoothedDelayMix = smoothedDelayFeedback = 0.0;

    frame.prepare (regionAt (layout.preDelayLeftBase), regionAt (layout.preDelayRightBase),
                   layout.preDelayLineLength);
    cycle.counter = 0.0;
    verbity2.prepare (regionAt (layout.verbity2LeftBase), random); // also seeds its draws
    bloom.prepare (regionAt (layout.bloomLinesBase));
    dattorro.prepare (regionAt (layout.dattorroBase), sampleRate);
}

void LumaireVerbDSP::slider()
{
    // Wraps getSliderInput so that each enum value reads its own slot.
    const auto input = [this] (SliderInput number) { return getSliderInput (number); };

    chorus.mix = input (chorusLevel) * EngineMath::percent;
    chorus.eqPosition = input (chorusEQ) * EngineMath::percent;
    delayMixTarget = input (delayMix) * EngineMath::percent;
    delayFeedbackTarget = input (delayFeedback) * EngineMath::percent;
    // The time is clamped to the line and to the sweep depth inside delaySamplesFor.
    delay.delaySamples = PingPongDelay::delaySamplesFor (input (delayTime), sampleRate, layout.delayLineLength);
    reverbTypeValue = input (reverbType);
    frame.preDelaySamples = ReverbFrame::preDelaySamplesFor (input (preDelay), sampleRate, layout.preDelayLineLength);
    frame.highPassCoefficient = ReverbFrame::highPassCoefficientFor (input (highPass), sampleRate);
    frame.lowPassCoefficient = ReverbFrame::lowPassCoefficientFor (input (lowPass), sampleRate);
    frame.widthFactor = ReverbFrame::widthFactorFor (input (width));
    frame.widthCrossfeed = ReverbFrame::widthCrossfeedFor (input (width));
    reverbMixTarget = input (reverbMix) * EngineMath::percent;

    cycle.length = ReverbCycle::lengthForRate (sampleRate);
    // Resetting the counter restarts the decimation, so each slider() call begins a fresh network
    // step phase.
    cycle.counter = 0.0;

    // All three networks are updated, not only the selected one, so a change of reverb type alone
    // needs no new coefficients.
    verbity2.updateCoefficients (input (reverbSize), input (reverbDecay), input (reverbDampen));
    bloom.updateCoefficients (input (reverbSize), input (reverbDecay), input (reverbDampen));
    dattorro.updateCoefficients (input (reverbSize), input (reverbDecay), input (reverbDampen));
}

void LumaireVerbDSP::processBlock (float* const* channels, int numChannels, int numSamples)
{
    // With no channels nothing is touched; a numSamples of zero or less skips the loop.
    if (channels == nullptr || numChannels <= 0)
        return;

    float* left = channels[0];
    // For mono, both references name the same float, so the right output, written last, is what
    // remains.
    float* right = numChannels > 1 ? channels[1] : channels[0];

    // Holds the counter at or below length - 1 before the block, so that it stays a valid
    // up-sample slot index.
    if (cycle.counter > cycle.length - 1.0)
        cycle.counter = cycle.length - 1.0;

    for (int i = 0; i < numSamples; ++i)
        processSample (left[i], right[i]);
}

void LumaireVerbDSP::smoothControls()
{
    const double a = smoothingCoefficient;
    // One-pole step: with a = 0.9, a target of 0.5 and a smoothed value of 0, the first sample
    // gives 0.05 and the next gives 0.095.
    smoothedReverbMix = (1.0 - a) * reverbMixTarget + a * smoothedReverbMix;
    smoothedDelayMix = a * smoothedDelayMix + (1.0 - a) * delayMixTarget;
    smoothedDelayFeedback = a * smoothedDelayFeedback + (1.0 - a) * delayFeedbackTarget;
}

void LumaireVerbDSP::processSample (float& leftSample, float& rightSample)
{
    const float inL = leftSample;
    const float inR = rightSample;

    smoothControls();

    double xL = 0.0, xR = 0.0;
    inputStage.process ((double) inL, (double) inR, xL, xR);
    double cL = 0.0, cR = 0.0;
    chorus.process (xL, xR, cL, cR);
    double oL = 0.0, oR = 0.0;
    // oL and oR are both the reverb input and the dry signal for the reverb mix.
    delay.process (cL, cR, smoothedDelayFeedback, smoothedDelayMix, oL, oR);

    // If the type matches nothing, the original input is returned, so the chorus and delay results
    // are discarded even though their states have advanced.
    float outL = inL;
    float outR = inR;
    double nL = 0.0, nR = 0.0, uL = 0.0, uR = 0.0, yL = 0.0, yR = 0.0;

    if (isType (reverbTypeValue, verbity2Type))
    {
        frame.processInput (oL, oR, nL, nR);
        verbity2.process (nL, nR, cycle, uL, uR);
        frame.processOutput (uL, uR, oL, oR, smoothedReverbMix, yL, yR);
        outL = (float) yL;
        outR = (float) yR;
        // The new draws set the next sample's damping coefficients. Other types draw nothing, so
        // the generator's sequence depends on which types have been running.
        verbity2.drawRandom (random);
    }
    else if (isType (reverbTypeValue, bloomType))
    {
        frame.processInput (oL, oR, nL, nR);
        bloom.process (nL, nR, cycle, uL, uR);
        frame.processOutput (uL, uR, oL, oR, smoothedReverbMix, yL, yR);
        outL = (float) yL;
        outR = (float) yR;
    }
    else if (isType (reverbTypeValue, dattorroType))
    {
        frame.processInput (oL, oR, nL, nR);
        // Dattorro takes no cycle and runs every host sample, unlike the decimated Verbity2 and
        // Bloom networks.
        dattorro.process (nL, nR, uL, uR);
        frame.processOutput (uL, uR, oL, oR, smoothedReverbMix, yL, yR);
        outL = (float) yL;
        outR = (float) yR;
    }

    leftSample = outL;
    rightSample = outR;
}
} // namespace literal
