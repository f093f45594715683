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

// The pixels of one row that a quad covers, [x0, x1), the first sampled at
// the 16.16 source position (u, v) of its centre, each next one (du, dv) on.
struct TQuadRow {
    int32_t x0 = 0, x1 = 0;
    int64_t u = 0, v = 0, du = 0, dv = 0;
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
    // Row y of the quad in a target `width` pixels wide: the first two
    // edges crossed at the row's centre line give the span; it runs from
    // the pixel the left crossing lies in (clipped to 0) up to, not
    // including, the one the right crossing lies in (clipped to the width).
    // False when the row crosses fewer than two edges or covers no pixel.
    // The turned drawing of the view and the transform command both scan
    // with it, so that a preview shows the pixels an apply puts down.
    bool ScanRow(int32_t y, int32_t width, TQuadRow& row) const;
};

}  // namespace vorn
