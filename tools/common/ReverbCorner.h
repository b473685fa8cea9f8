#pragma once

#include <vector>

// One corner of the reverb's shape controls (size, decay and dampen each at
// 0 or 100 %): where a network is most likely to run away or die out. The
// boundedness tests sweep all eight briefly, the reverb sweep tool at length.
struct ReverbCorner
{
    double size, decay, dampen;

    static std::vector<ReverbCorner> all()
    {
        std::vector<ReverbCorner> corners;
        for (double size : { 0.0, 100.0 })
            for (double decay : { 0.0, 100.0 })
                for (double dampen : { 0.0, 100.0 })
                    corners.push_back ({ size, decay, dampen });
        return corners;
    }
};
