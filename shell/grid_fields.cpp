/*
 * Converts between the grid settings and the texts of their dialog. GridFieldsFrom fills both
 * pages, whichever unit is in use, while ApplyGridFields reads back just the page shown, so bad
 * text on the other page does no harm.
 */
#include "shell/grid_fields.h"

#include <algorithm>

#include "foundation/number_text.h"
#include "foundation/text_convert.h"
#include "view/manga_system.h"

namespace vorn {

namespace {

constexpr int32_t kMinEmphasis = 2, kMaxEmphasis = 256;
constexpr int kCmDecimals = 2;

}  // namespace

TGridFields GridFieldsFrom(const TGridSettings& grid)
{
    TGridFields f;
    f.page = grid.unit == kGridCentimetres ? kGridCentimetres : kGridPixels;
    f.pixelWidth = IntToString(grid.pixelX);
    f.pixelHeight = IntToString(grid.pixelY);
    f.cmWidth = DoubleToStringFixed(grid.cmX, kCmDecimals);
    f.cmHeight = DoubleToStringFixed(grid.cmY, kCmDecimals);
    f.emphasis = grid.emphasisInterval;
    return f;
}

bool ApplyGridFields(const TGridFields& fields, TGridSettings& grid)
{
    if (fields.page == kGridCentimetres) {
        double w = 0, h = 0;
        // Both texts are parsed into locals before the grid is touched, so a bad height cannot
        // leave a new width behind.
        if (!ParseDecimal(fields.cmWidth, w) || !ParseDecimal(fields.cmHeight, h)) return false;
        grid.SetCmSize(w, h);
    } else {
        int32_t w = 0, h = 0;
        if (!ParseWholeNumber(fields.pixelWidth, w) || !ParseWholeNumber(fields.pixelHeight, h)) return false;
        grid.SetPixelSize(w, h);
    }
    // An interval of 1 becomes 2, and 300 becomes 256.
    grid.emphasisInterval = std::clamp(fields.emphasis, kMinEmphasis, kMaxEmphasis);
    return true;
}

}  // namespace vorn
