/*
 * Saves the SSE control register on construction, sets its flush-to-zero and denormals-are-zero
 * bits, and restores the saved value on destruction; without SSE both do nothing.
 */
#include "ScopedFlushToZero.h"

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>

namespace
{
constexpr unsigned int flushToZeroAndDenormalsAreZero = 0x8040; // MXCSR FTZ | DAZ
} // namespace

ScopedFlushToZero::ScopedFlushToZero() : previousMode (_mm_getcsr())
{
    _mm_setcsr (previousMode | flushToZeroAndDenormalsAreZero);
}

ScopedFlushToZero::~ScopedFlushToZero() { _mm_setcsr (previousMode); }
#else
ScopedFlushToZero::ScopedFlushToZero() = default;
ScopedFlushToZero::~ScopedFlushToZero() = default;
#endif
