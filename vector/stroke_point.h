#pragma once

namespace vorn {

// One point of a vector stroke object: position in document pixels and the
// pen pressure 0..1, which becomes the width factor of the stroke outline.
struct CStrokePoint {
    double x = 0;
    double y = 0;
    double pressure = 0;
};

}  // namespace vorn
