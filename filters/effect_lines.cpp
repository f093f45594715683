/*
 * Generates strokes around a centre and draws them into up to three tiled targets. Both generators
 * hold the parameters to their ranges, take the area from the mask, shift the centre and culling
 * rectangle into target pixels, and then go round the circle with fresh random numbers for each
 * stroke. PlaceStroke culls, scales and outlines a stroke; DrawStroke fills the outline or draws a
 * plain line. The caller's parameters and area are changed on the way, so with an offset the
 * culling rectangle must be set anew before another call.
 */
#include "filters/effect_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "commands/shape_mask.h"
#include "filters/shape_raster.h"
#include "foundation/clip.h"
#include "foundation/numeric.h"
#include "foundation/shape.h"

namespace vorn {

namespace {

constexpr double kMaxStrokes = 1e6;
constexpr double kMinWidth = 0.01;

struct TPoint {
    double x, y;
};

double Clamp(double v, double lo, double hi)
{
    // Anything not finite gives the low end, even plus infinity.
    return std::isfinite(v) ? std::min(hi, std::max(lo, v)) : lo;
}

// The parameters held where they could divide by zero or run without end.
void HoldParameters(TEffectLineParam& p)
{
    // The width divides in StrokeCount, so it is held from below; it has no upper limit.
    p.width = std::isfinite(p.width) ? std::max(kMinWidth, p.width) : kMinWidth;
    p.density = Clamp(p.density, 0.0, 1e3);
    p.length = Clamp(p.length, 0.0, 1.0);
    p.lengthJitter = Clamp(p.lengthJitter, 0.0, 1.0);
    p.spacingJitter = Clamp(p.spacingJitter, 0.0, 1.0);
    p.widthJitter = Clamp(p.widthJitter, 0.0, 1.0);
}

double StrokeCount(double radius, const TEffectLineParam& p)
{
    // Radius 500, width 10 and density 0.5 give 157.08. The fraction is kept: the loops then draw
    // strokes 0 to 157, spaced by a full turn / 157.08.
    return std::min(kMaxStrokes, kTwoPi * radius / p.width * p.density);
}

// A culled stroke has both ends beyond one side of the culling rectangle.
bool IsCulled(const NRECT& cull, TPoint a, TPoint b)
{
    if (cull.IsEmpty()) return false;
    const double right = static_cast<double>(cull.x) + cull.width, bottom = static_cast<double>(cull.y) + cull.height;
    // This test is cautious: a stroke passing diagonally outside a corner has its ends beyond
    // different sides and is still drawn.
    return (a.x < cull.x && b.x < cull.x) || (a.x > right && b.x > right) || (a.y < cull.y && b.y < cull.y) ||
           (a.y > bottom && b.y > bottom);
}

// The area from the mask's content.
void TakeMaskArea(TEffectLineParam& p, NRECT& area)
{
    // Both generators call this first, so the limits are in force before StrokeCount divides.
    HoldParameters(p);
    if (p.mask) area = p.mask->GetOpaqueBounds8();
}

// The centre and the culling rectangle in the target's pixels.
void ShiftCentre(TEffectLineParam& p, double& cx, double& cy)
{
    cx -= p.offsetX;
    cy -= p.offsetY;
    // An empty rectangle means no culling and has no position to move.
    if (!p.cull.IsEmpty()) {
        p.cull.x -= p.offsetX;
        p.cull.y -= p.offsetY;
    }
}

int32_t Trunc(double v)
{
    // The limit comes before the cast because a double outside the int32 range has no defined
    // conversion; a value that is not finite becomes -2e9.
    return static_cast<int32_t>(Clamp(std::trunc(v), -2e9, 2e9));
}

// One stroke from its outer end `po` to its inner end `pi` (already scaled)
// into every target, as an outline or in line mode as a line.
void DrawStroke(const TEffectLineParam& p, TPoint po, TPoint pi, const CShape& outline)
{
    TShapeFillParam fill;
    fill.antialiasedEnds = fill.subSampled = p.antialias;
    if (p.target32) {
        if (p.lineMode)
            DrawEffectLine32(*p.target32, Trunc(po.x), Trunc(po.y), Trunc(pi.x), Trunc(pi.y), p.colour, 255);
        else
            FillShapePolygon32(*p.target32, outline, p.colour, 255, fill);
    }
    if (p.target8) {
        if (p.lineMode)
            DrawEffectLine8(*p.target8, Trunc(po.x), Trunc(po.y), Trunc(pi.x), Trunc(pi.y), p.value, 255);
        else
            RasterizeShapeMask(*p.target8, outline, p.value, 255, &fill);
    }
    // The 1-bit line takes its ends untruncated, since it clips and rounds them itself.
    if (p.target1) {
        if (p.lineMode)
            DrawEffectLine1(*p.target1, po.x, po.y, pi.x, pi.y, p.bit, 255);
        else
            FillShapePolygon1(*p.target1, outline, p.bit, 255, fill);
    }
}

// Draws the stroke unless culled; scales its ends and builds its outline
// with `shape(po, pi, halfWidth, outline)`. False on a cancel answer.
template <class TShapeOf>
bool PlaceStroke(const TEffectLineParam& p, TPoint po, TPoint pi, double halfWidth, double scale, int32_t index,
                 int32_t total, TShapeOf shape)
{
    // The culling rectangle is not scaled, so this test must come before the ends are. A culled
    // stroke reports no progress and cannot cancel.
    if (IsCulled(p.cull, po, pi)) return true;
    // Only the ends are scaled here; halfWidth arrives with the scale already in it.
    po = {po.x * scale, po.y * scale};
    pi = {pi.x * scale, pi.y * scale};
    CShape outline;
    shape(po, pi, halfWidth, outline);
    DrawStroke(p, po, pi, outline);
    return ReportProgressStep(p.progress, index, total);
}

// Bresenham-like walk of the anti-aliased line in 16.16 steps.
template <class TTiled, class TPixel>
bool DrawRamp(TTiled& image, int32_t x0, int32_t y0, uint8_t startOpacity, int32_t x1, int32_t y1, uint8_t endOpacity,
              TPixel colour)
{
    if ((x0 < 0 && x1 < 0) || (y0 < 0 && y1 < 0) || (x0 > image.width && x1 > image.width) ||
        (y0 > image.height && y1 > image.height))
        return false;
    // The walk goes along the longer axis so that the line has no gaps; an exact diagonal walks
    // along y.
    const bool xMajor = std::abs(static_cast<int64_t>(x1) - x0) > std::abs(static_cast<int64_t>(y1) - y0);
    // Major and minor coordinates of both ends.
    const int64_t a0 = xMajor ? x0 : y0, a1 = xMajor ? x1 : y1, b0 = xMajor ? y0 : x0, b1 = xMajor ? y1 : x1;
    // The differences and 16.16 products are formed in 64 bits, as distant ends would overflow 32.
    const int64_t extent = std::abs(a1 - a0);
    const int64_t limit = xMajor ? image.width : image.height;
    const int64_t stepA = a1 >= a0 ? 1 : -1;
    // Without extent both steps are 0 and the walk is the single point i = 0.
    const int64_t stepB = extent ? (b1 - b0) * 65536 / extent : 0;
    const int64_t stepOpacity = extent ? (static_cast<int64_t>(endOpacity) - startOpacity) * 65536 / extent : 0;
    // Only the steps whose major coordinate lies on the image are walked.
    const int64_t first = std::max<int64_t>(0, stepA > 0 ? -a0 : a0 - (limit - 1));
    // From x = -10 to 90 on an image 50 wide, i runs from 10 to 59, which is x = 0 to 49.
    const int64_t last = std::min<int64_t>(extent, stepA > 0 ? limit - 1 - a0 : a0);
    for (int64_t i = first; i <= last; ++i) {
        const int64_t a = a0 + stepA * i;
        const int64_t b = b0 * 65536 + stepB * i;
        // The top 8 bits of the fraction share the opacity between two neighbouring pixels. From
        // (0, 0) to (4, 2) at opacity 255, i = 1 gives b = 32768 and f = 128: pixel (1, 0) gets
        // 127 and (1, 1) gets 128.
        const int32_t f = static_cast<int32_t>((b >> 8) & 255);
        const int32_t op = static_cast<int32_t>((static_cast<int64_t>(startOpacity) * 65536 + stepOpacity * i) >> 16);
        const int64_t bb = b >> 16;
        const uint8_t near = static_cast<uint8_t>(op * (255 - f) / 255), far = static_cast<uint8_t>(f * op / 255);
        // Keeps ib and ib + 1 within int32. The minor coordinate is not cut to the image, so
        // BlendPixel is also called with positions off it.
        if (bb < INT32_MIN + 1 || bb > INT32_MAX - 1) continue;
        const int32_t ia = static_cast<int32_t>(a), ib = static_cast<int32_t>(bb);
        if (xMajor) {
            image.BlendPixel(ia, ib, colour, near);
            image.BlendPixel(ia, ib + 1, colour, far);
        } else {
            image.BlendPixel(ib, ia, colour, near);
            image.BlendPixel(ib + 1, ia, colour, far);
        }
    }
    return true;
}

void BaseOuter(TPoint po, TPoint pi, double hw, CShape& s)
{
    // The base lies at the outer end and the point at the inner one.
    s.SetWedge(po.x, po.y, pi.x, pi.y, hw);
}

}  // namespace

bool DrawConcentLines(TConcentLineParam& p, NRECT& area, double scale, double cx, double cy)
{
    TakeMaskArea(p, area);
    // The distance to the farthest corner is measured before ShiftCentre, while centre and area
    // are both in canvas pixels. A centre on one corner of a 300 x 400 area gives 500.
    double radius = 0;
    const double xs[2] = {static_cast<double>(area.x), static_cast<double>(area.x) + area.width};
    const double ys[2] = {static_cast<double>(area.y), static_cast<double>(area.y) + area.height};
    for (const double x : xs)
        for (const double y : ys) radius = std::max(radius, Hypot(x - cx, y - cy));
    ShiftCentre(p, cx, cy);
    const double count = StrokeCount(radius, p);
    const double a = Clamp(p.aspect, -1.0, 1.0);
    // One axis shrinks while the radius grows: aspect -1 gives sx = 0.5 and a radius 1.5 times as
    // long, so 0.75 across and 1.5 down. The stroke count was taken from the radius before this.
    const double sx = a < 0 ? 1 + a / 2 : 1, sy = a > 0 ? 1 - a / 2 : 1;
    radius *= 1 + std::fabs(a) / 2;
    // Density 0 makes the count 0 and the step infinite, but the loop then does not run.
    const double step = 1 / count * kTwoPi;
    const double halfWidthBase = scale * p.width;
    for (int32_t i = 0; i < count; ++i) {
        // The order of the random calls (spacing, length, width) is part of the result: changing
        // it changes the picture a seed gives.
        const double angle = i * step + Random01() * step * p.spacingJitter;
        // With length 0.5 and jitter 0.1, a random 0 puts the inner end at 0.5 of the radius and a
        // random 0.5 at 0.525, a shorter stroke.
        const double inner = std::min(radius, radius * (1 - (1 - Random01() * p.lengthJitter) * p.length));
        // At full jitter the half width ranges from 1 to 4 times the base.
        const double hw = (3 * Random01() * p.widthJitter + 1) * halfWidthBase;
        const double c = std::cos(angle), s = std::sin(angle);
        const TPoint po{cx + c * radius * sx, cy + s * radius * sy}, pi{cx + c * inner * sx, cy + s * inner * sy};
        if (!PlaceStroke(p, po, pi, hw, scale, i, static_cast<int32_t>(count), BaseOuter)) return false;
    }
    return true;
}

bool DrawUniLines(TUniLineParam& p, NRECT& area, double scale, double cx, double cy)
{
    TakeMaskArea(p, area);
    ShiftCentre(p, cx, cy);
    // Only the size of the area is used; the ellipse sits on the given centre. Halves are whole
    // pixels, so a width of 101 gives 50.
    const int32_t hx = area.width / 2, hy = area.height / 2;
    const double radius = Hypot(hx, hy);
    const double count = StrokeCount(radius, p);
    const double jitter = Clamp(p.positionJitter, 0.0, 1.0);
    const double step = 1 / count * kTwoPi;
    const double halfWidthBase = scale * p.width;
    for (int32_t i = 0; i < count; ++i) {
        const double angle = i * step + Random01() * step * p.spacingJitter;
        const double length = (1 - Random01() * p.lengthJitter) * p.length;
        // Half of the lost length goes to each end, so a shortened stroke keeps its middle. With
        // length 0.5, jitter 0.1, a random 0.5 and no position jitter, the length is 0.475 and the
        // gap 0.0125, giving ends at 0.9875 and 0.5125. Position jitter moves both ends inwards.
        const double gap = jitter * Random01() + (p.length - length) / 2;
        const double fo = Clamp(1 - gap, 0.0, 1.0), fi = Clamp(1 - length - gap, 0.0, 1.0);
        const double hw = (3 * Random01() * p.widthJitter + 1) * halfWidthBase;
        const double c = std::cos(angle), s = std::sin(angle);
        const TPoint po{cx + c * hx * fo, cy + s * hy * fo}, pi{cx + c * hx * fi, cy + s * hy * fi};
        const bool placed = PlaceStroke(p, po, pi, hw, scale, i, static_cast<int32_t>(count),
                                        [&](TPoint o, TPoint n, double w, CShape& shape) {
                                            // A cut end is a pointed one. With one cut, the wedge
                                            // has its base at the other end, hence the swapped
                                            // points in the second case; with both it is a
                                            // diamond, with neither a band of constant width.
                                            if (!p.outsideCut && p.insideCut)
                                                shape.SetWedge(o.x, o.y, n.x, n.y, w);
                                            else if (p.outsideCut && !p.insideCut)
                                                shape.SetWedge(n.x, n.y, o.x, o.y, w);
                                            else if (p.outsideCut)
                                                shape.SetDiamond(o.x, o.y, n.x, n.y, w, 0.5);
                                            else
                                                shape.SetTaper(o.x, o.y, w, n.x, n.y, w);
                                        });
        if (!placed) return false;
    }
    return true;
}

bool DrawEffectLine32(CImageTile32& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, TBpp32 colour,
                      uint8_t opacity)
{
    // Equal opacities at both ends make the ramp's opacity step 0.
    return DrawRamp(image, x0, y0, opacity, x1, y1, opacity, colour);
}

bool DrawEffectLine8(CImageTile8& image, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t value, uint8_t opacity)
{
    return DrawRamp(image, x0, y0, opacity, x1, y1, opacity, value);
}

bool DrawEffectLine1(CImageTile1& image, double x0, double y0, double x1, double y1, uint8_t bit, uint8_t opacity)
{
    double dxPerY = 0, dyPerX = 0;
    bool xMajor = false;
    // The clip supplies the slopes and the major axis used below, and it bounds the number of
    // steps.
    if (!ClipLineToSize(x0, y0, x1, y1, dxPerY, dyPerX, image.width, image.height, xMajor)) return false;
    const double a0 = xMajor ? x0 : y0, a1 = xMajor ? x1 : y1, b0 = xMajor ? y0 : x0;
    const double slope = xMajor ? dyPerX : dxPerY;
    // The 1 counts both ends: from 2 to 5 there are 4 pixels.
    const int32_t steps = static_cast<int32_t>(std::min(1e7, std::trunc(std::fabs(a1 - a0) + 1)));
    const int32_t direction = a1 >= a0 ? 1 : -1;
    const int32_t start = static_cast<int32_t>(std::trunc(a0));
    for (int32_t i = 0; i < steps; ++i) {
        const int32_t a = start + direction * i;
        // The slope is per pixel of increasing major coordinate, so a backward walk needs the
        // sign. From a = 2, b0 = 1 with slope 0.5, the rows are 1, 2, 2, 3.
        const int32_t b = static_cast<int32_t>(std::trunc(b0 + slope * direction * i + 0.5));
        if (xMajor)
            image.SetPixel1(a, b, bit, opacity);
        else
            image.SetPixel1(b, a, bit, opacity);
    }
    return true;
}

}  // namespace vorn
