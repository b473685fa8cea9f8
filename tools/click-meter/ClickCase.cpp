/*
 * Builds the click cases that the measurement renders, each a set of starting settings plus a list
 * of moves ordered by time. The factories step, drag and bypassOnAndOff fill in the moves and a
 * measured stretch starting at changeAtSeconds, and table gathers the fixed cases for one block
 * size and rate. settingsAlongTheWay replays a prefix of the moves onto the starting settings
 * through applied, giving the still settings that the reference renders hold from the start.
 */
#include "ClickCase.h"

#include <algorithm>
#include <cmath>

namespace
{
// The value a setting holds once the given moves have happened.
ParameterSettings applied (ParameterSettings settings, const std::vector<ClickCase::Move>& moves, size_t count)
{
    // Moves are replayed in order, so a later move of a parameter overrides an earlier one; a
    // count of 0 returns the settings unchanged.
    for (size_t i = 0; i < count; ++i)
    {
        const auto& move = moves[i];
        // Only the first entry with the same ID is updated; an ID not yet listed is appended.
        auto found = std::find_if (settings.begin(), settings.end(), [&] (const auto& s) { return s.first == move.parameterId; });
        if (found != settings.end())
            found->second = move.value;
        else
            settings.emplace_back (move.parameterId, move.value);
    }
    return settings;
}
} // namespace

std::vector<ParameterSettings> ClickCase::settingsAlongTheWay (int points) const
{
    std::vector<ParameterSettings> along;
    const size_t count = moves.size();
    // There are at least two points and never more than one per prefix of the moves. A step gets
    // 2, the bypass case 3, and an 87-move drag gets `points`; a case with no moves gets two
    // identical references.
    const int taken = std::max (2, std::min (points, (int) count + 1));
    for (int p = 0; p < taken; ++p)
    {
        // This is the number of moves done at point p, spread evenly and rounded. With 87 moves
        // and 11 points, p = 1 gives 8.7 → 9 and p = 5 gives 43.5 → 44; the first point takes none
        // and the last takes all 87.
        const auto done = (size_t) std::lround ((double) p * (double) count / (double) (taken - 1));
        along.push_back (applied (settings, moves, done));
    }
    return along;
}

ClickCase ClickCase::step (std::string name, ParameterSettings settings, std::string parameterId, double to)
{
    ClickCase c;
    c.name = std::move (name);
    c.settings = std::move (settings);
    c.moves = { { changeAtSeconds, std::move (parameterId), to } };
    c.measureFromSeconds = changeAtSeconds;
    c.measureSeconds = afterStepSeconds;
    return c;
}

ClickCase ClickCase::drag (std::string name, ParameterSettings settings, std::string parameterId, double from, double to,
                           double seconds, int blockSize, double sampleRate)
{
    ClickCase c;
    c.name = std::move (name);
    c.settings = std::move (settings);
    // The start value joins the settings so that the moving render and the first reference both
    // begin from it.
    c.settings.emplace_back (parameterId, from);
    // There is one move per block: 1 s at 44100 Hz in 512-sample blocks is 86.13 blocks, rounded
    // up to 87.
    const int blocks = (int) std::ceil (seconds * sampleRate / blockSize);
    for (int b = 1; b <= blocks; ++b)
    {
        // Move b falls at the start of block b - 1 after the change and goes b/blocks of the way.
        // The first move already leaves `from`, and the last lands exactly on `to` about 0.998 s
        // later.
        const double at = changeAtSeconds + (double) (b - 1) * blockSize / sampleRate;
        c.moves.push_back ({ at, parameterId, from + (to - from) * b / blocks });
    }
    c.measureFromSeconds = changeAtSeconds;
    c.measureSeconds = seconds + afterStepSeconds;
    return c;
}

ClickCase ClickCase::bypassOnAndOff (std::string name, ParameterSettings settings, double offAfterSeconds)
{
    ClickCase c;
    c.name = std::move (name);
    c.settings = std::move (settings);
    // Bypass starts at 0, so the first reference processes normally and the two moves switch it
    // on, then off.
    c.settings.emplace_back ("bypass", 0.0);
    c.moves = { { changeAtSeconds, "bypass", 1.0 }, { changeAtSeconds + offAfterSeconds, "bypass", 0.0 } };
    c.measureFromSeconds = changeAtSeconds;
    // The stretch covers both switches and the tail after the second one.
    c.measureSeconds = offAfterSeconds + afterStepSeconds;
    return c;
}

