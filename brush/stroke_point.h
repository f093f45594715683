#pragma once
#include <cstdint>

namespace vorn {

// One pen or mouse sample of a stroke, copied by value.
struct TStrokePoint {
    double x = 0;  // image pixels, fractional
    double y = 0;
    double pressure = 0;      // 0..1; 1.0 for the mouse
    double orientationA = 0;  // first pen orientation value, 0..1
    double altitude = 0;      // -1..1; negative: the pen's eraser end or the right mouse button
    double orientationB = 0;  // last pen orientation value, 0..1
    uint32_t time = 0;        // millisecond clock when the sample was taken

    // Sets all seven fields to zero.
    void Clear();
    // Brings pressure and the two orientations into 0..1 and the altitude
    // into -1..1; position and time stay.
    void ClampValues();
};

}  // namespace vorn
