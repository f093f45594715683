/*
 * Resets a stroke sample or limits its pen values in place.
 */
#include "brush/stroke_point.h"

#include <algorithm>

namespace vorn {

void TStrokePoint::Clear()
{
    *this = TStrokePoint();
}

void TStrokePoint::ClampValues()
{
    pressure = std::clamp(pressure, 0.0, 1.0);
    orientationA = std::clamp(orientationA, 0.0, 1.0);
    // The altitude keeps its sign: -1.5 becomes -1, not 0.
    altitude = std::clamp(altitude, -1.0, 1.0);
    orientationB = std::clamp(orientationB, 0.0, 1.0);
}

}  // namespace vorn
