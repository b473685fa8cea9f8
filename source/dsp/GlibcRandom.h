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

    int next()
    {
        state[front] += state[rear]; // wraps modulo 2^32, as the generator requires
        const int result = (int) (state[front] >> 1);
        front = front + 1 == degree ? 0 : front + 1;
        rear = rear + 1 == degree ? 0 : rear + 1;
        return result;
    }

private:
    // glibc's TYPE_3 generator: 31 words of state, the front tap three words
    // ahead of the rear one, and ten rounds of the state discarded after seeding.
    static constexpr int degree = 31;
    static constexpr int separation = 3;
    static constexpr int discardedRounds = 10;
    static constexpr std::int32_t seed = 1;

    std::uint32_t state[degree];
    int front = separation;
    int rear = 0;
};
