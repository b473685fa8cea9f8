/*
 * Lays out one flat sample memory for a rate. Each rate-dependent line length is rounded up to
 * whole samples, then every region is placed straight after the one before, left before right, in
 * a fixed order, and endOfRegions records where the last region ends.
 */
#include "SampleMemoryLayout.h"

#include "BloomNetwork.h"
#include "DattorroNetwork.h"
#include "Verbity2Network.h"

#include <cmath>

namespace
{
constexpr double bloomLinesLength = BloomNetwork::lineRegionLength;
// The upsample region is what is left of Bloom's region after its lines, so the two placed back to
// back span BloomNetwork::regionLength exactly.
constexpr double bloomUpsampleLength = BloomNetwork::regionLength - BloomNetwork::lineRegionLength;
} // namespace

SampleMemoryLayout SampleMemoryLayout::forSampleRate (double sampleRate)
{
    SampleMemoryLayout layout;
    layout.chorusLineLength = std::ceil (chorusLineSeconds * sampleRate);
    layout.delayLineLength = std::ceil (delayLineSeconds * sampleRate);
    layout.preDelayLineLength = std::ceil (preDelayLineSeconds * sampleRate);
    layout.totalLength = 2.0 * (layout.delayLineLength + layout.preDelayLineLength
                                + 2.0 * layout.chorusLineLength + fixedFloatsPerChannel);

    double next = 0.0;
    // Each call sets base to the running end and moves the end past length, so regions never
    // overlap: chorusARightBase comes out one chorus length in, chorusBLeftBase two.
    const auto place = [&next] (double& base, double length)
    {
        base = next;
        next = base + length;
    };

    place (layout.chorusALeftBase, layout.chorusLineLength);
    place (layout.chorusARightBase, layout.chorusLineLength);
    place (layout.chorusBLeftBase, layout.chorusLineLength);
    place (layout.chorusBRightBase, layout.chorusLineLength);
    place (layout.delayLeftBase, layout.delayLineLength);
    place (layout.delayRightBase, layout.delayLineLength);
    place (layout.preDelayLeftBase, layout.preDelayLineLength);
    place (layout.preDelayRightBase, layout.preDelayLineLength);
    place (layout.verbity2LeftBase, Verbity2Network::channelRegionLength);
    place (layout.verbity2RightBase, Verbity2Network::channelRegionLength);
    place (layout.bloomLinesBase, bloomLinesLength);
    place (layout.bloomUpsampleBase, bloomUpsampleLength);
    place (layout.dattorroBase, DattorroNetwork::regionLength);
    layout.endOfRegions = next;
    return layout;
}