std::vector<ClickCase> ClickCase::table (int blockSize, double sampleRate)
{
    const ParameterSettings verbity2 { { "reverbType", 0.0 } }, bloom { { "reverbType", 1.0 } }, dattorro { { "reverbType", 2.0 } };
    // The lambda works on a copy of the base and appends one setting, so the shared per-type bases
    // stay as they are.
    const auto with = [] (ParameterSettings base, std::string id, double value) {
        base.emplace_back (std::move (id), value);
        return base;
    };
    return {
        step ("DELAY TIME 300 -> 310 ms", with ({}, "delayTime", 300.0), "delayTime", 310.0),
        step ("DELAY TIME 300 -> 900 ms", with ({}, "delayTime", 300.0), "delayTime", 900.0),
        step ("SIZE 40 -> 60 (Verbity2)", with (verbity2, "reverbSize", 40.0), "reverbSize", 60.0),
        step ("SIZE 10 -> 100 (Dattorro)", with (dattorro, "reverbSize", 10.0), "reverbSize", 100.0),
        step ("SIZE 40 -> 60 (Bloom)", with (bloom, "reverbSize", 40.0), "reverbSize", 60.0),
        step ("type Verbity2 -> Dattorro", verbity2, "reverbType", 2.0),
        step ("type Dattorro -> Bloom", dattorro, "reverbType", 1.0),
        step ("PRE-DELAY 20 -> 30 ms", with ({}, "preDelay", 20.0), "preDelay", 30.0),
        step ("LO PASS 10 -> 3 kHz", with ({}, "lowPass", 10.0), "lowPass", 3.0),
        step ("HI PASS 50 -> 300 Hz", with ({}, "highPass", 50.0), "highPass", 300.0),
        step ("DECAY 30 -> 100 (Bloom)", with (bloom, "reverbDecay", 30.0), "reverbDecay", 100.0),
        step ("DAMPEN 0 -> 100 (Bloom)", with (bloom, "reverbDampen", 0.0), "reverbDampen", 100.0),
        step ("DECAY 20 -> 90 (Verbity2)", with (verbity2, "reverbDecay", 20.0), "reverbDecay", 90.0),
        step ("DAMPEN 0 -> 100 (Verbity2)", with (verbity2, "reverbDampen", 0.0), "reverbDampen", 100.0),
        step ("DECAY 20 -> 90 (Dattorro)", with (dattorro, "reverbDecay", 20.0), "reverbDecay", 90.0),
        step ("DAMPEN 0 -> 100 (Dattorro)", with (dattorro, "reverbDampen", 0.0), "reverbDampen", 100.0),
        step ("CHORUS LEVEL 0 -> 100 %", with ({}, "chorusLevel", 0.0), "chorusLevel", 100.0),
        step ("CHORUS EQ 0 -> 100 %", with ({}, "chorusEQ", 0.0), "chorusEQ", 100.0),
        step ("WIDTH 100 -> -100 %", with ({}, "width", 100.0), "width", -100.0),
        drag ("drag DELAY TIME 300 -> 900 ms", {}, "delayTime", 300.0, 900.0, 1.0, blockSize, sampleRate),
        drag ("drag SIZE 10 -> 100 (Verbity2)", verbity2, "reverbSize", 10.0, 100.0, 1.0, blockSize, sampleRate),
        drag ("drag SIZE 10 -> 100 (Dattorro)", dattorro, "reverbSize", 10.0, 100.0, 1.0, blockSize, sampleRate),
        drag ("drag SIZE 10 -> 100 (Bloom)", bloom, "reverbSize", 10.0, 100.0, 1.0, blockSize, sampleRate),
        bypassOnAndOff ("bypass on, then off", {}, 0.5),
        bypassOnAndOff ("bypass on, then off within its fade", {}, 0.02),
    };
}
