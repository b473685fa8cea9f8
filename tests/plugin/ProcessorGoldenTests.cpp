// The processor's output, block by block as a host drives it, against the
// stage formulas evaluated in the test. With the reverb mix at 0 the smoothed
// mix stays exactly 0, so the output is the delay stage's output and the
// input stage, chorus and delay can be checked bit for bit.

#include "ProcessorHarness.h"
#include "ReferenceStages.h"
#include "ScopedFlushToZero.h"

#include <gtest/gtest.h>

namespace
{
struct Setting
{
    double rate;
    float chorusLevel, chorusEQ, delayMix, delayFeedback, delayTime;
    int blockSize;
};

std::vector<float> renderThroughProcessor (const Setting& s, const std::vector<float>& inL, const std::vector<float>& inR)
{
    LumaireVerbProcessor processor;
    harness::setParameter (processor, "chorusLevel", s.chorusLevel);
    harness::setParameter (processor, "chorusEQ", s.chorusEQ);
    harness::setParameter (processor, "delayMix", s.delayMix);
    harness::setParameter (processor, "delayFeedback", s.delayFeedback);
    harness::setParameter (processor, "delayTime", s.delayTime);
    harness::setParameter (processor, "reverbMix", 0.0f);
    processor.prepareToPlay (s.rate, s.blockSize);

    std::vector<float> out;
    juce::MidiBuffer midi;
    const int total = (int) inL.size();
    for (int start = 0; start < total; start += s.blockSize)
    {
        const int count = std::min (s.blockSize, total - start);
        juce::AudioBuffer<float> block (2, count);
        block.copyFrom (0, 0, inL.data() + start, count);
        block.copyFrom (1, 0, inR.data() + start, count);
        processor.processBlock (block, midi);
        for (int i = 0; i < count; ++i)
        {
            out.push_back (block.getSample (0, i));
            out.push_back (block.getSample (1, i));
        }
    }
    return out;
}

std::vector<float> renderFromFormulas (const Setting& s, const std::vector<float>& inL, const std::vector<float>& inR)
{
    const ScopedFlushToZero flushToZero; // as the processor runs, so decaying filter tails agree
    reference::Conditioner conditioner (s.rate);
    reference::ChorusRef chorus (s.rate, s.chorusLevel, s.chorusEQ);
    reference::DelayRef delay (s.rate, s.delayTime);
    const double a = reference::onePole (10.0, s.rate);
    double mix = 0.0, feedback = 0.0;

    std::vector<float> out;
    for (size_t i = 0; i < inL.size(); ++i)
    {
        mix = a * mix + (1 - a) * (s.delayMix * 0.01);
        feedback = a * feedback + (1 - a) * (s.delayFeedback * 0.01);
        double xL, xR, cL, cR, oL, oR;
        conditioner.run (inL[i], inR[i], xL, xR);
        chorus.run (xL, xR, cL, cR);
        delay.run (cL, cR, feedback, mix, oL, oR);
        out.push_back ((float) oL);
        out.push_back ((float) oR);
    }
    return out;
}
} // namespace

TEST (ProcessorGolden, InputStageChorusAndDelayMatchTheirFormulas)
{
    const Setting settings[] = {
        { 44100.0, 0.0f, 50.0f, 0.0f, 0.0f, 375.0f, 64 },     // input stage alone
        { 48000.0, 60.0f, 30.0f, 40.0f, 50.0f, 100.0f, 512 }, // chorus with tilt, echoes fed back
        { 96000.0, 100.0f, 100.0f, 100.0f, 95.0f, 100.0f, 37 },
    };

    for (const auto& s : settings)
    {
        const int length = (int) (s.rate * 0.25); // past the second echo of a 100 ms delay
        const auto inL = reference::noise (length, 0.5f, 7u);
        auto inR = reference::noise (length, 0.5f, 99u);
        std::fill (inR.begin() + length / 3, inR.end(), 0.0f); // right falls silent: echoes cross over

        const auto actual = renderThroughProcessor (s, inL, inR);
        const auto expected = renderFromFormulas (s, inL, inR);
        ASSERT_EQ (actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            ASSERT_EQ (actual[i], expected[i]) << "rate " << s.rate << ", sample " << i / 2 << (i % 2 ? " right" : " left");
    }
}
