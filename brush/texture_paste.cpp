/*
 * Repeats a texture over part of a 32, 8 or 1 bit image. The paste functions share one walk,
 * RunPaste, which clips the rectangle, finds each pixel's mask coverage and texture colour, and
 * hands both to a small writer holding the blend rule of the depth. A hue shift is worked either
 * beforehand in a private copy of the texture or pixel by pixel during the walk. The source
 * texture itself is never changed.
 */
#include "brush/texture_paste.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "brush/bilinear_wrap.h"
#include "foundation/colour_model.h"
#include "foundation/numeric.h"
#include "foundation/units.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

constexpr double kFullTurn = 360.0;

int64_t PixelCount(const CImageTile32& texture)
{
    // The cast comes before the product, so that large sides multiply in 64 bits.
    return static_cast<int64_t>(std::max(texture.width, 1)) * std::max(texture.height, 1);
}

TBpp32 ShiftHue(TBpp32 colour, double hue)
{
    double h, l, s;
    RgbToHls(colour, h, l, s);
    if (h < 0) return colour;  // a grey has no hue
    uint8_t bgr[4];
    // All four bytes are loaded first, so whatever HlsToRgb does not write keeps its old value.
    std::memcpy(bgr, &colour, sizeof colour);
    // The inner fmod can be negative, so a turn is added and the remainder taken again: hue 30
    // shifted by -50 gives -20, then 340.
    HlsToRgb(std::fmod(std::fmod(h + hue, kFullTurn) + kFullTurn, kFullTurn), l, s, bgr);
    std::memcpy(&colour, bgr, sizeof colour);
    return colour;
}

int32_t Wrap(int64_t v, int32_t size)
{
    // The remainder takes the sign of v, so a negative one is lifted by the size: -1 with size 8
    // gives 7.
    const int64_t q = v % size;
    return static_cast<int32_t>(q < 0 ? q + size : q);
}

// Walks the texture positions of the rectangle's pixels and hands each
// covered pixel, its coverage and its texture colour to the depth's writer.
template <class TTiled, class TWrite>
void RunPaste(TTiled& target, const NRECT& rect, const CImageTile8* mask, const CImageTile32& source,
              const TTexturePasteParam& param, TWrite write)
{
    CImageTile32 shifted;
    // If the copy finds no memory, the source is used and huePerPixel becomes true, so the shift
    // is still worked, only more often.
    const bool useCopy = MakeHueShiftedTexture(shifted, source, param);
    const CImageTile32& texture = useCopy ? shifted : source;
    const bool huePerPixel = param.hue != 0 && !useCopy;
    const int32_t tw = std::max(texture.width, 1), th = std::max(texture.height, 1);
    // The cast cuts toward zero: an offset of 5 at scale 0.5 gives 2, and -5 gives -2.
    const int64_t ox = static_cast<int64_t>(param.offsetX * param.scale);
    const int64_t oy = static_cast<int64_t>(param.offsetY * param.scale);
    const int32_t zoom = std::max(param.zoom, 1);
    NRECT r;
    r.Intersect(rect, NRECT(0, 0, target.width, target.height));
    const bool turned = param.angle != 0;
    // Steps in 16.16 per column and per row.
    int64_t colX = 0, colY = 0, rowX = 0, rowY = 0;
    // The division rounds down: zoom 3 gives 21845, so x = 3 still reads step 65535 >> 16 = 0 and
    // x = 4 is the first to read 1.
    const int64_t f = 65536 / zoom;
    if (turned) {
        // (cx, cy) is the texture step of one column; turned by a quarter it becomes the step of
        // one row, about (-cy, cx).
        const double cx = std::cos(-param.angle) / zoom, cy = std::sin(-param.angle) / zoom;
        const double quarter = kPi / 2;
        colX = static_cast<int64_t>(kFixedOne * cx);
        colY = static_cast<int64_t>(kFixedOne * cy);
        rowX = static_cast<int64_t>(kFixedOne * (cx * std::cos(quarter) - cy * std::sin(quarter)));
        rowY = static_cast<int64_t>(kFixedOne * (cx * std::sin(quarter) + cy * std::cos(quarter)));
    }
    uint32_t stamp = GetTickMs();
    for (int32_t row = 0; row < r.height; ++row) {
        const int32_t y = r.y + row;
        // The start counts from the target's origin, not the rectangle's, so neighbouring pastes
        // with the same settings line up and clipped columns do not move the pattern.
        int64_t tx = ox * 65536 + r.x * colX + y * rowX;
        int64_t ty = oy * 65536 + r.x * colY + y * rowY;
        // The unturned pattern's column moves by at most one per pixel
        // (f <= 65536): it is stepped, not divided, along the row.
        const int32_t straightRow = Wrap(((f * y) >> 16) + oy, th);
        int64_t step = (f * r.x) >> 16;
        int32_t straightColumn = Wrap(step + ox, tw);
        for (int32_t x = r.x; x < r.x + r.width; ++x, tx += colX, ty += colY) {
            // With zoom 2, f is 32768 and x = 0, 1, 2, 3 give 0, 0, 1, 1, so the column moves on
            // at every second pixel. `step` runs on unwrapped while straightColumn returns to 0 at
            // the texture's edge.
            if (!turned && x > r.x && ((f * x) >> 16) != step) {
                ++step;
                if (++straightColumn == tw) straightColumn = 0;
            }
            const int c = mask ? mask->GetPixel(x + param.maskOffsetX, y + param.maskOffsetY) : 255;
            // Uncovered pixels skip the sampling, but tx and ty still advance in the loop head.
            if (!c) continue;
            TBpp32 colour;
            if (!turned) {
                colour = texture.GetPixel(straightColumn, straightRow);
            } else if (param.bilinear) {
                colour = SampleBilinearWrapTile32(texture, tx, ty);
            } else {
                // The shift rounds down, so a position just left of 0 falls in texture pixel -1,
                // which Wrap turns into the last column.
                colour = texture.GetPixel(Wrap(tx >> 16, tw), Wrap(ty >> 16, th));
            }
            if (huePerPixel) colour = ShiftHue(colour, param.hue);
            write(x, y, c, colour);
        }
        ReportProgressRows(param.progress, stamp, row, r.height);
    }
}

