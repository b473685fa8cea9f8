/*
 * Renders a case once with its moves and once for each still setting along the way, each after a
 * fresh start of the same renderer. It then compares the high-frequency energy of matching frames
 * against the loudest still render in that frame, and separately against the first still render
 * alone.
 */
#include "ClickMeasurement.h"

#include "HighFrequencyEnergy.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
// Below any energy a render can have above the cut-off: keeps silent frames
// from dividing by zero without hiding anything audible.
constexpr double energyFloor = 1.0e-20;
} // namespace

std::optional<ClickMeasurement::Stereo> ClickMeasurement::render (ClickRenderer& renderer, const ParameterSettings& settings,
                                                                  const std::vector<ClickCase::Move>& moves, double seconds)
{
    if (! renderer.start (sampleRate, blockSize, settings))
        return std::nullopt;

    // The tone is written first and then processed in place block by block, so the last block may
    // be shorter.
    const int length = (int) std::ceil (seconds * sampleRate);
    Stereo out { std::vector<float> ((size_t) length), std::vector<float> ((size_t) length) };
    for (int n = 0; n < length; ++n)
        out.left[(size_t) n] = out.right[(size_t) n] = (float) (toneAmplitude * std::sin (2.0 * pi * toneHz * n / sampleRate));

    size_t nextMove = 0;
    for (int start = 0; start < length; start += blockSize)
    {
        // Moves must be sorted by time, because nextMove only advances. Each move is applied
        // before the first block that starts at or after its sample. For example, 1.5 s is sample
        // 66150; blocks start at 66048 and 66560, so the move takes effect from 66560.
        for (; nextMove < moves.size() && moves[nextMove].atSeconds * sampleRate <= start + 0.5; ++nextMove)
            renderer.set (moves[nextMove].parameterId, moves[nextMove].value);
        const int count = std::min (blockSize, length - start);
        renderer.process (out.left.data() + start, out.right.data() + start, count);
    }
    return out;
}

std::optional<ClickMeasurement::Result> ClickMeasurement::measure (ClickRenderer& renderer, const ClickCase& clickCase)
{
    // One extra frame is rendered so that the last measured frame is whole. For a step, measuring
    // starts at sample 66150 and covers 30 frames.
    const double seconds = clickCase.measureFromSeconds + clickCase.measureSeconds + frameSeconds;
    const HighFrequencyEnergy analysis (sampleRate, cutoffHz, frameSeconds);
    const int start = (int) std::lround (clickCase.measureFromSeconds * sampleRate);
    const int frames = (int) std::lround (clickCase.measureSeconds / frameSeconds);

    const auto moved = render (renderer, clickCase.settings, clickCase.moves, seconds);
    if (! moved)
        return std::nullopt;
    const auto energies = analysis.perFrame (moved->left, moved->right, start, frames);

    // The first setting along the way is the one the moves start from.
    std::vector<double> reference (energies.size(), 0.0), unchanged;
    for (const auto& held : clickCase.settingsAlongTheWay (pointsAlongADrag))
    {
        const auto still = render (renderer, held, {}, seconds);
        if (! still)
            return std::nullopt;
        const auto heldEnergies = analysis.perFrame (still->left, still->right, start, frames);
        if (unchanged.empty())
            unchanged = heldEnergies;
        // Each frame's reference is the loudest still render, so brightness the new setting brings
        // on its own does not count as added.
        for (size_t f = 0; f < reference.size(); ++f)
            reference[f] = std::max (reference[f], heldEnergies[f]);
    }

    // The floor keeps silent frames finite. Energy twice the reference gives about +3 dB.
    const auto excessDb = [] (double energy, double over) { return 10.0 * std::log10 ((energy + energyFloor) / (over + energyFloor)); };
    // The result starts far below any real value, so the first frame always sets it.
    Result result { -1.0e9, 0, -1.0e9 };
    for (size_t f = 0; f < energies.size(); ++f)
    {
        const double added = excessDb (energies[f], reference[f]);
        if (added > result.addedDb)
        {
            result.addedDb = added;
            result.worstFrame = (int) f;
        }
        result.overUnchangedDb = std::max (result.overUnchangedDb, excessDb (energies[f], unchanged[f]));
    }
    return result;
}
