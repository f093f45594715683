#pragma once
#include <cstdint>

namespace vorn {

// Kinds of vector object, the `kind` byte of an object's properties. Vector
// files and undo records store these numbers, so they never change.
enum TVectorKind : int8_t {
    kVectorNone = 0,         // a new object before its set-up
    kVectorRect = 1,
    kVectorPolygon = 2,      // closed
    kVectorEllipse = 3,
    kVectorBucket = 4,       // never created; counts as fillable
    kVectorFrame = 5,        // comic frame: a border ring inside a closed vertex list
    kVectorImage = 11,
    kVectorText = 12,
    kVectorStroke = 20,      // brush stroke stored as points with pressure
    kVectorLine = 21,        // open polyline
    kVectorComicGuide = 30,  // comic page guide
};

}  // namespace vorn
