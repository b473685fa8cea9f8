/*
 * Checks ReverbCycle, which counts samples up to a length chosen from the sample rate and reports
 * a step when a cycle completes. It also checks writeUpsampleRamp, which fills the slots between
 * steps. The tests pin the rate-to-length table, the step pattern for a fixed length, what restart
 * resets, and the ramp values for lengths 1 to 4.
 */
#include "ReverbCycle.h"

#include <gtest/gtest.h>

TEST (ReverbCycle, LengthFollowsTheSampleRate)
{
    // Whole samples per step: 1 up to 48 kHz, 2 at 88.2 and 96 kHz, 3 at 132.3 and 144 kHz, and 4
    // from 176.4 kHz on. The 384 kHz case shows the length stops at 4.
    const struct { double rate, length; } cases[] = {
        { 11025.0, 1.0 }, { 22050.0, 1.0 }, { 44100.0, 1.0 }, { 48000.0, 1.0 },
        { 88200.0, 2.0 }, { 96000.0, 2.0 }, { 132300.0, 3.0 }, { 144000.0, 3.0 },
        { 176400.0, 4.0 }, { 192000.0, 4.0 }, { 384000.0, 4.0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ReverbCycle::lengthForRate (c.rate), c.length) << c.rate;
}

TEST (ReverbCycle, StepsOncePerCycle)
{
    ReverbCycle cycle (3.0);
    std::vector<bool> steps;
    for (int i = 0; i < 7; ++i)
        steps.push_back (cycle.advance());
    // With length 3 the third and sixth calls return true, so the step falls on the last sample of
    // each cycle, not the first.
    EXPECT_EQ (steps, (std::vector<bool> { false, false, true, false, false, true, false }));
}

TEST (ReverbCycle, RestartTakesTheRateAndStartsAgain)
{
    ReverbCycle cycle;
    cycle.restart (192000.0);
    EXPECT_EQ (cycle.length(), 4.0);
    cycle.advance();
    cycle.advance();
    // Two advances with length 4 leave the counter at 2, and slot reports the same position as an
    // integer.
    EXPECT_EQ (cycle.counter(), 2.0);
    EXPECT_EQ (cycle.slot(), 2);
    cycle.clampCounter(); // within the cycle: left as it is
    EXPECT_EQ (cycle.counter(), 2.0);

    // Restarting takes the new length and sets the counter back to 0, wherever it stood.
    cycle.restart (96000.0);
    EXPECT_EQ (cycle.length(), 2.0);
    EXPECT_EQ (cycle.counter(), 0.0);
}

TEST (ReverbCycle, UpsampleRampRunsFromPreviousToNewOutput)
{
    // The ramp runs from the previous value in slot n down to slot 0 with the new value at slot n.
    // For n = 4 the increment is (8 - 2) / 4 = 1.5, giving 2, 3.5, 5, 6.5, 8. Slots past n stay
    // untouched.
    const struct { double length; std::vector<float> expected; } cases[] = {
        { 1.0, { 8.0f, 2.0f, 0.0f, 0.0f, 0.0f } }, // n = 1 only replaces slot 0
        { 2.0, { 2.0f, 5.0f, 8.0f, 0.0f, 0.0f } },
        { 3.0, { 2.0f, 4.0f, 6.0f, 8.0f, 0.0f } },
        { 4.0, { 2.0f, 3.5f, 5.0f, 6.5f, 8.0f } },
    };
    for (const auto& c : cases)
    {
        // Seven zeroed slots, so a write past slot n would show up as a change.
        std::vector<float> slots (7, 0.0f);
        slots[(size_t) c.length] = 2.0f; // previous output sits in slot n
        writeUpsampleRamp (slots.data(), (int) c.length, 8.0);
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ (slots[i], c.expected[i]) << "length " << c.length << " slot " << i;
    }
}
