/*
 * Blurs tiled images by averaging samples along a short line through each pixel. Both blurs share
 * the cell walk in BlurAlongLines and differ in the line they hand it: the motion blur gives the
 * same one everywhere, the radial blur works one out per pixel. LineMean takes the samples from
 * the source and the walk writes the results to a separate destination, which is why the in-place
 * forms copy the image first.
 */
#include "filters/line_blurs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/tile_range.h"

namespace vorn {

namespace {

constexpr double kHalfStep = 65536.0 / 2;  // 16.16, two samples per pixel

// One pixel's line: the 16.16 step and the half-count N.
struct TBlurLine {
    int64_t dx = 0;
    int64_t dy = 0;
    int32_t half = 0;
};

// A sample inside the source on a present tile; false (and 0) otherwise.
template <class TTiled>
bool ReadSample(const TTiled& source, int32_t x, int32_t y, typename TTiled::TStored& value)
{
    value = 0;
    // The cast turns a negative coordinate into a huge one, so one comparison per axis rejects
    // both sides.
    if (static_cast<uint32_t>(x) >= static_cast<uint32_t>(source.width) ||
        static_cast<uint32_t>(y) >= static_cast<uint32_t>(source.height))
        return false;
    // Tiles are 128 pixels wide: x = 300 is pixel 44 of tile 2.
    const auto* tile = source.PeekTile(x >> 7, y >> 7);
    if (!tile) return false;
    value = TTileDepth<typename TTiled::TTile>::Read(*tile, x & 127, y & 127);
    return true;
}

// The mean of the line's counted samples; 0 when none counted or all were
// transparent.
TBpp32 LineMean(const CImageTile32& source, int32_t x, int32_t y, const TBlurLine& line)
{
    // Alpha is divided by all counted samples, colour by the alpha sum. One opaque sample with red
    // 200 and one transparent sample give alpha 127 and red 200, so transparent pixels thin the
    // result without darkening it.
    int64_t count = 0, sa = 0, sr = 0, sg = 0, sb = 0;
    TBpp32 p = 0;
    for (int32_t n = -line.half; n <= line.half; ++n) {
        // The shift rounds down for negative offsets too: with a step of half a pixel, n = -1
        // reads x - 1 while n = 1 reads x itself.
        const int32_t sx = x + static_cast<int32_t>((line.dx * n) >> 16);
        const int32_t sy = y + static_cast<int32_t>((line.dy * n) >> 16);
        if (!ReadSample(source, sx, sy, p)) continue;
        ++count;
        const uint32_t a = AlphaOf(p);
        if (a == 0) continue;
        sa += a;
        sr += a * RedOf(p);
        sg += a * GreenOf(p);
        sb += a * BlueOf(p);
    }
    if (count == 0 || sa == 0) return 0;
    return MakeArgb(static_cast<uint32_t>(sa / count), static_cast<uint32_t>(sr / sa), static_cast<uint32_t>(sg / sa),
                    static_cast<uint32_t>(sb / sa));
}

// The 8-bit mean has no alpha to weigh by, so zeros on present tiles pull it down while samples on
// absent tiles are left out.
uint8_t LineMean(const CImageTile8& source, int32_t x, int32_t y, const TBlurLine& line)
{
    int32_t count = 0, sum = 0;
    uint8_t v = 0;
    for (int32_t n = -line.half; n <= line.half; ++n) {
        const int32_t sx = x + static_cast<int32_t>((line.dx * n) >> 16);
        const int32_t sy = y + static_cast<int32_t>((line.dy * n) >> 16);
        if (!ReadSample(source, sx, sy, v)) continue;
        ++count;
        sum += v;
    }
    return count ? static_cast<uint8_t>(sum / count) : 0;
}

void PutTilePixel(CImage32& tile, int32_t x, int32_t y, TBpp32 v)
{
    tile.pixels[y * kTileSide + x] = v;
}
void PutTilePixel(CImage8& tile, int32_t x, int32_t y, uint8_t v)
{
    tile.pixels[y * kTileSide + x] = v;
}

// Tiles of reach around a cell that must hold a present source tile for
// the cell to be blurred: one, and one more per 128 half-steps.
int32_t ReachOf(double halfCount)
{
    return 1 + static_cast<int32_t>(halfCount / 128);
}

// The cell walk shared by both blurs; `lineAt(x, y)` gives a pixel's line.
template <class TTiled, class TLineAt>
bool BlurAlongLines(const TFilterArea& area, const TTiled& source, TTiled& destination, int32_t reach, TLineAt lineAt)
{
    using TPixel = typename TTiled::TStored;
    VORN_ASSERT(source.width == destination.width && source.height == destination.height);
    int firstColumn = 0, firstRow = 0, columns = 0, rows = 0;
    RectToTileRange(area.rect, firstColumn, firstRow, columns, rows);
    // Multiplied as doubles, so a very large range cannot overflow an int.
    const double cells = static_cast<double>(columns) * rows;
    int64_t counted = 0;
    std::vector<TPixel> cell(kTileSide * kTileSide);
    for (int32_t row = firstRow; row < firstRow + rows; ++row) {
        for (int32_t column = firstColumn; column < firstColumn + columns; ++column) {
            // Counted before the skips, so the percentage follows the place in the walk even when
            // many cells are passed over.
            ++counted;
            // A target reaching past the image (a selection's bounds on a
            // moved layer) names cells off the tile grid on any side.
            const int32_t x0 = column * kTileSide, y0 = row * kTileSide;
            // The last cells are cut at the image's edge: with a width of 300, column 2 starts at
            // 256 and is 44 pixels wide.
            const int32_t w = std::min(kTileSide, source.width - x0), h = std::min(kTileSide, source.height - y0);
            if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0) continue;
            if (source.CountTilesNear(column, row, reach) == 0) continue;
            // Asked before the cell is computed, so a cancel leaves the earlier cells written and
            // this one untouched.
            if (!ReportProgressPercent(area.progress, counted / cells * 100.0)) return false;
            // The cell is gathered in a buffer first, because whether the destination needs a tile
            // is known only once all its pixels are.
            bool any = false;
            for (int32_t y = 0; y < h; ++y) {
                for (int32_t x = 0; x < w; ++x) {
                    const TPixel blurred = LineMean(source, x0 + x, y0 + y, lineAt(x0 + x, y0 + y));
                    TPixel& out = cell[y * kTileSide + x];
                    // The unblurred part of the mix comes from the source, so the destination's
                    // earlier content has no influence on the result.
                    out = area.mask
                              ? MixByAmount(blurred, source.GetPixel(x0 + x, y0 + y), MaskAmount(area, x0 + x, y0 + y))
                              : blurred;
                    any |= out != 0;
                }
            }
            auto* tile = destination.PeekTile(column, row);
            // A cell of zeros needs no new tile, but a tile that exists is written even with
            // zeros, or its old pixels would stay.
            if (!tile && !any) continue;
            if (!tile && !(tile = destination.GetTile(column, row))) return false;
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) PutTilePixel(*tile, x, y, cell[y * kTileSide + x]);
        }
    }
    return true;
}

