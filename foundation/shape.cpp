#include "foundation/shape.h"

#include <algorithm>
#include <cmath>

#include "foundation/numeric.h"
#include "foundation/segment.h"

namespace vorn {

namespace {

constexpr double kQuarterTurn = kPi / 2;

// Outline density: one point per this many pixels of arc.
constexpr double kArcPixelsPerPoint = 8;
constexpr int kMinEllipsePoints = 32;
constexpr int kMaxEllipsePoints = 512;
constexpr int kMinCornerSteps = 16;
constexpr int kMaxCornerSteps = 256;

// v turned by the angle with the run-time cosine and sine, as every outline
// here turns, so that results agree to the last bit.
CVector2<double> Turned(const CVector2<double>& v, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Unit direction from a to b; (0, 0) for a zero-length segment.
CVector2<double> UnitDirection(const CVector2<double>& a, const CVector2<double>& b)
{
    CVector2<double> d(b.x - a.x, b.y - a.y);
    const double sq = d.x * d.x + d.y * d.y;
    if (sq != 0) {
        const double length = std::sqrt(sq);
        if (length != 0) {
            d.x /= length;
            d.y /= length;
        }
    }
    return d;
}

// Unit normal of the segment a-b: its direction turned by `turn` (a quarter
// turn either way). With +pi/2 it points to the right of travel on screen.
CVector2<double> SideNormal(const CVector2<double>& a, const CVector2<double>& b, double turn)
{
    return Turned(UnitDirection(a, b), turn);
}

CVector2<double> Offset(const CVector2<double>& p, const CVector2<double>& n, double h)
{
    return {p.x + n.x * h, p.y + n.y * h};
}

// The mitre point at b of the polyline a-b-c offset by h along the normals
// na (of a-b) and nb (of b-c); the plain offset of b when the two offset
// lines are parallel. A join that turns by less than a right angle takes
// the point whose offset along both normals is h, b + h(na + nb)/(1 + na.nb):
// where the path runs on (nearly) straight, the two offset lines meet at a
// slant so shallow that intersecting them by their slopes lands the point
// anywhere along them.
CVector2<double> MitrePoint(const CVector2<double>& a, const CVector2<double>& b,
                            const CVector2<double>& c, const CVector2<double>& na,
                            const CVector2<double>& nb, double h)
{
    const double along = na.x * nb.x + na.y * nb.y;
    if (along > 0) return Offset(b, {na.x + nb.x, na.y + nb.y}, h / (1 + along));
    const CVector2<double> a1 = Offset(a, na, h), b1 = Offset(b, na, h);
    const CVector2<double> b2 = Offset(b, nb, h), c2 = Offset(c, nb, h);
    CVector2<double> p;
    if (IntersectLines(CSegment2(a1.x, a1.y, b1.x, b1.y), CSegment2(b2.x, b2.y, c2.x, c2.y), p))
        return p;
    return b1;
}

// Empties the list and releases its storage.
void Reset(TPointList& points) { TPointList().swap(points); }

}  // namespace

TPointList WithoutRepeats(const TPointList& source, bool closed)
{
    TPointList kept;
    kept.reserve(source.size());
    for (const CVector2<double>& p : source)
        if (kept.empty() || p.x != kept.back().x || p.y != kept.back().y) kept.push_back(p);
    if (closed && kept.size() > 1 && kept.back().x == kept.front().x && kept.back().y == kept.front().y)
        kept.pop_back();
    return kept;
}

void ScaleOffsetPoints(TPointList& points, double dx, double dy, double sx, double sy)
{
    for (auto& p : points) p = {p.x * sx + dx, p.y * sy + dy};
}

void RotatePoints(TPointList& points, double angle)
{
    double s, c;
    TurnSinCos(angle, s, c);
    for (auto& p : points) p = {p.x * c - p.y * s, p.x * s + p.y * c};
}

void RotatePointsAbout(TPointList& points, double cx, double cy, double angle)
{
    ScaleOffsetPoints(points, -cx, -cy, 1, 1);
    RotatePoints(points, angle);
    ScaleOffsetPoints(points, cx, cy, 1, 1);
}

void CShape::ScaleOffset(double dx, double dy, double sx, double sy)
{
    ScaleOffsetPoints(points, dx, dy, sx, sy);
}

void CShape::Rotate(double angle) { RotatePoints(points, angle); }

void CShape::RotateAbout(double cx, double cy, double angle)
{
    RotatePointsAbout(points, cx, cy, angle);
}

void CShape::SetRect(double cx, double cy, double w, double h, double angle)
{
    const double x0 = cx - w / 2, x1 = cx + w / 2, y0 = cy - h / 2, y1 = cy + h / 2;
    Reset(points);
    points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    RotateAbout(cx, cy, angle);
}

void CShape::SetRectWithMidpoints(double cx, double cy, double w, double h, double angle)
{
    const double x0 = cx - w / 2, x1 = cx + w / 2, y0 = cy - h / 2, y1 = cy + h / 2;
    Reset(points);
    points = {{x0, y0}, {cx, y0}, {x1, y0}, {x1, cy},
              {x1, y1}, {cx, y1}, {x0, y1}, {x0, cy}};
    RotateAbout(cx, cy, angle);
}

void CShape::SetRoundRect(double cx, double cy, double w, double h, double angle, double ratio)
{
    const double x0 = cx - w / 2, x1 = cx + w / 2, y0 = cy - h / 2, y1 = cy + h / 2;
    const double r = ratio * std::min(w / 2, h / 2);
    const int n = std::clamp(static_cast<int>(2 * kPi * r * 0.25 / kArcPixelsPerPoint),
                             kMinCornerSteps, kMaxCornerSteps);
    // Each corner: the two straight ends of the edge before it, then its
    // inner arc points; (sx, sy) picks the arc's sine and cosine terms.
    struct TCorner {
        double ax, ay, bx, by;  // the edge's two ends
        double ox, oy;          // the arc's centre
        double sinX, cosX, sinY, cosY;
    };
    const TCorner corners[] = {
        {x0 + r, y0, x1 - r, y0, x1 - r, y0 + r, r, 0, 0, -r},       // top edge, top-right
        {x1, y0 + r, x1, y1 - r, x1 - r, y1 - r, 0, r, r, 0},        // right edge, bottom-right
        {x1 - r, y1, x0 + r, y1, x0 + r, y1 - r, -r, 0, 0, r},       // bottom edge, bottom-left
        {x0, y1 - r, x0, y0 + r, x0 + r, y0 + r, 0, -r, -r, 0},      // left edge, top-left
    };
    Reset(points);
    points.reserve(static_cast<size_t>(4 * (n + 1)));
    for (const TCorner& k : corners) {
        points.push_back({k.ax, k.ay});
        points.push_back({k.bx, k.by});
        for (int i = 1; i < n; ++i) {
            const double t = static_cast<double>(i) / n * kQuarterTurn;
            const double s = std::sin(t), c = std::cos(t);
            points.push_back({k.ox + k.sinX * s + k.cosX * c, k.oy + k.sinY * s + k.cosY * c});
        }
    }
    RotateAbout(cx, cy, angle);
}

void CShape::SetEllipse(double cx, double cy, double w, double h, double angle)
{
    const double rx = w / 2, ry = h / 2, r = std::max(rx, ry);
    const int n = std::clamp(static_cast<int>(2 * kPi * r / kArcPixelsPerPoint),
                             kMinEllipsePoints, kMaxEllipsePoints);
    Reset(points);
    points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / n * 2 * kPi;
        const CVector2<double> p = Turned({rx * std::cos(t), ry * std::sin(t)}, angle);
        points.push_back({cx + p.x, cy + p.y});
    }
}

void CShape::SetGear(double cx, double cy, double radius, double ratio, int n)
{
    Reset(points);
    if (n <= 0) return;
    const double step = 2 * kPi / n;
    for (int i = 0; i < 2 * n; ++i) {
        const bool inner = (i % 2) != 0;
        double a = (i / 2) * step + (inner ? step / 2 : 0);
        const double rr = inner ? radius * ratio : radius;
        a -= kQuarterTurn;
        points.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
}

void CShape::SetLineOutline(const TPointList& source, double width)
{
    if (source.size() < 2) return;
    const TPointList p = WithoutRepeats(source, false);
    const int count = static_cast<int>(p.size());
    Reset(points);
    if (count < 2) return;
    points.resize(static_cast<size_t>(2 * count));
    for (int side = 0; side < 2; ++side) {
        const double h = side == 0 ? width * 0.5 : -width * 0.5;
        for (int j = 0; j < count; ++j) {
            CVector2<double> at;
            if (j == 0) {
                at = Offset(p[0], SideNormal(p[0], p[1], kQuarterTurn), h);
            } else if (j == count - 1) {
                at = Offset(p[j], SideNormal(p[j - 1], p[j], kQuarterTurn), h);
            } else {
                at = MitrePoint(p[j - 1], p[j], p[j + 1], SideNormal(p[j - 1], p[j], kQuarterTurn),
                                SideNormal(p[j], p[j + 1], kQuarterTurn), h);
            }
            points[static_cast<size_t>(side == 0 ? j : 2 * count - 1 - j)] = at;
        }
    }
}

void CShape::SetTaper(double x0, double y0, double w0, double x1, double y1, double w1)
{
    const CVector2<double> a(x0, y0), b(x1, y1), n = SideNormal(a, b, kQuarterTurn);
    Reset(points);
    points = {Offset(a, n, w0), Offset(a, n, -w0), Offset(b, n, -w1), Offset(b, n, w1)};
}

void CShape::SetWedge(double x0, double y0, double x1, double y1, double w)
{
    const CVector2<double> a(x0, y0), b(x1, y1), n = SideNormal(a, b, kQuarterTurn);
    Reset(points);
    points = {Offset(a, n, w), Offset(a, n, -w), b};
}

void CShape::SetDiamond(double x0, double y0, double x1, double y1, double w, double t)
{
    const CVector2<double> a(x0, y0), b(x1, y1), n = SideNormal(a, b, kQuarterTurn);
    const CVector2<double> m(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
    Reset(points);
    points = {a, Offset(m, n, w), b, Offset(m, n, -w)};
}

int GetPointsWinding(const TPointList& points)
{
    const size_t count = points.size();
    if (count < 3) return 0;
    int vote = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % count];
        const auto& c = points[(i + 2) % count];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross > 0) ++vote;
        if (cross < 0) --vote;
    }
    // A positive cross is a right (clockwise) turn on the y-down screen.
    return vote > 0 ? -1 : vote < 0 ? 1 : 0;
}

