/*
 * Draws a turned image by working backwards: for each destination pixel it finds the source point,
 * so the result has no holes between pixels. Each row's start is computed exactly, and the pixels
 * along it follow by adding fixed-point steps. DrawImageRotated passes the whole destination to
 * DrawImageRotatedRect, which does the work.
 */
#include "shell/rotated_image_draw.h"

#include <cmath>

#include "foundation/image_tile.h"
#include "foundation/normalize_clip_rect.h"
#include "foundation/units.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

constexpr int kOpaque = 255;

}  // namespace

bool DrawImageRotatedRect(CImage32& dst, const CImage32& src, double angle, double step, bool highQuality,
                          const TDrawScale& scale, int x, int y, int w, int h, int cx, int cy,
                          const TProgressProc& progress)
{
    // Changes x, y, w and h in place, so the loops below stay inside the destination.
    if (!NormalizeClipRect(dst.width, dst.height, x, y, w, h)) return false;
    const double c = std::cos(angle), s = std::sin(angle);
    const int32_t stepX = static_cast<int32_t>(step * scale.x * c * kFixedOne);
    // Uses scale.x, not scale.y: moving along a row changes only the horizontal offset, whose
    // turned vertical part is the sine term.
    const int32_t stepY = static_cast<int32_t>(step * scale.x * s * kFixedOne);
    uint32_t stamp = GetTickMs();
    for (int row = 0; row < h; ++row) {
        const int py = y + row;
        // Only the row start is worked out in floating point.
        const double vx = (x - dst.width / 2) * scale.x, vy = (py - dst.height / 2) * scale.y;
        // The half aims at the middle of a source pixel: at angle 0 with vx = -2 and cx = 10 the
        // value is 8.5, and the shift by 16 below gives pixel 8.
        int32_t sx = static_cast<int32_t>((vx * c - vy * s + cx + 0.5) * kFixedOne);
        int32_t sy = static_cast<int32_t>((vx * s + vy * c + cy + 0.5) * kFixedOne);
        for (int px = x; px < x + w; ++px, sx += stepX, sy += stepY) {
            TBpp32 colour = 0;
            if (highQuality) SampleBilinear32Alpha(src, sx, sy, colour);
            else colour = src.GetPixel(sx >> 16, sy >> 16);
            if (colour) dst.PaintPixel(px, py, colour, kOpaque);
        }
        ReportProgressRows(progress, stamp, row, h);
    }
    return true;
}

bool DrawImageRotated(CImage32& dst, const CImage32& src, double angle, double step, bool highQuality,
                      const TDrawScale& scale, int cx, int cy, const TProgressProc& progress)
{
    return DrawImageRotatedRect(dst, src, angle, step, highQuality, scale, 0, 0, dst.width, dst.height, cx, cy,
                                progress);
}

}  // namespace vorn
