#pragma once

#include <cstdint>

// A private, lock-free generator that yields exactly the sequence of the C
// library's rand() after srand(1) (glibc's additive feedback generator), so
// that each engine draws reproducibly and never shares state with other
// plug-ins in the host process.
class GlibcRandom
{
public:
    static constexpr int maxValue = 2147483647;

    GlibcRandom();
    int next();
};
