#pragma once

#include <vector>

// The floor under the engine's cost: the library calls that the written
// steps make for every host sample and that no faster code may replace
// (another sine gives other bits), made alone with the same arguments.
//   every type: the chorus's sin(phi) and sin(pi + phi), the delay's sin(psi);
//   Bloom: sin and asin for each channel once per network step;
//   Dattorro: the two tank LFOs' sines.
// Returns the CPU nanoseconds per host sample of one pass over the input.
double mandatedCallsNanoseconds (int reverbType, double sampleRate, const std::vector<float>& input);
