#include "ReverbTail.h"

#include "BloomNetwork.h"
#include "Chorus.h"
#include "EngineMath.h"
#include "PingPongDelay.h"
#include "ReverbCycle.h"
#include "ReverbType.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

namespace
{
// Steps (network steps for Verbity2 and Bloom, host samples for Dattorro) at
// 44.1 kHz until the response of each network alone to a unit impulse had
// fallen 90 dB below its peak and stayed there, at the grid points of
// ReverbTail; -1 where it had not after five minutes. Written by
// `lumaire-reverb-sweep --tail-table`.

// verbity2Steps: [size][decay][dampen]
constexpr int verbity2Steps[6][10][5] = {
    { // size 0
        { 741, 741, 741, 741, 741 }, // decay 0
        { 5189, 4829, 4683, 4357, 4370 }, // decay 20
        { 9498, 8858, 8866, 8315, 8343 }, // decay 40
        { 12813, 11485, 11465, 10954, 11203 }, // decay 50
        { 16468, 14940, 14851, 14837, 15199 }, // decay 60
        { 26260, 24973, 24304, 23666, 24079 }, // decay 70
        { 50410, 48567, 47621, 48014, 48822 }, // decay 80
        { 99959, 101328, 101412, 101529, 102848 }, // decay 90
        { 126041, 126110, 128225, 124531, 123587 }, // decay 95
        { 130065, 130137, 130234, 132043, 127289 }, // decay 100
    },
    { // size 20
        { 2965, 2965, 2965, 2965, 2965 }, // decay 0
        { 20031, 18686, 18011, 17604, 16420 }, // decay 20
        { 36403, 33794, 33029, 31838, 31852 }, // decay 40
        { 49085, 44179, 43410, 43426, 41281 }, // decay 50
        { 63451, 57811, 56741, 56764, 53976 }, // decay 60
        { 101469, 93382, 89252, 87974, 87098 }, // decay 70
        { 194995, 182649, 182684, 175151, 175346 }, // decay 80
        { 389673, 372910, 372986, 374437, 378939 }, // decay 90
        { 476180, 456764, 446289, 465091, 486327 }, // decay 95
        { 487707, 472870, 472964, 473094, 494347 }, // decay 100
    },
    { // size 40
        { 6731, 6731, 6731, 6731, 6731 }, // decay 0
        { 45216, 41866, 40483, 39406, 37959 }, // decay 20
        { 82508, 77267, 73676, 72178, 69910 }, // decay 40
        { 111922, 101789, 98111, 95119, 93648 }, // decay 50
        { 144323, 134752, 128835, 123356, 119466 }, // decay 60
        { 231371, 212973, 204515, 201578, 197962 }, // decay 70
        { 430919, 405087, 402517, 383397, 379587 }, // decay 80
        { 817473, 822601, 822684, 775854, 794394 }, // decay 90
        { 989994, 1006451, 959828, 957129, 972784 }, // decay 95
        { 1024770, 1024889, 1024913, 1008151, 1021064 }, // decay 100
    },
    { // size 60
        { 11439, 11439, 11439, 11439, 11439 }, // decay 0
        { 76420, 70105, 67650, 66505, 63566 }, // decay 20
        { 137675, 128042, 128047, 118179, 113226 }, // decay 40
        { 186178, 169587, 162315, 159038, 155497 }, // decay 50
        { 242244, 220708, 214321, 207782, 200575 }, // decay 60
        { 388965, 352629, 344452, 330846, 323668 }, // decay 70
        { 713414, 668483, 653163, 623862, 642979 }, // decay 80
        { 1366741, 1377033, 1336505, 1269860, 1346512 }, // decay 90
        { 1637754, 1639074, 1610420, 1575651, 1624763 }, // decay 95
        { 1719016, 1741553, 1650026, 1624318, 1624801 }, // decay 100
    },
    { // size 80
        { 16884, 16884, 16884, 16884, 16884 }, // decay 0
        { 109799, 101961, 98114, 97717, 92534 }, // decay 20
        { 204822, 185149, 181002, 173621, 173166 }, // decay 40
        { 269959, 242912, 234707, 229444, 223864 }, // decay 50
        { 350111, 323387, 310108, 294542, 292139 }, // decay 60
        { 556789, 517562, 489062, 480731, 459554 }, // decay 70
        { 1024788, 999595, 950993, 918178, 906162 }, // decay 80
        { 1985131, 1955313, 1869261, 1815178, 1826690 }, // decay 90
        { 2354713, 2392417, 2244134, 2161039, 2218582 }, // decay 95
        { 2354713, 2392417, 2244134, 2161039, 2218582 }, // decay 100
    },
    { // size 100
        { 22952, 22952, 22952, 22952, 22952 }, // decay 0
        { 153782, 140871, 134056, 132831, 126524 }, // decay 20
        { 280525, 252429, 251449, 236019, 235391 }, // decay 40
        { 369544, 341202, 320349, 319074, 306073 }, // decay 50
        { 483767, 439410, 422117, 409317, 398443 }, // decay 60
        { 767695, 708186, 674422, 652722, 634908 }, // decay 70
        { 1378546, 1357259, 1289471, 1260129, 1247650 }, // decay 80
        { 2631938, 2710103, 2596845, 2540240, 2526063 }, // decay 90
        { 2750962, 2854247, 2762899, 2763041, 2743693 }, // decay 95
        { 2750962, 2854247, 2762899, 2763041, 2743693 }, // decay 100
    },
};

// bloomSteps: [size][decay][dampen]
constexpr int bloomSteps[11][5][5] = {
    { // size 0
        { 1, 1, 1, 1, 1 }, // decay 0
        { 4, 4, 4, 4, 4 }, // decay 7
        { 5, 5, 5, 5, 5 }, // decay 13
        { 8, 8, 8, 8, 8 }, // decay 26
        { 15, 15, 15, 15, 15 }, // decay 51
    },
    { // size 10
        { 68606, 68605, 68605, 68605, 68605 }, // decay 0
        { 89155, 89154, 89154, 89154, 89154 }, // decay 7
        { 106105, 106103, 106103, 106103, 106103 }, // decay 13
        { 140003, 140001, 140001, 140001, 140001 }, // decay 26
        { 245761, 254231, 254231, 254231, 254231 }, // decay 51
    },
    { // size 20
        { 106351, 106350, 107240, 106349, 106349 }, // decay 0
        { 153712, 153229, 156566, 157057, 157057 }, // decay 7
        { 186378, 185742, 195107, 195598, 195598 }, // decay 13
        { 250200, 249440, 254126, 255872, 255872 }, // decay 26
        { 439883, 433545, 436839, 465370, 465370 }, // decay 51
    },
    { // size 30
        { 158468, 158146, 158145, 158440, 164949 }, // decay 0
        { 282964, 282960, 262811, 262808, 269550 }, // decay 7
        { 329094, 328106, 328101, 328098, 322096 }, // decay 13
        { 439997, 438229, 437234, 435360, 451788 }, // decay 26
        { 809093, 809084, 808571, 770416, 806439 }, // decay 51
    },
    { // size 40
        { 205065, 203742, 202110, 202662, 213427 }, // decay 0
        { 365673, 364348, 358847, 353656, 355698 }, // decay 7
        { 443303, 438127, 432286, 431876, 427386 }, // decay 13
        { 620497, 614986, 613981, 590797, 584795 }, // decay 26
        { 1086382, 1068862, 1051925, 1051908, 1119080 }, // decay 51
    },
    { // size 50
        { 284920, 283609, 282948, 280646, 304421 }, // decay 0
        { 508399, 495457, 493990, 492842, 528476 }, // decay 7
        { 649882, 643042, 643032, 627921, 627914 }, // decay 13
        { 871398, 867203, 864721, 854374, 866172 }, // decay 26
        { 1652050, 1648344, 1538022, 1527377, 1666243 }, // decay 51
    },
    { // size 60
        { 322249, 323230, 324868, 333663, 401991 }, // decay 0
        { 644084, 644076, 643922, 643373, 698831 }, // decay 7
        { 797727, 797718, 792863, 784069, 838957 }, // decay 13
        { 1171524, 1171511, 1105910, 1084189, 1169342 }, // decay 26
        { 2049317, 2049294, 1994433, 1986302, 2220755 }, // decay 51
    },
    { // size 70
        { 369266, 369263, 375106, 389800, 472481 }, // decay 0
        { 754021, 753657, 753649, 753160, 817702 }, // decay 7
        { 903358, 907879, 907870, 917977, 993169 }, // decay 13
        { 1286859, 1280029, 1280016, 1271201, 1395580 }, // decay 26
        { 2292930, 2395608, 2395582, 2391942, 2530268 }, // decay 51
    },
    { // size 80
        { 439265, 440859, 446018, 462066, 595645 }, // decay 0
        { 952261, 952249, 944370, 950019, 1024529 }, // decay 7
        { 1224581, 1224567, 1217053, 1176198, 1220391 }, // decay 13
        { 1613162, 1610944, 1608474, 1587925, 1752943 }, // decay 26
        { 2993452, 2996071, 2988168, 2970649, 3340273 }, // decay 51
    },
    { // size 90
        { 547192, 545040, 544639, 553496, 730690 }, // decay 0
        { 1189723, 1182571, 1176663, 1169805, 1264653 }, // decay 7
        { 1459855, 1449660, 1449644, 1449627, 1502110 }, // decay 13
        { 2026418, 2005460, 2012422, 2000842, 2075818 }, // decay 26
        { 3716979, 3716058, 3651415, 3700806, 3828241 }, // decay 51
    },
    { // size 100
        { 633622, 632011, 631865, 639239, 833832 }, // decay 0
        { 1270332, 1270319, 1282192, 1286506, 1443836 }, // decay 7
        { 1568270, 1567426, 1574967, 1580433, 1691011 }, // decay 13
        { 2187721, 2219148, 2281898, 2281873, 2373958 }, // decay 26
        { 3991536, 4052946, 4081360, 4100416, 4377570 }, // decay 51
    },
};

// dattorroSteps: [size][decay][dampen]
constexpr int dattorroSteps[5][17][5] = {
    { // size 0
        { 77275, 77277, 78105, 78660, 80314 }, // decay 0
        { 89619, 89174, 91372, 92430, 94158 }, // decay 10
        { 107078, 106929, 107085, 107684, 108071 }, // decay 20
        { 130259, 130262, 130863, 131996, 132082 }, // decay 30
        { 165949, 166028, 166335, 167169, 168077 }, // decay 40
        { 225333, 225340, 227070, 228055, 232185 }, // decay 50
        { 354564, 355473, 357207, 362642, 372017 }, // decay 60
        { 864123, 877018, 899161, 929375, 965747 }, // decay 70
        { 1259699, 1289562, 1328221, 1374424, 1429360 }, // decay 72
        { 2401508, 2468303, 2544541, 2633763, 2740111 }, // decay 74
        { 4420274, 4544796, 4685978, 4851002, 5047436 }, // decay 75
        { -1, -1, -1, -1, -1 }, // decay 76
        { -1, -1, -1, -1, -1 }, // decay 77
        { -1, -1, -1, -1, -1 }, // decay 78
        { -1, -1, -1, -1, -1 }, // decay 80
        { -1, -1, -1, -1, -1 }, // decay 90
        { -1, -1, -1, -1, -1 }, // decay 100
    },
    { // size 25
        { 99941, 99943, 99946, 99949, 98924 }, // decay 0
        { 114989, 114991, 114994, 113969, 113974 }, // decay 10
        { 135288, 135291, 135388, 135392, 135305 }, // decay 20
        { 163252, 163255, 163259, 164294, 163272 }, // decay 30
        { 208124, 208222, 208320, 208233, 206090 }, // decay 40
        { 284335, 284341, 279351, 279360, 283811 }, // decay 50
        { 438818, 438826, 438836, 438758, 445332 }, // decay 60
        { 1062133, 1063091, 1075925, 1104944, 1150099 }, // decay 70
        { 1523123, 1541705, 1577488, 1632983, 1702021 }, // decay 72
        { 2850989, 2925667, 3018891, 3129821, 3263458 }, // decay 74
        { 5233750, 5386197, 5560374, 5765176, 6011841 }, // decay 75
        { -1, -1, -1, -1, -1 }, // decay 76
        { -1, -1, -1, -1, -1 }, // decay 77
        { -1, -1, -1, -1, -1 }, // decay 78
        { -1, -1, -1, -1, -1 }, // decay 80
        { -1, -1, -1, -1, -1 }, // decay 90
        { -1, -1, -1, -1, -1 }, // decay 100
    },
    { // size 50
        { 116027, 116028, 116030, 116146, 117947 }, // decay 0
        { 135441, 135443, 135446, 135900, 135906 }, // decay 10
        { 158910, 158912, 157680, 157684, 158926 }, // decay 20
        { 193579, 193582, 193586, 193592, 193711 }, // decay 30
        { 246321, 245089, 245094, 246337, 246569 }, // decay 40
        { 325482, 322413, 331158, 335323, 336685 }, // decay 50
        { 506109, 503679, 514073, 517909, 525504 }, // decay 60
        { 1234578, 1238159, 1257261, 1286081, 1337314 }, // decay 70
        { 1773943, 1794926, 1833689, 1895853, 1977246 }, // decay 72
        { 3305320, 3388776, 3498037, 3631601, 3791243 }, // decay 74
        { 6049959, 6231525, 6441765, -1, -1 }, // decay 75
        { -1, -1, -1, -1, -1 }, // decay 76
        { -1, -1, -1, -1, -1 }, // decay 77
        { -1, -1, -1, -1, -1 }, // decay 78
        { -1, -1, -1, -1, -1 }, // decay 80
        { -1, -1, -1, -1, -1 }, // decay 90
        { -1, -1, -1, -1, -1 }, // decay 100
    },
    { // size 75
        { 129110, 129009, 130453, 132030, 132036 }, // decay 0
        { 150090, 151534, 152979, 152984, 152991 }, // decay 10
        { 178820, 178823, 181973, 181980, 183561 }, // decay 20
        { 217910, 217913, 217917, 222428, 224012 }, // decay 30
        { 277869, 279313, 279450, 280899, 281170 }, // decay 40
        { 381418, 374162, 375742, 377456, 384730 }, // decay 50
        { 582969, 585992, 589149, 594725, 605155 }, // decay 60
        { 1392921, 1411005, 1428959, 1459561, 1511799 }, // decay 70
        { 2007056, 2032537, 2076434, 2142614, 2234228 }, // decay 72
        { 3730034, 3824150, 3946541, 4098772, 4282636 }, // decay 74
        { -1, -1, -1, -1, -1 }, // decay 75
        { -1, -1, -1, -1, -1 }, // decay 76
        { -1, -1, -1, -1, -1 }, // decay 77
        { -1, -1, -1, -1, -1 }, // decay 78
        { -1, -1, -1, -1, -1 }, // decay 80
        { -1, -1, -1, -1, -1 }, // decay 90
        { -1, -1, -1, -1, -1 }, // decay 100
    },
    { // size 100
        { 125718, 125721, 127372, 127377, 127533 }, // decay 0
        { 141169, 141171, 142221, 142522, 142729 }, // decay 10
        { 159660, 161312, 161316, 161371, 161575 }, // decay 20
        { 196297, 196450, 199451, 199805, 204362 }, // decay 30
        { 246730, 246735, 251787, 253592, 256449 }, // decay 40
        { 340496, 341150, 342706, 346264, 354872 }, // decay 50
        { 547517, 556422, 559280, 565642, 584808 }, // decay 60
        { 1380412, 1392629, 1413599, 1447372, 1489619 }, // decay 70
        { 2009577, 2037500, 2070526, 2125919, 2205478 }, // decay 72
        { 3727952, 3787289, 3886481, 4027937, 4208939 }, // decay 74
        { -1, -1, -1, -1, -1 }, // decay 75
        { -1, -1, -1, -1, -1 }, // decay 76
        { -1, -1, -1, -1, -1 }, // decay 77
        { -1, -1, -1, -1, -1 }, // decay 78
        { -1, -1, -1, -1, -1 }, // decay 80
        { -1, -1, -1, -1, -1 }, // decay 90
        { -1, -1, -1, -1, -1 }, // decay 100
    },
};

// Where a value lies on a grid: the grid points either side of it (the same
// one on a grid point; the end one beyond an end; the whole grid for a value
// that is not a number).
struct Bracket
{
    std::size_t low, high;
};

template <std::size_t size>
Bracket bracket (const double (&grid)[size], double value)
{
    if (! (value > grid[0]))
        return value <= grid[0] ? Bracket { 0, 0 } : Bracket { 0, size - 1 };
    if (value >= grid[size - 1])
        return { size - 1, size - 1 };
    std::size_t high = 1;
    while (grid[high] < value)
        ++high;
    return { grid[high] == value ? high : high - 1, high };
}

// The longest measured count at the grid points around a setting, or
// ReverbTail::neverFalls if any of them never fell.
template <std::size_t sizes, std::size_t decays, std::size_t dampens>
int longestAround (const int (&table)[sizes][decays][dampens], Bracket size, Bracket decay, Bracket dampen)
{
    int longest = 0;
    for (std::size_t s = size.low; s <= size.high; ++s)
        for (std::size_t d = decay.low; d <= decay.high; ++d)
            for (std::size_t p = dampen.low; p <= dampen.high; ++p)
            {
                if (table[s][d][p] == ReverbTail::neverFalls)
                    return ReverbTail::neverFalls;
                longest = std::max (longest, table[s][d][p]);
            }
    return longest;
}

// Bloom's decay only picks the feedback gain, and its table has one row per gain.
Bracket bloomGainRow (double reverbDecay)
{
    const double gain = BloomNetwork::feedbackGainFor (reverbDecay);
    for (std::size_t row = 0; row < std::size (ReverbTail::bloomDecays); ++row)
        if (BloomNetwork::feedbackGainFor (ReverbTail::bloomDecays[row]) == gain)
            return { row, row };
    return { 0, 0 }; // a gain of 1: the caller knows it never decays
}

// The measurements were made at 44.1 kHz; at other rates, and between the
// impulse and a real signal, the counts differ by about a percent.
constexpr double measurementMargin = 1.05;

constexpr double chorusSeconds = (Chorus::centreDelayMs + Chorus::depthMs) * EngineMath::secondsPerMillisecond;
constexpr double fallDecibels = 90.0;
} // namespace

