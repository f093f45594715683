#pragma once
#include <cstdint>

namespace vorn {

// A corner of a target quadrilateral with the source position mapped to it.
struct TQuadVertex {
    double x, y;  // target
    double u, v;  // source
};

// Up to four corners, on the caller's stack.
struct TQuadVertices {
    int32_t count = 0;
    TQuadVertex items[4];

    // False, with nothing stored, when four are held.
    bool Add(double x, double y, double u, double v);
    void Get(int i, double& x, double& y) const;
};

// Up to four edges, each referring to two corners of a TQuadVertices that
// must outlive the list.
struct TQuadEdges {
    int32_t count = 0;
    const TQuadVertex* a[4] = {};
    const TQuadVertex* b[4] = {};

    bool Add(const TQuadVertex& first, const TQuadVertex& second);
    void Get(int i, const TQuadVertex*& first, const TQuadVertex*& second) const;
    // Where edge i crosses the scanline y + kScanlineOffset, with the source
    // position there; false for a horizontal edge or a row outside it.
    bool CrossScanline(int i, double y, double& x, double& u, double& v) const;
};

}  // namespace vorn
