#pragma once
#include <cstdint>

namespace vorn {

// The layer's override of its objects' antialiasing.
enum : uint8_t {
    kVectorAntialiasOwn = 0,  // each object's own setting
    kVectorAntialiasOn = 1,
    kVectorAntialiasOff = 2,
};

// Placement of a vector object drawn into a 32-bit image: a document point
// p lands at ((p + fillOrigin) x scale + offset).
struct TVectorDrawParam {
    double offsetX = 0, offsetY = 0;  // target pixel where document point (0, 0) lands
    double scaleX = 1.0, scaleY = 1.0;  // target pixels per document pixel
    uint8_t antialias = kVectorAntialiasOwn;
    uint8_t viewFlag = 0;             // collect the handle points (the view sets it)
    double fillOriginX = 0, fillOriginY = 0;  // move offset in document pixels, added before
                                              // scaling (a drag in progress; the view sets it)
    bool output = false;              // the comic page guide's blue guide frames are left out
                                      // (the layer-stack composite sets it)
};

}  // namespace vorn
