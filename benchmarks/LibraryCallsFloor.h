#pragma once

#include <vector>

// The floor under the engine's cost: the maths library calls that the
// engine makes for every host sample and that no faster code may replace
// (another sine gives other bits), made alone with the same arguments.
//   every type: the chorus's sin(phi) and sin(pi + phi), the delay's sin(psi);
//   Bloom: sin and asin for each channel once per network step;
//   Dattorro: the two tank LFOs' sines.
// Returns the CPU nanoseconds per host sample of one pass over the input.
double libraryCallsNanoseconds (int reverbType, double sampleRate, const std::vector<float>& input);

// The serial chain in Bloom's arithmetic: every network step
// takes the sine of its input plus the previous step's output, runs it
// through the active all-passes one after the other (each needs the one
// before) and feeds the result back; no code can overlap one step with the
// next. This runs that chain alone, for the default settings (20 active
// stages, 14 of them averaged, feedback 0.5), with values in registers
// instead of lines, and returns the CPU nanoseconds per host sample.
double bloomChainNanoseconds (double sampleRate, const std::vector<float>& input);

