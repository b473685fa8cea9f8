#pragma once

// A left and a right value side by side in one vector register, so that the
// two channels of a stage take one instruction per operation. Each lane does
// exactly the scalar operation, in the order written, so the results are the
// bits the two scalar computations give.
using StereoValue = double __attribute__ ((vector_size (16)));

inline StereoValue stereo (double left, double right) { return StereoValue { left, right }; }
