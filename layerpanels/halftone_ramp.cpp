/*
 * Paints a plain gradient first and then reads each pixel back as its ink level, so the screening
 * pass needs no ramp arithmetic of its own.
 */
#include "layerpanels/halftone_ramp.h"

#include <algorithm>

#include "brush/fill_style.h"
#include "document/manga_layer.h"
#include "foundation/image1.h"
#include "foundation/image32.h"

namespace vorn {

void DrawHalftoneRamp(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, const CMangaLayer& layer)
{
    CFiller ramp;
    ramp.AddGradient(x, y, 0xFFFFFFFF, x + w, h, 0xFF000000, TFillerGradient::kLinear, TFillerGradient::kClamp,
                     TFillerGradient::kTwoColours);
    if (!ramp.FillRect(image, x, y, w, h)) return;
    const CHalftoneData& screen = layer.halftone;
    if (layer.prop.halftoneType == kHalftoneNone || !screen.HasPatterns()) return;
    // The loop is cut to the image, and starting at 0 or above also keeps the pattern remainders
    // below from going negative.
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, image.width), y1 = std::min(y + h, image.height);
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            // The ramp is grey, so blue alone gives the level: blue 55 is ink 200 and picks
            // pattern 200.
            const int ink = 255 - (image.GetPixel(px, py) & 0xFF);
            const CImage1& pattern = screen.tilePatterns[ink];
            if (pattern.width < 1 || pattern.height < 1) continue;
            // The pattern repeats from the image's corner, not from (x, y).
            const bool set = pattern.GetPixel(px % pattern.width, py % pattern.height) != 0;
            image.SetPixel(px, py, set ? 0xFF000000u : 0xFFFFFFFFu);
        }
    }
}

}  // namespace vorn