// A length or strength that is no number or negative counts as 0, and
// none reaches farther than across the image.
double HeldLength(double length, const NRECT& limit)
{
    // Written as a negated comparison because NaN fails every comparison and so ends up here as
    // well. An infinite length passes and is cut to width plus height below.
    if (!(length > 0)) return 0.0;
    return std::min(length, static_cast<double>(limit.width) + limit.height);
}

template <class TTiled>
bool MotionBlurInto(const TFilterArea& area, const TTiled& source, TTiled& destination, const TMotionBlurParam& param)
{
    const double angle = std::isfinite(param.angle) ? param.angle : 0.0;
    TBlurLine line;
    // A length of 3.3 gives N = 6: thirteen samples reaching 3 pixels to each side. The length is
    // limited before the conversion, so it does not leave the range of an int on an image of
    // ordinary size.
    line.half = static_cast<int32_t>(2 * HeldLength(param.length, NRECT(0, 0, source.width, source.height)));
    // At angle 0 the step is (32768, 0), half a pixel to the right.
    line.dx = static_cast<int64_t>(std::cos(angle) * kHalfStep);
    line.dy = static_cast<int64_t>(std::sin(angle) * kHalfStep);
    return BlurAlongLines(area, source, destination, ReachOf(line.half), [&](int32_t, int32_t) { return line; });
}

