/*
 * Turns closed outlines into a list of sides and finds where a scanline cuts them. Sides are added
 * first with slope and flags blank, Prepare then fills these in, and CrossingX relies on that
 * slope. CollectBand copies entries as they stand, so a band taken after Prepare is ready to use.
 * The entries point into the caller's vectors, which must not reallocate meanwhile.
 */
#include "foundation/poly_sides.h"

#include <cmath>

namespace vorn {

// Swapping with an empty temporary gives up the storage, which clear() would keep.
void CPolySides::Clear() { std::vector<TPolySide>().swap(sides); }

void CPolySides::AddSide(const CVector2<double>& start, const CVector2<double>& end, bool hole)
{
    sides.push_back({&start, &end, 0.0, false, false, hole});
}

void CPolySides::AddOutline(const std::vector<CVector2<double>>& points, int height, bool hole, bool reversed)
{
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const CVector2<double>& a = points[i];
        // The modulo closes the outline: of 4 points, side 3 runs from point 3 to point 0.
        const CVector2<double>& b = points[(i + 1) % n];
        // Only a side with both ends past the same edge is dropped; one from y = -5 to y = 20
        // stays.
        if ((a.y < 0 && b.y < 0) || (a.y > height && b.y > height)) continue;
        if (reversed)
            AddSide(b, a, hole);
        else
            AddSide(a, b, hole);
    }
}

void CPolySides::Prepare()
{
    for (TPolySide& s : sides) {
        double dx = s.end->x - s.start->x;
        double dy = s.end->y - s.start->y;
        s.inverseSlope = dy != 0 ? dx / dy : 0.0;
        s.shallow = std::fabs(dy) < std::fabs(dx);
        s.downward = s.end->y > s.start->y;
    }
}

void CPolySides::CollectBand(CPolySides& out, double y, double height) const
{
    for (const TPolySide& s : sides) {
        double top = std::fmin(s.start->y, s.end->y);
        double bottom = std::fmax(s.start->y, s.end->y);
        // Both limits count, so a side touching y = 10 lands in the bands 0..10 and 10..20 alike.
        if (bottom >= y && top <= y + height) out.sides.push_back(s);
    }
}

namespace {

// Twice the area the outline encloses, positive for a clockwise outline on
// a y-down image.
double TwiceSignedArea(const std::vector<CVector2<double>>& points)
{
    double sum = 0;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const CVector2<double>& a = points[i];
        const CVector2<double>& b = points[(i + 1) % n];
        // For the square 0,0 2,0 2,2 0,2 the terms are 0, 4, 4, 0: twice its area of 4.
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

}  // namespace

void CPolySides::AddRing(const std::vector<CVector2<double>>& outer, const std::vector<CVector2<double>>& hole,
                         int height)
{
    // The hole follows the outer outline's flag and its own direction is not examined, so their
    // relative winding survives.
    const bool reversed = TwiceSignedArea(outer) < 0;
    AddOutline(outer, height, false, reversed);
    if (hole.size() >= 3) AddOutline(hole, height, true, reversed);
}

bool CPolySides::CrossingX(int i, double y, double& x) const
{
    const TPolySide& s = sides[static_cast<size_t>(i)];
    if (s.start->y == s.end->y) return false;
    const CVector2<double>& top = s.start->y <= s.end->y ? *s.start : *s.end;
    const CVector2<double>& bottom = s.start->y <= s.end->y ? *s.end : *s.start;
    double c = y + kScanlineOffset;
    if (!(c >= top.y && c <= bottom.y)) return false;  // NaN ends never cross
    // Measured from the upper end, whichever way the side runs. From 0,0 to 10,20 the slope is
    // 0.5, so y = 4 gives x just above 2.
    x = s.inverseSlope * (c - top.y) + top.x;
    return true;
}

}  // namespace vorn
