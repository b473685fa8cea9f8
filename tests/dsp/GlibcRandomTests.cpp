/*
 * Checks that GlibcRandom reproduces the C library's rand() sequence after srand(1), that each new
 * instance begins that sequence again whatever other instances have drawn, and that every draw
 * lies between 0 and maxValue.
 */
#include "GlibcRandom.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST (GlibcRandom, MatchesTheCLibraryAfterSeedingWithOne)
{
    std::srand (1);
    GlibcRandom random;
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ (random.next(), std::rand()) << "draw " << i;
}

TEST (GlibcRandom, EveryInstanceStartsAfresh)
{
    GlibcRandom first;
    for (int i = 0; i < 57; ++i)
        first.next();

    GlibcRandom second;
    GlibcRandom reference;
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ (second.next(), reference.next());
}

TEST (GlibcRandom, StaysWithinItsRange)
{
    GlibcRandom random;
    for (int i = 0; i < 100000; ++i)
    {
        const int value = random.next();
        ASSERT_GE (value, 0);
        ASSERT_LE (value, GlibcRandom::maxValue);
    }
}
