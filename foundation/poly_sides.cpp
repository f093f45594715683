#include "foundation/poly_sides.h"

#include <cmath>

namespace vorn {

void CPolySides::Clear() { std::vector<TPolySide>().swap(sides); }

void CPolySides::AddSide(const CVector2<double>& start, const CVector2<double>& end)
{
    sides.push_back({&start, &end, 0.0, false, false});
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
        if (bottom >= y && top <= y + height) out.sides.push_back(s);
    }
}

bool CPolySides::CrossingX(int i, double y, double& x) const
{
    const TPolySide& s = sides[static_cast<size_t>(i)];
    if (s.start->y == s.end->y) return false;
    const CVector2<double>& top = s.start->y <= s.end->y ? *s.start : *s.end;
    const CVector2<double>& bottom = s.start->y <= s.end->y ? *s.end : *s.start;
    double c = y + kScanlineOffset;
    if (!(c >= top.y && c <= bottom.y)) return false;  // NaN ends never cross
    x = s.inverseSlope * (c - top.y) + top.x;
    return true;
}

}  // namespace vorn
