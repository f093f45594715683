/*
 * Finds the pixels of a row that a quadrilateral covers and the source position each one samples.
 * Edges point at stored corners; ScanRow cuts them with the row's centre line, orders the two
 * crossings from left to right and spreads the source positions evenly between them. The getters
 * and CrossScanline take the index unchecked, so it must be below count.
 */
#include "foundation/quad_edges.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/poly_sides.h"
#include "foundation/units.h"

namespace vorn {

bool TQuadVertices::Add(double x, double y, double u, double v)
{
    if (count >= 4) return false;
    items[count++] = {x, y, u, v};
    return true;
}

void TQuadVertices::Get(int i, double& x, double& y) const
{
    x = items[i].x;
    y = items[i].y;
}

bool TQuadEdges::Add(const TQuadVertex& first, const TQuadVertex& second)
{
    if (count >= 4) return false;
    a[count] = &first;
    b[count] = &second;
    ++count;
    return true;
}

void TQuadEdges::Get(int i, const TQuadVertex*& first, const TQuadVertex*& second) const
{
    first = a[i];
    second = b[i];
}

bool TQuadEdges::CrossScanline(int i, double y, double& x, double& u, double& v) const
{
    const TQuadVertex& p = *a[i];
    const TQuadVertex& q = *b[i];
    if (p.y == q.y) return false;
    double c = y + kScanlineOffset;
    // Negated so that a NaN end counts as no crossing.
    if (!((c >= p.y && c <= q.y) || (c >= q.y && c <= p.y))) return false;
    if (c == p.y || c == q.y) {
        // A hit on a corner copies its values unrounded, so edges sharing that corner agree
        // exactly.
        const TQuadVertex& end = c == p.y ? p : q;
        x = end.x;
        u = end.u;
        v = end.v;
        return true;
    }
    // Interpolating from the upper end gives the same rounding whichever way the edge was added.
    const TQuadVertex& first = p.y < q.y ? p : q;
    const TQuadVertex& second = p.y < q.y ? q : p;
    double t = (c - first.y) / (second.y - first.y);
    x = first.x + (second.x - first.x) * t;
    u = first.u + (second.u - first.u) * t;
    v = first.v + (second.v - first.v) * t;
    return true;
}

bool TQuadEdges::ScanRow(int32_t y, int32_t width, TQuadRow& row) const
{
    double xs[2], us[2], vs[2];
    int found = 0;
    // Stopping at two keeps the writes inside the two-element arrays.
    for (int i = 0; i < count && found < 2; ++i)
        if (CrossScanline(i, y + 0.5, xs[found], us[found], vs[found])) ++found;
    if (found < 2 || xs[0] == xs[1]) return false;
    if (xs[0] > xs[1]) {
        std::swap(xs[0], xs[1]);
        std::swap(us[0], us[1]);
        std::swap(vs[0], vs[1]);
    }
    double xl = xs[0], ul = us[0], vl = vs[0];
    const double du = (us[1] - ul) / (xs[1] - xl), dv = (vs[1] - vl) / (xs[1] - xl);
    if (xl < 0) {
        // The source moves along with the clipped edge: for xl = -3 and du = 0.5, u advances by
        // 1.5.
        ul += -xl * du;
        vl += -xl * dv;
        xl = 0;
    }
    const double xr = std::min(xs[1], static_cast<double>(width));
    // From here on 0 <= xl < xr <= width, so the pixel casts below stay in range.
    if (!(xl < xr)) return false;
    // The first sample is taken at the centre of the first pixel.
    const double t = 0.5 - (xl - std::trunc(xl));
    // For xl = 3.7, t is -0.2, which steps back to the centre 3.5 of pixel 3.
    ul += t * du;
    vl += t * dv;
    row.x0 = static_cast<int32_t>(xl);
    row.x1 = static_cast<int32_t>(xr);
    // 64 bits: a far turn or a tiny scale steps past the 32-bit range.
    row.u = static_cast<int64_t>(ul * kFixedOne);
    row.v = static_cast<int64_t>(vl * kFixedOne);
    row.du = static_cast<int64_t>(du * kFixedOne);
    row.dv = static_cast<int64_t>(dv * kFixedOne);
    // A span inside one pixel, such as 3.2 to 3.9, has x0 = x1 = 3 and draws nothing.
    return row.x0 < row.x1;
}

}  // namespace vorn
