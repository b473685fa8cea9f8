#include "GlibcRandom.h"

namespace
{
// Park and Miller's minimal standard generator, in the overflow-free form of
// Schrage's method that glibc uses to spread the seed over the state.
constexpr std::int32_t lehmerMultiplier = 16807;
constexpr std::int32_t lehmerModulus = 2147483647;
constexpr std::int32_t schrageQuotient = 127773; // lehmerModulus / lehmerMultiplier
constexpr std::int32_t schrageRemainder = 2836;  // lehmerModulus % lehmerMultiplier

std::int32_t nextLehmer (std::int32_t word)
{
    const std::int32_t hi = word / schrageQuotient;
    const std::int32_t lo = word % schrageQuotient;
    std::int32_t result = lehmerMultiplier * lo - schrageRemainder * hi;
    if (result < 0)
        result += lehmerModulus;
    return result;
}
} // namespace

GlibcRandom::GlibcRandom()
{
    std::int32_t word = seed;
    state[0] = (std::uint32_t) word;
    for (int i = 1; i < degree; ++i)
    {
        word = nextLehmer (word);
        state[i] = (std::uint32_t) word;
    }

    for (int i = 0; i < discardedRounds * degree; ++i)
        next();
}
