#include <algorithm>
#include <cmath>

#include "vector/bezier_brush.h"
#include "vector/manga_vector.h"
#include "vector/object_coordinates.h"

namespace vorn {

namespace {

constexpr double kStrokeHandleFactor = 1.0;  // smooth path of a stroke through its points
constexpr double kSharpCornerPressure = 0.0;  // an isolated sharp corner pinches the stroke

// Document point to target pixel: ((p + move) x scale + offset).
CVector2<double> Place(const TVectorDrawParam& p, double x, double y)
{
    return {(x + p.fillOriginX) * p.scaleX + p.offsetX, (y + p.fillOriginY) * p.scaleY + p.offsetY};
}

TPointList PlaceAll(const TVectorDrawParam& p, const TPointList& points)
{
    TPointList placed;
    placed.reserve(points.size());
    for (const auto& v : points) placed.push_back(Place(p, v.x, v.y));
    return placed;
}

}  // namespace

double CMangaVector::ResolutionRatio() const
{
    if (prop.kind != kVectorImage || !document || prop.dpi <= 0) return 1.0;
    return static_cast<double>(document->dpi) / prop.dpi;
}

double CMangaVector::DisplayedWidth() const
{
    return prop.kind == kVectorImage ? box.width * ResolutionRatio() * prop.zoomx : box.width;
}

double CMangaVector::DisplayedHeight() const
{
    return prop.kind == kVectorImage ? box.height * ResolutionRatio() * prop.zoomy : box.height;
}

CVector2<double> CMangaVector::GetBoxHandle(int index) const
{
    const double x = box.x, y = box.y, w = DisplayedWidth(), h = DisplayedHeight();
    switch (index) {
    case 0: return {x, y};
    case 1: return {x + w / 2, y};
    case 2: return {x + w, y};
    case 3: return {x + w, y + h / 2};
    case 4: return {x + w, y + h};
    case 5: return {x + w / 2, y + h};
    case 6: return {x, y + h};
    case 7: return {x, y + h / 2};
    default: return {0, 0};
    }
}

void CMangaVector::BuildStrokeOutline(TClipSize clip, const TVectorDrawParam& param)
{
    const double halfWidth = prop.lineWidth * param.scaleX / 2;
    CBezierBrush brush;
    brush.SetClipRect(NRECT(0, 0, clip.width, clip.height));
    std::vector<double> factors;
    TPointList placed;
    // A point that repeats the one before it is left out, as a line's
    // outline leaves it: the segment between them has no length and no
    // direction of its own, so its sides fell wherever rounding pointed and
    // cut a slit across the stroke there.
    for (const CStrokePoint& p : strokePoints) {
        const CVector2<double> at = Place(param, p.x, p.y);
        if (!placed.empty() && at.x == placed.back().x && at.y == placed.back().y) continue;
        factors.push_back(prop.pressureWidth ? p.pressure : 1.0);
        placed.push_back(at);
    }
    std::vector<bool> corners;
    brush.SetSmoothOpenCorners(placed, kStrokeHandleFactor, corners);
    // The curve bows out beyond its points between them, but never beyond
    // its control points; a stroke that reaches the target by its bow alone
    // must still draw there (a layer is drawn in bands of rows).
    NRECT reach;
    for (int i = 0; i < brush.Count(); ++i) reach.Union(brush.GetSegmentBounds(i));
    // The widest half width; a file's ratio may make it huge, and anything
    // past the coordinate range reaches every target anyway.
    const double widest =
        std::min(std::max(std::fabs(halfWidth), std::fabs(halfWidth * prop.minRatio)), kMaxObjectCoordinate);
    const int32_t grow = static_cast<int32_t>(std::ceil(widest)) + 1;  // + 1: the pixel of a truncated point
    reach.Inflate(grow, grow);
    NRECT visible;
    visible.Intersect(reach, NRECT(0, 0, clip.width, clip.height));
    if (visible.IsEmpty()) return;

    const size_t n = placed.size();
    for (size_t i = 1; i + 1 < n && i < corners.size(); ++i) {
        if (corners[i] && !corners[i - 1] && !corners[i + 1]) factors[i] = kSharpCornerPressure;
    }
    brush.BuildPressureOutline(outline.points, halfWidth, prop.minRatio, factors);
}

void CMangaVector::PlaceImage(const TVectorDrawParam& param, double& x0, double& y0, double& sx, double& sy) const
{
    x0 = (box.x + param.fillOriginX) * param.scaleX + param.offsetX;
    y0 = (box.y + param.fillOriginY) * param.scaleY + param.offsetY;
    double zx = prop.zoomx, zy = prop.zoomy;
    if (prop.kind == kVectorImage) {
        zx *= ResolutionRatio();
        zy *= ResolutionRatio();
    }
    sx = zx * param.scaleX;
    sy = zy * param.scaleY;
}

void CMangaVector::GetImageSize(int32_t& w, int32_t& h) const
{
    w = h = 0;
    if (depth == 32) {
        w = image32.width, h = image32.height;
    } else if (depth == 8) {
        w = image8.width, h = image8.height;
    } else if (depth == 1) {
        w = image1.width, h = image1.height;
    }
}

void CMangaVector::BuildOutline(TClipSize clip, const TVectorDrawParam& param)
{
    std::vector<CVector2<double>>().swap(outline.points);
    outlines.outlines.clear();
    const bool collect = param.viewFlag != 0;
    if (collect) handles.clear();

    const CVector2<double> corner = Place(param, box.x, box.y);
    const double w = box.width * param.scaleX, h = box.height * param.scaleY;
    const double cx = corner.x + w / 2, cy = corner.y + h / 2;
    switch (prop.kind) {
    case kVectorRect:
        if (prop.round)
            outline.SetRoundRect(cx, cy, w, h, rotation, prop.roundRate);
        else
            outline.SetRect(cx, cy, w, h, rotation);
        break;
    case kVectorEllipse: outline.SetEllipse(cx, cy, w, h, rotation); break;
    case kVectorPolygon:
        if (prop.round) {
            CBezierPath path;
            path.SetSmoothClosed(PlaceAll(param, vertices), prop.roundRate);
            path.Flatten(outline.points);
        } else {
            outline.points = PlaceAll(param, vertices);
        }
        break;
    case kVectorLine: outline.SetLineOutline(PlaceAll(param, vertices), prop.lineWidth * param.scaleX); break;
    case kVectorFrame:
        outlines.SetFrameBorder(PlaceAll(param, vertices), prop.lineWidth * param.scaleX, true);
        break;
    case kVectorStroke: BuildStrokeOutline(clip, param); break;
    case kVectorImage:
    case kVectorText: {
        double x0, y0, sx, sy;
        PlaceImage(param, x0, y0, sx, sy);
        int32_t w, h;
        GetImageSize(w, h);
        const double x1 = x0 + w * sx, y1 = y0 + h * sy, xm = (x0 + x1) / 2, ym = (y0 + y1) / 2;
        outline.points = {{x0, y0}, {xm, y0}, {x1, y0}, {x1, ym}, {x1, y1}, {xm, y1}, {x0, y1}, {x0, ym}};
        break;
    }
    default: break;
    }

    if (!collect) return;
    auto moved = [&](double x, double y) { return CVector2<double>(x + param.fillOriginX, y + param.fillOriginY); };
    if (prop.IsBoxObject()) {
        for (int i = 0; i <= kBoxHandleCount; ++i) {
            const CVector2<double> p = GetBoxHandle(i % kBoxHandleCount);
            handles.push_back(moved(p.x, p.y));
        }
    } else if (prop.IsPolyline()) {
        for (const auto& v : vertices) handles.push_back(moved(v.x, v.y));
        if (prop.kind != kVectorLine && !vertices.empty()) handles.push_back(moved(vertices[0].x, vertices[0].y));
    } else if (prop.IsStroke()) {
        for (const auto& p : strokePoints) handles.push_back(moved(p.x, p.y));
    }
}

}  // namespace vorn