bool PointInPolygon(const TPointList& points, double x, double y)
{
    const size_t count = points.size();
    if (count < 3) return false;
    // Count the edges a ray from the point to the right crosses; each edge
    // owns its lower end, so a vertex on the ray counts once.
    bool inside = false;
    for (size_t i = 0, j = count - 1; i < count; j = i++) {
        const auto& a = points[i];
        const auto& b = points[j];
        if ((a.y > y) == (b.y > y)) continue;
        const double crossX = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x < crossX) inside = !inside;
    }
    return inside;
}

int CShape::GetWinding() const { return GetPointsWinding(points); }

namespace {

// The turn at b of a-b-c: positive to the right on screen.
double TurnAt(const CVector2<double>& a, const CVector2<double>& b, const CVector2<double>& c)
{
    return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

// Every turn the same way and one round in all: a convex outline (straight
// runs and repeated points allowed), not a star drawn in one stroke.
bool IsConvexOutline(const TPointList& p)
{
    const size_t n = p.size();
    int way = 0;
    double turned = 0;
    for (size_t i = 0; i < n; ++i) {
        const CVector2<double>& a = p[i];
        const CVector2<double>& b = p[(i + 1) % n];
        const CVector2<double>& c = p[(i + 2) % n];
        const double turn = TurnAt(a, b, c);
        if (turn == 0) continue;
        const int w = turn > 0 ? 1 : -1;
        if (way && w != way) return false;
        way = w;
        turned += std::atan2(turn, (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y));
    }
    return std::fabs(std::fabs(turned) - 2 * kPi) < 1e-6;
}

// Whether a side of the inner edge runs against the source side it follows
// (inner point i lies at source vertex i + 1): the ring was wider than the
// room at that side, and the mitred inner edge turned inside out there.
bool InnerEdgeTurned(const TPointList& source, const TPointList& inner)
{
    const size_t n = source.size();
    for (size_t i = 0; i < n; ++i) {
        const CVector2<double>& h0 = inner[i];
        const CVector2<double>& h1 = inner[(i + 1) % n];
        const CVector2<double>& s0 = source[(i + 1) % n];
        const CVector2<double>& s1 = source[(i + 2) % n];
        if ((h1.x - h0.x) * (s1.x - s0.x) + (h1.y - h0.y) * (s1.y - s0.y) < 0) return true;
    }
    return false;
}

// The part of a convex outline at least `width` in from every side, the
// sides' normals turned by `turn` pointing inside: the outline cut by each
// side's offset line in turn. Empty when nothing is left.
TPointList ConvexInset(const TPointList& source, double width, double turn)
{
    TPointList kept = source, cut;
    const size_t n = source.size();
    for (size_t i = 0; i < n && kept.size() >= 3; ++i) {
        const CVector2<double>& a = source[i];
        const CVector2<double>& b = source[(i + 1) % n];
        if (a.x == b.x && a.y == b.y) continue;
        const CVector2<double> normal = SideNormal(a, b, turn), on = Offset(a, normal, width);
        auto depth = [&](const CVector2<double>& q) { return (q.x - on.x) * normal.x + (q.y - on.y) * normal.y; };
        cut.clear();
        for (size_t j = 0; j < kept.size(); ++j) {
            const CVector2<double>& from = kept[(j + kept.size() - 1) % kept.size()];
            const CVector2<double>& to = kept[j];
            const double d0 = depth(from), d1 = depth(to);
            if ((d0 >= 0) != (d1 >= 0)) {
                const double t = d0 / (d0 - d1);
                cut.push_back({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            }
            if (d1 >= 0) cut.push_back(to);
        }
        kept.swap(cut);
    }
    if (kept.size() < 3) kept.clear();
    return kept;
}

}  // namespace

void CShape2::SetFrameBorder(const TPointList& given, double width, bool inside)
{
    std::vector<TPointList>().swap(outlines);
    outlines.resize(2);
    const TPointList source = WithoutRepeats(given, true);
    const size_t count = source.size();
    if (count == 0) return;
    const int winding = GetPointsWinding(source);
    // The inside ring turns its normals into the polygon for either
    // orientation; the centred ring keeps the right-hand normal.
    const double turn = inside && winding == 1 ? -kQuarterTurn : kQuarterTurn;
    const double offsets[2] = {inside ? width : width / 2, inside ? 0 : -width / 2};
    for (size_t i = 0; i < count; ++i) {
        const auto& a = source[i];
        const auto& b = source[(i + 1) % count];
        const auto& c = source[(i + 2) % count];
        const CVector2<double> na = SideNormal(a, b, turn), nb = SideNormal(b, c, turn);
        for (int side = 0; side < 2; ++side)
            outlines[static_cast<size_t>(side)].push_back(MitrePoint(a, b, c, na, nb, offsets[side]));
    }
    // Mitred offsets only hold while the ring has room; a convex frame
    // narrower than its ring gets the inner edge that is truly `width` in,
    // or none.
    if (inside && InnerEdgeTurned(source, outlines[0]) && IsConvexOutline(source))
        outlines[0] = ConvexInset(source, width, turn);
}

}  // namespace vorn
