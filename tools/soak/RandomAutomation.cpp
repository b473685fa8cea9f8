/*
 * Draws all random automation from one seeded Mersenne Twister, so the sequence depends on the
 * order of calls as well as on the seed. Two countdowns in samples are armed in the constructor.
 * One times the next type switch and is spent per block; the other times the next input toggle and
 * is spent per sample.
 */
#include "RandomAutomation.h"

#include "ParameterTable.h"

#include <cmath>

namespace
{
constexpr int reverbTypeIndex = 5; // in the parameter table
}

RandomAutomation::RandomAutomation (std::uint32_t seed, double rate) : generator (seed), sampleRate (rate)
{
    samplesToTypeSwitch = secondsToSamples (uniform (0.2, 3.0));
    samplesToInputToggle = secondsToSamples (uniform (0.1, 2.0));
}

double RandomAutomation::uniform (double low, double high)
{
    return std::uniform_real_distribution<double> (low, high) (generator);
}

int RandomAutomation::uniformInt (int low, int high)
{
    return std::uniform_int_distribution<int> (low, high) (generator);
}

int RandomAutomation::nextBlockSize() { return uniformInt (1, 1024); }

int RandomAutomation::splitOffset (int blockSize) { return uniformInt (1, blockSize - 1); }

void RandomAutomation::set (LumaireVerbDSP& dsp, int sliderInput, double value)
{
    dsp.setSliderInput (sliderInput, value);
    dsp.slider();
}

void RandomAutomation::changeSome (LumaireVerbDSP& dsp)
{
    for (int changes = uniformInt (1, 3); changes > 0; --changes)
    {
        // Draws one of numParameters - 1 slots and shifts those at or above the type's slot up by
        // one, so the type is never chosen and the rest are equally likely; a draw of 5 becomes 6.
        int index = uniformInt (0, numParameters - 2);
        if (index >= reverbTypeIndex)
            ++index;
        const auto& entry = parameterTable[(std::size_t) index];

        const double where = uniform (0.0, 1.0);
        double value = where < 0.25 ? entry.minValue : where < 0.5 ? entry.maxValue : uniform (entry.minValue, entry.maxValue);
        // The parameter snaps to its step in single precision, as the host's value reaches the engine.
        value = (double) (entry.minValue + entry.step * std::round ((float) ((value - entry.minValue) / entry.step)));
        // Rounding to a step can land past the maximum, so the value is clamped and then rounded
        // to float precision again.
        value = (double) (float) std::fmin (entry.maxValue, std::fmax (entry.minValue, value));
        set (dsp, entry.sliderInput, value);
    }
}

void RandomAutomation::advanceTypeSchedule (LumaireVerbDSP& dsp, int blockSize)
{
    // The countdown is spent in whole blocks, so a switch lands on the first block boundary at or
    // after its due time.
    samplesToTypeSwitch -= blockSize;
    if (samplesToTypeSwitch > 0)
        return;

    const auto& type = parameterTable[reverbTypeIndex];
    const int current = (int) dsp.getSliderInput (type.sliderInput);
    // Adding 1 or 2 modulo 3 always picks one of the other two types; a current type of 2 plus 2
    // gives 1.
    set (dsp, type.sliderInput, (double) ((current + uniformInt (1, 2)) % 3));
    samplesToTypeSwitch = secondsToSamples (uniform (0.2, 3.0));
}

void RandomAutomation::fillInput (float* left, float* right, int numSamples)
{
    for (int n = 0; n < numSamples; ++n)
    {
        if (--samplesToInputToggle <= 0)
        {
            inputOn = ! inputOn;
            samplesToInputToggle = secondsToSamples (inputOn ? uniform (0.1, 2.0) : uniform (0.5, 5.0));
        }
        left[n] = inputOn ? (float) leftNoise.next() : 0.0f;
        right[n] = inputOn ? (float) rightNoise.next() : 0.0f;
    }
}
