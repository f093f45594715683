/*
 * Paints the list of recorded strokes as rows of fixed height. DrawStrokeRows walks the rows from
 * the top, skips those outside the image and layers graph, needles, label and frame on each. Both
 * drawing helpers pick their points through PointAt, so a column of the graph and a needle at the
 * same x show the same point.
 */
#include "shell/stroke_rows.h"

#include <cmath>
#include <string>

#include "foundation/image_view.h"
#include "foundation/numeric.h"
#include "vector/text_render.h"

namespace vorn {

namespace {

constexpr TBpp32 kBackground = 0xFF808080, kRowColour = 0xFFFFFFFF, kInk = 0xFF000000;
constexpr int kGraphOpacity = 64, kFrameOpacity = 128, kNeedleOpacity = 255;
constexpr int kNeedleSpacing = 16;
constexpr int kNeedleCentre = kStrokeRowHeight / 2;
constexpr double kNeedleUnit = 32;  // half the length of an upturned pen's needle
constexpr int kLabelInset = 3;

// The point of a stroke of `count` points shown at column x of `width`.
size_t PointAt(int x, int width, size_t count)
{
    // With x below width the index stays inside the list. A count of 0 would wrap count - 1 round
    // to a huge value, so empty strokes must not get here.
    return static_cast<size_t>(static_cast<double>(x) / width * static_cast<double>(count - 1));
}

void DrawPressureGraph(CImage32& image, const CStrokeAnalyzer::TPointList& points, int32_t top)
{
    const int32_t bottom = top + kStrokeRowHeight - 1;
    for (int x = 0; x < image.width; ++x) {
        const double pressure = points[PointAt(x, image.width, points.size())].pressure;
        // Pressure 0.5 rises 24 pixels, from top + 24 to top + 47; pressure 1 fills the row's 48.
        const int32_t rise = static_cast<int32_t>(pressure * kStrokeRowHeight);
        if (rise > 0) image.PaintVLine(x, bottom - rise + 1, bottom, kInk, kGraphOpacity);
    }
}

// The needle's length follows the altitude (longest for the upturned pen)
// and its turn the last orientation value, clockwise from straight up.
void DrawNeedles(CImage32& image, const CStrokeAnalyzer::TPointList& points, int32_t top)
{
    const int32_t cy = top + kNeedleCentre;
    for (int x = 0; x < image.width; x += kNeedleSpacing) {
        const TStrokePoint& p = points[PointAt(x, image.width, points.size())];
        if (p.altitude == 0 && p.orientationB == 0) continue;
        const double length = (1 - p.altitude) * kNeedleUnit;
        // Image y grows downwards, so the quarter turn taken off makes 0 point up; 0.25 gives
        // angle 0, to the right.
        const double angle = p.orientationB * 2 * kPi - kPi / 2;
        CImageView::DrawAntialiasedLine(image, x, cy, kNeedleOpacity, static_cast<int32_t>(x + length * std::cos(angle)),
                                        static_cast<int32_t>(cy + length * std::sin(angle)), 0, kInk);
    }
}

}  // namespace

void DrawStrokeRows(CImage32& image, const CStrokeAnalyzer& analyzer, int32_t scroll)
{
    image.Fill(kBackground);
    const size_t n = analyzer.GetStrokeCount();
    for (size_t r = 0; r < n; ++r) {
        // The newest stroke has the highest index: of 3 strokes, row 0 shows stroke 2.
        const size_t k = n - 1 - r;
        const CStrokeAnalyzer::TPointList& points = analyzer.GetStroke(k);
        const int32_t top = static_cast<int32_t>(r) * kStrokeRowHeight - scroll;
        if (!image.ClipRect(0, top, image.width, kStrokeRowHeight)) continue;
        // Rows are painted downwards, so this fill covers what the needles of the row above left
        // here, while this row's own needles may still cross upwards.
        image.FillRect(0, top, image.width, kStrokeRowHeight, kRowColour);
        if (!points.empty()) {
            DrawPressureGraph(image, points, top);
            DrawNeedles(image, points, top);
        }
        const std::string label = std::to_string(k) + " : 頂点数 " + std::to_string(points.size());
        CTextRender text;
        NRECT box;
        text.DrawText(TTextTarget{&image, nullptr}, label.c_str(), kLabelInset, top + kLabelInset, box, true);
        DrawRectOutline32(image, 0, top, image.width, kStrokeRowHeight, kInk, kFrameOpacity);
    }
}

}  // namespace vorn
