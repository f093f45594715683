#include "brush/manga_brush.h"

#include <algorithm>
#include <cmath>

#include "foundation/numeric.h"

namespace vorn {

namespace {

// Spans shorter than this count as this long when the step is computed.
constexpr double kMinSpanLength = 0.1;
constexpr double kMinRadius = 0.1;
// Without antialias a dab is at least one pixel across.
constexpr double kMinHardRadius = 0.5;
// Step radius floor and the step factors: one-span calls of small brushes
// move 0.2 radii per step, everything else 0.02.
constexpr double kMinStepRadius = 0.2;
constexpr double kFineStepRadius = 15.0;
constexpr double kLiveStep = 0.01 * 20;
constexpr double kFineStep = 0.01 * 2;
// The step never falls below a millionth of a span, so that a span between
// points far apart (a runaway tail, a broken tablet packet) ends after a
// million steps instead of never. Only spans longer than a layer's diagonal
// step coarser than a dab's spacing.
constexpr double kMinParameterStep = 1e-6;
// Widening of a restarting segment's area with widenOnRestart.
constexpr double kRestartWiden = 32.0;
// Margins of the changed rectangle: dabs around their square, dot lines
// around their two points.
constexpr int32_t kRectMargin = 2;
constexpr int32_t kDotMargin = 3;
// Random spacing of the airbrush and the watercolour, in radii.
constexpr double kAirbrushSpacing = 0.18, kAirbrushJitter = 0.04;
constexpr double kWatercolorSpacing = 0.18, kWatercolorJitter = 0.07;
// Positions far beyond any layer are kept here before they become integers.
constexpr double kCoordinateLimit = 1e8;
// Points a stroke needs before DrawLatest draws: curve and straight.
constexpr int kCurvePointsNeeded = 5;
constexpr int kLinePointsNeeded = 3;
// The watercolour starts from 0.8 of the colour under its first point.
constexpr double kPickUpRatio = 0.8;

int32_t TruncToInt(double v)
{
    return static_cast<int32_t>(std::clamp(v, -kCoordinateLimit, kCoordinateLimit));
}

// The span length the walk measures its steps in.
double SpanLength(const CBrushStroke& stroke, bool curve, int32_t i)
{
    const TStrokeSample s = curve ? stroke.InterpolateCurve(i, 0) : stroke.InterpolateLinear(i, 0);
    return std::max(s.length, kMinSpanLength);
}

// The parameter one step after t, the step measured in the span of t (of
// the given length). A step that runs past the end of its span goes on into
// the next span by no more path than a whole step, and never past that
// span's end: a step sized for a span shorter than the dab spacing would
// otherwise carry the walk over the long spans after it, and leave them
// without dabs.
double NextParameter(const CBrushStroke& stroke, bool curve, double t, double step, double length)
{
    const double next = t + step;
    const double spanEnd = std::floor(t) + 1;
    if (next <= spanEnd) return next;
    const double reach = step * length / SpanLength(stroke, curve, static_cast<int32_t>(spanEnd));
    return std::min(spanEnd + std::min(next - spanEnd, reach), spanEnd + 1);
}

// The layer area a call touched, grown step by step.
struct TTouchedArea {
    bool any = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    void Add(double left, double top, double right, double bottom)
    {
        if (!any) {
            x0 = left, y0 = top, x1 = right, y1 = bottom;
            any = true;
            return;
        }
        x0 = std::min(x0, left), y0 = std::min(y0, top);
        x1 = std::max(x1, right), y1 = std::max(y1, bottom);
    }
};

}  // namespace

void CMangaBrush::SetOffset(int32_t x, int32_t y)
{
    offsetX = x;
    offsetY = y;
}

void CMangaBrush::SetTarget32(CImageTile32* layer, CImageTile32* copy, CImageTile8* maskA, CImageTile8* maskB,
                              CImageTile32* work, CImageTile8* selection)
{
    bind32.layer = layer;
    bind32.copy = copy;
    bind32.maskA = maskA;
    bind32.maskB = maskB;
    bind32.work = work;
    bind32.selection = selection;
    depth = 32;
}

void CMangaBrush::SetTarget8(CImageTile8* layer, CImageTile8* copy, CImageTile8* maskA, CImageTile8* maskB,
                             CImageTile8* selection)
{
    bind8 = TBrushBinding<CImageTile8>{layer, copy, maskA, maskB, selection};
    depth = 8;
}

void CMangaBrush::SetTarget1(CImageTile1* layer, CImageTile1* copy, CImageTile8* maskA, CImageTile8* maskB,
                             CImageTile8* selection)
{
    bind1 = TBrushBinding<CImageTile1>{layer, copy, maskA, maskB, selection};
    depth = 1;
}

TDabSelection CMangaBrush::Selection() const
{
    const CImageTile8* mask = depth == 32 ? bind32.selection : depth == 8 ? bind8.selection : bind1.selection;
    return TDabSelection{mask, offsetX, offsetY};
}

double CMangaBrush::Spacing(double airbrushRandom, double watercolorRandom) const
{
    constexpr double kHardSpacing = 0.1, kStampSpacing = 0.2;
    // 1-bit layers have no build-up: airbrush and watercolour space like the pen.
    if (kind == kRenderStamp) return kStampSpacing;
    if (depth != 1 && kind == kRenderAirbrush) return airbrushRandom;
    if (depth != 1 && kind == kRenderWatercolor) return watercolorRandom;
    return kHardSpacing;
}

void CMangaBrush::BeginStroke(CBrushStroke& stroke, const TBrushDrawParam& param)
{
    const TStrokePoint p0 = stroke.GetPoint(0);
    CBrushInfo* brush = stroke.GetBrushInfo();
    if (kind == kRenderWatercolor && brush) {
        const int32_t x = TruncToInt(p0.x), y = TruncToInt(p0.y);
        if (depth == 32 && bind32.layer)
            brush->carried.Begin(bind32.layer->GetPixel(x, y), param.color, kPickUpRatio);
        else if (depth == 8 && bind8.layer)
            brush->carried.Begin8(bind8.layer->GetPixel(x, y), param.color, kPickUpRatio);
    }
    lastDabX = p0.x;
    lastDabY = p0.y;
}

bool CMangaBrush::DrawSegment(CBrushStroke& stroke, NRECT& rect, const TBrushDrawParam& param, int32_t a, int32_t b)
{
    rect.Clear();
    CBrushInfo* brush = stroke.GetBrushInfo();
    if (lastIndex > a) restart = 1;
    lastIndex = b;
    if (restart) BeginStroke(stroke, param);
    if (!brush || stroke.GetCount() == 0) return false;

    const bool curve = stroke.curveInterpolation != 0;
    const double fullRadius = 0.5 * brush->GetWidthFor(param.size, 1.0);
    const bool liveStep = std::abs(static_cast<int64_t>(a) - b) <= 1;
    TTouchedArea area;
    bool drawn = false;
    for (double t = a; t < b;) {
        const int32_t i = static_cast<int32_t>(t);
        const TStrokeSample s =
            curve ? stroke.InterpolateCurve(i, FractionalPart(t)) : stroke.InterpolateLinear(i, FractionalPart(t));
        const double length = std::max(s.length, kMinSpanLength);
        const double curved = brush->ApplyPressureCurve(s.pressure);
        double R = std::max(0.5 * brush->GetWidthFor(param.size, curved), kMinRadius);
        if (!param.antialias) R = std::max(R, kMinHardRadius);
        int opacity = static_cast<int>(std::clamp(brush->alpha, 0.0, 1.0) * 255);
        if (brush->pressTrans) opacity = static_cast<int>(opacity * std::clamp(curved, 0.0, 1.0));
        const double moved = restart ? 1.0 : Hypot(s.x - lastDabX, s.y - lastDabY) / R;
        // Both numbers are drawn at every step, so that the sequence does not
        // depend on the kind.
        const double airbrushSpacing = kAirbrushSpacing + kAirbrushJitter * Random01();
        const double watercolorSpacing = kWatercolorSpacing + kWatercolorJitter * Random01();

        bool placed = false;
        if (kind == kRenderDotPen) {
            const TStrokeSample from = stroke.InterpolateLinear(i, 0), to = stroke.InterpolateLinear(i + 1, 0);
            DrawDots(*brush, param, from, to);
            drawn = true;
            area.Add(std::trunc(std::min(from.x, to.x)) - kDotMargin, std::trunc(std::min(from.y, to.y)) - kDotMargin,
                     std::trunc(std::max(from.x, to.x)) + kDotMargin, std::trunc(std::max(from.y, to.y)) + kDotMargin);
        } else {
            if (restart || moved >= Spacing(airbrushSpacing, watercolorSpacing)) {
                PlaceDab(*brush, param, s.x, s.y, R, opacity);
                drawn = placed = true;
            }
            const double e = param.widenOnRestart && restart ? fullRadius + kRestartWiden : R;
            area.Add(s.x - e, s.y - e, s.x + e, s.y + e);
            // The kernels walk the dab's box, which can reach a pixel past
            // the square along the layer's top and left edges.
            if (placed) {
                const TDabBox box = DabBox(s.x, s.y, R);
                area.Add(box.left, box.top, box.left + box.side - 1, box.top + box.side - 1);
            }
        }
        restart = 0;
        if (kind == kRenderDotPen) {
            t += 1;
        } else {
            const double rs = std::max(R, kMinStepRadius);
            const double factor = liveStep && rs < kFineStepRadius ? kLiveStep : kFineStep;
            t = NextParameter(stroke, curve, t, std::max(factor * rs / length, kMinParameterStep), length);
        }
        if (placed) {
            lastDabX = s.x;
            lastDabY = s.y;
        }
    }
    if (!area.any) return false;
    const int32_t left = TruncToInt(area.x0), top = TruncToInt(area.y0);
    rect.Set(left - kRectMargin, top - kRectMargin, TruncToInt(area.x1) - left + 2 * kRectMargin,
             TruncToInt(area.y1) - top + 2 * kRectMargin);
    Composite(rect, param);
    stroke.bounds.Union(rect);
    return drawn;
}

bool CMangaBrush::DrawLatest(CBrushStroke& stroke, NRECT& rect, const TBrushDrawParam& param, bool smooth)
{
    const int n = stroke.GetCount();
    const bool curve = stroke.curveInterpolation != 0;
    // The curve draws one index later than the straight line (its span starts
    // at point i + 1), so both draw the span ending one point before the
    // newest smoothed one.
    const int needed = curve ? kCurvePointsNeeded : kLinePointsNeeded;
    rect.Clear();
    if (n < needed) return false;
    const int newestFinal = curve ? n - 3 : n - 2;
    if (stroke.smoothing && smooth) stroke.SmoothPoint(newestFinal);
    const int32_t a = curve ? n - 5 : n - 3;
    return DrawSegment(stroke, rect, param, a, a + 1);
}

}  // namespace vorn