int ByDensity(int c, const TTexturePasteParam& param)
{
    // The added 1 lets full coverage reach the density exactly: 256 * 128 >> 8 is 128, while
    // coverage 100 gives 101 * 128 >> 8 = 50.
    return param.density < 255 ? ((c + 1) * param.density) >> 8 : c;
}

// The coverage of 8-bit and 1-bit ink: weakened by the colour's alpha and
// the density.
int InkCoverage(int c, TBpp32 colour, const TTexturePasteParam& param)
{
    // Alpha and density weaken one after the other: coverage 255 with both at 128 becomes 128,
    // then 129 * 128 >> 8 = 64.
    const int a = static_cast<int>(AlphaOf(colour));
    if (a < 255) c = ((c + 1) * a) >> 8;
    return ByDensity(c, param);
}

uint8_t InkOf(TBpp32 colour) { return static_cast<uint8_t>(255 - RgbLuminance(colour)); }

// The 1-bit rule: where the coverage is 128 or more, `set` where the ink is
// 128 or more, else 0.
template <class TTiled>
void PasteBits(TTiled& target, const NRECT& rect, const CImageTile8* mask, const CImageTile32& texture,
               const TTexturePasteParam& param, uint8_t set)
{
    RunPaste(target, rect, mask, texture, param, [&](int32_t x, int32_t y, int c, TBpp32 colour) {
        // A weakly covered pixel keeps its old bit, while a well covered one with light ink is
        // cleared.
        if (InkCoverage(c, colour, param) < kHalfCoverage) return;
        target.SetPixel(x, y, InkOf(colour) >= kHalfCoverage ? set : 0);
    });
}

}  // namespace

TBpp32 SampleBilinearWrapTile32(const CImageTile32& texture, int64_t x, int64_t y)
{
    return SampleBilinearWrap(std::max(texture.width, 1), std::max(texture.height, 1), x, y,
                              [&texture](int32_t px, int32_t py) { return texture.GetPixel(px, py); });
}

bool IsHueShiftPerPixel(const CImageTile32& texture, const TTexturePasteParam& param)
{
    // This limit test must match the one in MakeHueShiftedTexture.
    return param.hue != 0 && PixelCount(texture) > kHueCopyPixelLimit;
}

bool MakeHueShiftedTexture(CImageTile32& out, const CImageTile32& texture, const TTexturePasteParam& param)
{
    if (param.hue == 0 || PixelCount(texture) > kHueCopyPixelLimit) return false;
    if (!out.Resize(texture.width, texture.height)) return false;
    for (int32_t y = 0; y < texture.height; ++y)
        for (int32_t x = 0; x < texture.width; ++x) {
            const TBpp32 p = texture.GetPixel(x, y);
            if (p) out.SetPixel(x, y, ShiftHue(p, param.hue));
        }
    return true;
}

void PasteTexture32(CImageTile32& target, const NRECT& rect, const CImageTile8* mask, const CImageTile32& texture,
                    const TTexturePasteParam& param)
{
    RunPaste(target, rect, mask, texture, param, [&](int32_t x, int32_t y, int c, TBpp32 colour) {
        // Unlike InkCoverage, the colour's alpha is not worked in here; the blend calls receive
        // the whole colour.
        const uint8_t opacity = static_cast<uint8_t>(ByDensity(c, param));
        if (param.keepAlpha)
            target.BlendPixelExisting(x, y, colour, opacity);
        else
            target.BlendPixel(x, y, colour, opacity);
    });
}

void PasteTexture8(CImageTile8& target, const NRECT& rect, const CImageTile8* mask, const CImageTile32& texture,
                   const TTexturePasteParam& param)
{
    RunPaste(target, rect, mask, texture, param, [&](int32_t x, int32_t y, int c, TBpp32 colour) {
        target.BlendPixel(x, y, InkOf(colour), static_cast<uint8_t>(InkCoverage(c, colour, param)));
    });
}

void PasteTexture1(CImageTile1& target, const NRECT& rect, const CImageTile8* mask, const CImageTile32& texture,
                   const TTexturePasteParam& param)
{
    PasteBits(target, rect, mask, texture, param, 1);
}

void PasteTexture1Level(CImageTile8& target, const NRECT& rect, const CImageTile8* mask,
                        const CImageTile32& texture, const TTexturePasteParam& param)
{
    // Shares the rule of PasteTexture1 and differs only in the set value, so level and bits agree.
    PasteBits(target, rect, mask, texture, param, 255);
}

}  // namespace vorn