double ReverbTail::seconds (const Settings& settings, double sampleRate)
{
    if (! (sampleRate > 0.0))
        sampleRate = 44100.0;
    const double preDelay = std::max (settings.preDelayMs, 0.0) * EngineMath::secondsPerMillisecond;
    const double network = settings.reverbMix > 0.0 ? networkSeconds (settings, sampleRate) : 0.0;
    const double total = chorusSeconds + echoSeconds (settings, sampleRate) + preDelay + network;
    if (! (total < endless))
        return endless; // also for settings that are not numbers
    return std::max (1.0, std::ceil (total));
}

double ReverbTail::networkSeconds (const Settings& s, double sampleRate)
{
    int steps = 0;
    double stepsPerSecond = sampleRate;
    switch (reverbTypeFor (s.reverbType))
    {
        case ReverbType::verbity2:
            steps = longestAround (verbity2Steps, bracket (verbity2Sizes, s.reverbSize),
                                   bracket (verbity2Decays, s.reverbDecay), bracket (verbity2Dampens, s.reverbDampen));
            stepsPerSecond = sampleRate / ReverbCycle::lengthForRate (sampleRate);
            break;
        case ReverbType::bloom:
            if (BloomNetwork::feedbackGainFor (s.reverbDecay) >= 1.0)
                return endless;
            steps = longestAround (bloomSteps, bracket (bloomSizes, s.reverbSize), bloomGainRow (s.reverbDecay),
                                   bracket (bloomDampens, s.reverbDampen));
            stepsPerSecond = sampleRate / ReverbCycle::lengthForRate (sampleRate);
            break;
        case ReverbType::dattorro:
            steps = longestAround (dattorroSteps, bracket (dattorroSizes, s.reverbSize),
                                   bracket (dattorroDecays, s.reverbDecay), bracket (dattorroDampens, s.reverbDampen));
            break;
        case ReverbType::none:
            return 0.0; // the input passes through
    }
    if (steps == neverFalls)
        return endless;
    return measurementMargin * steps / stepsPerSecond;
}

// Each pass round the delay's loop scales the echo by at most the feedback
// times the echo filters' loudest gain; the echoes have fallen 90 dB once
// that many passes have gone by.
double ReverbTail::echoSeconds (const Settings& s, double sampleRate)
{
    if (reverbTypeFor (s.reverbType) == ReverbType::none || ! (s.delayMix > 0.0))
        return 0.0;
    const double echo = PingPongDelay::delaySamplesFor (s.delayTimeMs, sampleRate, std::ceil (sampleRate)) / sampleRate;
    const double feedback = std::min (s.delayFeedback * EngineMath::percent, PingPongDelay::feedbackLimitFor (sampleRate));
    const double passGain = feedback * PingPongDelay::loudestPassGain (sampleRate);
    if (! (passGain > 0.0))
        return echo; // a single echo
    if (passGain >= 1.0)
        return endless;
    const double passes = std::ceil (fallDecibels / (-20.0 * std::log10 (passGain)));
    return echo * (1.0 + passes);
}
