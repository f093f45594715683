#pragma once
#include <cstdint>

#include "foundation/numeric.h"

namespace vorn {

// Brush snap modes: what each point of a freehand stroke is bent onto.
enum : uint8_t {
    kBrushSnapOff = 0,
    kBrushSnapParallel = 1,  // a line through the press point in `direction`
    kBrushSnapRow = 2,       // the press point's row
    kBrushSnapColumn = 3,    // the press point's column
    kBrushSnapRadial = 4,    // the ray from the centre through the press point
    kBrushSnapCircle = 5,    // the circle of `radius` about the centre
};

// Shape snap modes: where the points of shape and selection gestures go.
enum : uint8_t { kShapeSnapOff = 0, kShapeSnapGrid = 1, kShapeSnapCm = 2, kShapeSnapMm = 3 };

// How pointer input is snapped; one record shared by every document view,
// never saved (each run starts with both snaps off).
struct TSnapSettings {
    static constexpr double kDefaultDirection = kPi / 4;

    uint8_t shapeSnap = kShapeSnapOff;
    uint8_t brushSnap = kBrushSnapOff;
    int32_t centerX = 10;   // centre of the radial and concentric snaps, image pixels
    int32_t centerY = 10;
    int32_t radius = 10;    // concentric circle, rewritten at every press
    double direction = kDefaultDirection;  // parallel snap, radians in (−π/2, π/2]
    int32_t directionOriginX = 0;  // image point a direction pick measures from
    int32_t directionOriginY = 0;
    bool picking = false;   // a pick of the direction or the centre runs
};

}  // namespace vorn
