#include "filters/shape_raster.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/image8.h"
#include "foundation/poly_sides.h"
#include "foundation/scan_spans.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

constexpr int kMaxCrossings = 256;

struct TCrossing {
    double x;
    bool downward;
};

// The crossings of the band's sides with scanline y, sorted by x; false
// once there are too many.
bool CollectCrossings(const CPolySides& band, double y, std::vector<TCrossing>& crossings)
{
    crossings.clear();
    for (int i = 0; i < band.Count(); ++i) {
        double x = 0;
        if (!band.CrossingX(i, y, x)) continue;
        if (static_cast<int>(crossings.size()) + 1 >= kMaxCrossings) return false;
        crossings.push_back({x, band.Side(i).downward});
    }
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const TCrossing& a, const TCrossing& b) { return a.x < b.x; });
    return true;
}

// Calls span(x0, x1) for the filled spans of a sorted scanline: pairs for
// even-odd; neighbours with a non-zero winding sum for non-zero, where a
// span that starts exactly at the previous one's end starts at its whole
// part.
template <class TSpan>
void ForEachSpan(const std::vector<TCrossing>& crossings, bool nonZero, TSpan span)
{
    const size_t n = crossings.size();
    if (!nonZero) {
        for (size_t m = 0; m + 1 < n; m += 2)
            if (crossings[m].x != crossings[m + 1].x) span(crossings[m].x, crossings[m + 1].x);
        return;
    }
    int winding = 0;
    double previousEnd = -999.9;
    for (size_t m = 0; m + 1 < n; ++m) {
        winding += crossings[m].downward ? 1 : -1;
        if (winding == 0 || crossings[m].x == crossings[m + 1].x) continue;
        double x0 = crossings[m].x;
        if (x0 == previousEnd) x0 = std::trunc(x0);
        span(x0, crossings[m + 1].x);
        previousEnd = crossings[m + 1].x;
    }
}

// One span into a coverage row at the alpha. Returns the right end of the
// pixels written: a hard span narrower than a pixel in the right half of
// one rounds to the pixel after its end.
double CoverSpan(CImage8& coverage, int row, double x0, double x1, uint8_t alpha, bool antialiasedEnds)
{
    if (antialiasedEnds) {
        coverage.FillHLineAntialiased(x0, x1, row, alpha, 255);
        return x1;
    }
    const int xs = static_cast<int>(std::trunc(x0 + 0.5));
    int n = static_cast<int>(std::trunc(x1 + 0.5)) - xs;
    if (n > 0) --n;
    coverage.FillHLine(xs, xs + n, row, alpha, 255);
    return std::max(x1, static_cast<double>(xs + n));
}

// The scan of the sides over rows first..last; `paint(x, y, opacity)` puts
// one pixel of the target.
template <class TPaint>
bool FillRows(int width, int height, const CPolySides& sides, uint8_t alpha, TShapeFillParam& param, int first,
              int last, bool nonZero, const TProgressProc& progress, TPaint paint)
{
    const int subRows = param.subSampled ? kScanSubRows : 1;
    CImage8 coverage(std::max(1, width), subRows);
    coverage.Fill(0);
    CScanBand bands(sides);
    std::vector<TCrossing> crossings;
    uint32_t stamp = GetTickMs();
    for (int y = first; y <= last; ++y) {
        if (!ReportProgressRows(progress, stamp, y - first, last - first + 1)) return false;
        if (param.everyOtherRow && y % 2 == 1) continue;
        const CPolySides& band = bands.SidesAt(y);
        double lo = 0, hi = 0;
        bool any = false;
        for (int k = 0; k < subRows; ++k) {
            const double sy = param.subSampled ? SubScanlineY(y, k) : y;
            if (!CollectCrossings(band, sy, crossings)) return false;
            if (!param.subSampled && (crossings.empty() || crossings.size() % 2 != 0)) continue;
            ForEachSpan(crossings, nonZero, [&](double x0, double x1) {
                if (!param.subSampled) {
                    x0 = std::max(0.0, x0);
                    x1 = std::min(static_cast<double>(width), x1);
                    if (x1 <= x0 && !param.antialiasedEnds) return;
                }
                const double end = CoverSpan(coverage, k, x0, x1, alpha, param.antialiasedEnds);
                lo = any ? std::min(lo, x0) : x0;
                hi = std::max(hi, end);
                any = true;
                param.dirty.AddPoint(static_cast<int>(std::floor(x0)), y);
                param.dirty.AddPoint(static_cast<int>(std::ceil(x1)), y);
            });
        }
        if (!any) continue;
        const int from = std::max(0, static_cast<int>(lo)), to = std::min(width - 1, static_cast<int>(hi));
        for (int x = from; x <= to; ++x) {
            int sum = 0;
            for (int k = 0; k < subRows; ++k) {
                uint8_t* c = coverage.GetPixelAddress(x, k);
                sum += *c;
                *c = 0;
            }
            const int opacity = sum / subRows;
            if (opacity && y >= 0 && y < height) paint(x, y, static_cast<uint8_t>(opacity));
        }
    }
    return true;
}

// The set-up of the three fills: cull the sides, find the rows, run the scan.
template <class TTiled, class TPaint>
bool FillShape(const TTiled& image, const CShape& shape, uint8_t alpha, TShapeFillParam& param, bool nonZero,
               const TProgressProc& progress, TPaint paint)
{
    const TPointList& points = shape.points;
    if (points.size() < 3) return false;
    double ymin = points[0].y, ymax = points[0].y;
    for (const auto& p : points) {
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    if (!(ymin < image.height) || !(ymax >= 0)) return false;  // also coordinates that are no number
    CPolySides sides;
    for (size_t i = 0; i < points.size(); ++i) {
        const auto& a = points[i];
        const auto& b = points[(i + 1) % points.size()];
        if ((a.y < 0 && b.y < 0) || (a.y > image.height && b.y > image.height)) continue;
        sides.AddSide(a, b);
    }
    sides.Prepare();
    const int first = std::max(0, static_cast<int>(std::trunc(ymin)));
    const int last = std::min(image.height - 1, static_cast<int>(std::trunc(ymax)));
    return FillRows(image.width, image.height, sides, alpha, param, first - 1, last + 1, nonZero, progress, paint);
}

}  // namespace

bool FillShapePolygon32(CImageTile32& image, const CShape& shape, TBpp32 colour, uint8_t alpha, TShapeFillParam& param,
                        const TProgressProc& progress)
{
    return FillShape(image, shape, alpha, param, false, progress,
                     [&](int x, int y, uint8_t opacity) { image.BlendPixel(x, y, colour, opacity); });
}

bool FillShapePolygon32NonZero(CImageTile32& image, const CShape& shape, TBpp32 colour, uint8_t alpha,
                               TShapeFillParam& param, const TProgressProc& progress)
{
    return FillShape(image, shape, alpha, param, true, progress,
                     [&](int x, int y, uint8_t opacity) { image.BlendPixel(x, y, colour, opacity); });
}

bool FillShapePolygon1(CImageTile1& image, const CShape& shape, uint8_t bit, uint8_t alpha, TShapeFillParam& param,
                       const TProgressProc& progress)
{
    return FillShape(image, shape, alpha, param, false, progress,
                     [&](int x, int y, uint8_t opacity) { image.SetPixel1(x, y, bit, opacity); });
}

}  // namespace vorn
