/*
 * Paints a sample of a gradient entry in three layers: an opaque background, the gradient blended
 * over it pixel by pixel, and the frame last, so that the ramp cannot cover it.
 */
#include "brush/gradient_preview.h"

#include "foundation/blit_desc.h"
#include "foundation/image_view.h"

namespace vorn {

namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kLightGrey = 0xFFC0C0C0u;
constexpr double kNearInset = 5.0;

}  // namespace

int GradientPreviewMargin(uint8_t wrap) { return wrap == TFillerGradient::kClamp ? 5 : 15; }

void DrawGradientPreview(CImage32& image, const TFillerGradient& gradient)
{
    // Tested before anything is painted, so an unsupported shape leaves the image untouched.
    if (gradient.shape > TFillerGradient::kCircle2) return;
    const int w = image.width, h = image.height;
    if (gradient.source == TFillerGradient::kFore) image.FillChecker(kWhite, kLightGrey, kCheckerPeriod);
    else image.BlendFill(kWhite, 255);

    const int m = GradientPreviewMargin(gradient.wrap);
    CFiller filler;
    filler.baseColor = 0;  // only the entry shows over the background
    // In a 100 x 40 image a clamped ramp ends at (95, 35), a repeating one at (85, 25).
    filler.AddGradient(kNearInset, kNearInset, gradient.c0, w - m, h - m, gradient.c1, gradient.shape, gradient.wrap,
                       gradient.source);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) image.PaintPixel(x, y, filler.GetColor(x, y), 255);
    }
    DrawRectOutline32(image, 0, 0, w, h, kBlack, 128);
}

}  // namespace vorn
