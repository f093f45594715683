/*
 * Paints the new-canvas dialog's two pictures into images the caller supplies, at whatever size
 * those have. Swatch and page share one background painter, so the same setting looks alike in
 * both. The page preview is built in layers, each over the last: ground, fitted page, then the
 * optional grid.
 */
#include "shell/new_canvas_preview.h"

#include <cmath>

#include "commands/canvas_commands.h"
#include "foundation/image32.h"
#include "foundation/image_view.h"
#include "foundation/numeric.h"
#include "foundation/rect.h"

namespace vorn {

namespace {

constexpr TBpp32 kCheckerLight = 0xFFFFFFFF, kCheckerDark = 0xFFE0E0E0;
constexpr TBpp32 kFrameColour = 0xFF000000;
constexpr int kFrameOpacity = 128;
constexpr TBpp32 kGroundColour = 0xFF707070;
constexpr TBpp32 kGridColour = 0xFF0000FF;
constexpr int kGridOpacity = 64;

void FillBackground(CImage32& image, int x, int y, int w, int h, const TCanvasBackground& background)
{
    if (background.coloured)
        image.FillRect(x, y, w, h, background.colour);
    else
        image.FillCheckerRect(x, y, w, h, kCheckerLight, kCheckerDark, kCheckerPeriod, 0, 0);
}

}  // namespace

void DrawBackgroundSwatch(CImage32& swatch, const TCanvasBackground& background)
{
    FillBackground(swatch, 0, 0, swatch.width, swatch.height, background);
    DrawRectOutline32(swatch, 0, 0, swatch.width, swatch.height, kFrameColour, kFrameOpacity);
}

void DrawPagePreview(CImage32& preview, int canvasWidth, int canvasHeight, int gridDpi,
                     const TCanvasBackground& background)
{
    preview.Fill(kGroundColour);
    NRECT page;
    FitAspect(preview.width, preview.height, canvasWidth, canvasHeight, page);
    // Each half is truncated by itself: a preview 150 wide with a page 75 wide gives 75 - 37 = 38.
    const int left = preview.width / 2 - page.width / 2;
    const int top = preview.height / 2 - page.height / 2;
    FillBackground(preview, left, top, page.width, page.height, background);
    // Must come before the centimetre conversions below, which work with this resolution.
    if (!IsValidResolution(gridDpi)) return;
    // Preview pixels per canvas pixel, taken from the width and used on both axes because the fit
    // keeps the aspect. A 2000-pixel canvas shown 100 wide gives 0.05; a zero width gives 1.0
    // instead of dividing by zero.
    const double scale = canvasWidth ? static_cast<double>(page.width) / canvasWidth : 1.0;
    const double step = CmToPixel(1, gridDpi) * scale;
    const int columns = static_cast<int>(PixelToCm(canvasWidth, gridDpi));
    const int rows = static_cast<int>(PixelToCm(canvasHeight, gridDpi));
    for (int i = 0; i <= columns; ++i) {
        preview.PaintVLine(static_cast<int>(step * i + left), top, top + page.height - 1, kGridColour,
                           kGridOpacity);
    }
    for (int i = 0; i <= rows; ++i) {
        preview.PaintHLine(left, left + page.width - 1, static_cast<int>(step * i + top), kGridColour,
                           kGridOpacity);
    }
}

}  // namespace vorn