template <class TTiled>
bool RadialBlurInto(const TFilterArea& area, const TTiled& source, TTiled& destination, const TRadialBlurParam& param)
{
    const double held = HeldLength(param.strength, NRECT(0, 0, source.width, source.height));
    const double diagonal = std::hypot(source.width, source.height);
    // N is at most twice `held`, and two half-steps make a pixel, so the line reaches `held`
    // pixels at most. A strength of 300 gives a reach of 3 tiles or 384 pixels, which covers it.
    return BlurAlongLines(area, source, destination, ReachOf(held), [&](int32_t x, int32_t y) {
        const double vx = static_cast<double>(x) - param.centreX, vy = static_cast<double>(y) - param.centreY;
        const double d = std::hypot(vx, vy);
        TBlurLine line;
        // The centre has no direction. The default line has N = 0 and reads only the pixel itself,
        // and the division by d below is avoided.
        if (d == 0) return line;
        const double f = std::min(1.0, d / diagonal);
        // With a strength of 20 and a diagonal of 1000, a pixel 500 from the centre gets N = 20,
        // which is 10 pixels on each side.
        line.half = static_cast<int32_t>(held * 2 * f);
        line.dx = static_cast<int64_t>(vx / d * kHalfStep);
        line.dy = static_cast<int64_t>(vy / d * kHalfStep);
        return line;
    });
}

// The in-place form: a copy of the image is the source.
template <class TTiled, class TBlur>
bool BlurInPlace(TTiled& image, TBlur blur)
{
    // Without the copy, later pixels would average ones already blurred. If copying fails, the
    // blur is not started and the image keeps its content.
    TTiled copy;
    return copy.CopyFrom(image) && blur(copy);
}

}  // namespace

bool MotionBlurInto32(const TFilterArea& area, const CImageTile32& source, CImageTile32& destination,
                      const TMotionBlurParam& param)
{
    return MotionBlurInto(area, source, destination, param);
}

bool MotionBlur32(const TFilterArea& area, CImageTile32& image, const TMotionBlurParam& param)
{
    return BlurInPlace(image, [&](const CImageTile32& copy) { return MotionBlurInto(area, copy, image, param); });
}

bool MotionBlur8(const TFilterArea& area, CImageTile8& image, const TMotionBlurParam& param)
{
    return BlurInPlace(image, [&](const CImageTile8& copy) { return MotionBlurInto(area, copy, image, param); });
}

bool RadialBlurInto32(const TFilterArea& area, const CImageTile32& source, CImageTile32& destination,
                      const TRadialBlurParam& param)
{
    return RadialBlurInto(area, source, destination, param);
}

bool RadialBlur32(const TFilterArea& area, CImageTile32& image, const TRadialBlurParam& param)
{
    return BlurInPlace(image, [&](const CImageTile32& copy) { return RadialBlurInto(area, copy, image, param); });
}

bool RadialBlur8(const TFilterArea& area, CImageTile8& image, const TRadialBlurParam& param)
{
    return BlurInPlace(image, [&](const CImageTile8& copy) { return RadialBlurInto(area, copy, image, param); });
}

}  // namespace vorn
