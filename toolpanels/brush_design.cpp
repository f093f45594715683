/*
 * Does the arithmetic behind the brush design dialog: it turns a point of the pressure box into an
 * exponent, draws that exponent's curve, and turns typed text into brush values. The typed-value
 * functions parse before they write, so rejected text changes nothing. Sizes pass through
 * ClampBrushSize and go into both size and R, which leaves the two equal after an edit.
 */
#include "toolpanels/brush_design.h"

#include <algorithm>
#include <cmath>

#include "foundation/image_view.h"
#include "foundation/number_text.h"
#include "foundation/text_convert.h"
#include "toolpanels/brush_set_file.h"
#include "vector/text_render.h"

namespace vorn {

namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kBlue = 0xFF0000FFu;
constexpr double kLeastControl = 0.01;
constexpr int32_t kCurveStep = 4;

int32_t Round(double v) { return static_cast<int32_t>(v + 0.5); }

}  // namespace

// With a width of 64, x = 16 gives 0.5, x = 32 gives 1.0 and x = 48 gives 1 + 3 * 16 / 32 = 2.5.
double PressureControlFromX(int32_t x, int32_t width)
{
    const double half = width / 2.0;
    if (x < half) {
        const double c = x / half;
        return c > 0 ? c : kLeastControl;
    }
    return 1.0 + 3.0 * (x - half) / half;
}

void DrawPressureBox(CImage32& box, double control)
{
    const int32_t w = box.width, h = box.height;
    box.Fill(kWhite);
    DrawRectOutline32(box, 0, 0, w, h, kBlack, 128);
    DrawLine32(box, w / 2, 0, w / 2, h, kBlue, 64);
    DrawLine32(box, 0, h / 2, w, h / 2, kBlue, 64);
    // Output = input^control, both axes 0..w: a curve above the diagonal for
    // exponents below 1 (light pressure already gives much), below it above 1.
    double previous = w;
    // Each segment ends at i + kCurveStep, so the last one runs past the right edge. For w = 64
    // and exponent 2, the segment from x = 28 ends at (32, 48).
    for (int32_t i = 0; i <= w; i += kCurveStep) {
        const double y = w - w * std::pow(static_cast<double>(i + kCurveStep) / w, control);
        DrawAntialiasedLine(box, Round(i), Round(previous), Round(i + kCurveStep), Round(y), kBlack, 255);
        previous = y;
    }
    CTextRender text;
    NRECT rect;
    text.DrawText(TTextTarget{&box, nullptr}, DoubleToStringFixed(control, 2).c_str(), 3, 3, rect, true);
}

int32_t MinimumPercent(double minR) { return static_cast<int32_t>(std::lround(minR * 100)); }

bool ApplyTypedSize(const std::string& text, CBrushInfo& brush)
{
    double v = 0;
    if (!ParseDecimal(text, v)) return false;
    brush.size = brush.R = ClampBrushSize(v);
    return true;
}

bool StepTypedSize(const std::string& text, int32_t direction, CBrushInfo& brush, std::string& shown)
{
    double v = 0;
    if (!ParseDecimal(text, v)) return false;
    brush.size = brush.R = ClampBrushSize(v + 0.5 * direction);
    // The text comes from the clamped size: 499.8 stepped up makes 500.3, is stored as 500 and
    // shows as 500.0.
    shown = DoubleToStringFixed(brush.size, 1);
    return true;
}

bool ApplyTypedMinimum(const std::string& text, CBrushInfo& brush)
{
    double v = 0;
    if (!ParseDecimal(text, v)) return false;
    // Percent to fraction: 35 becomes 0.35, and 150 ends at 1.
    brush.minR = std::clamp(v * 0.01, 0.0, 1.0);
    return true;
}

}  // namespace vorn
