/*
 * Keeps a colour picker as pixel buffers: a vertical strip of hues and a square field that shades
 * the chosen hue towards white and black. Mouse input and SetColor change the current mark's hue
 * row and field position, and Redraw then rebuilds the field if needed and copies both source
 * images to display images, where the marks are drawn. The source images stay unmarked because
 * colours are read back from them. Init has to run first, as it sizes the buffers and paints the
 * strip from which the field takes its hue.
 */
#include "view/color_palette.h"

#include <algorithm>
#include <limits>

#include "foundation/blit_desc.h"
#include "foundation/blit_mode.h"
#include "foundation/colour_model.h"
#include "foundation/image32.h"
#include "foundation/pixel_blend.h"

namespace vorn {

namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFF;
constexpr TBpp32 kBlack = 0xFF000000;
// Fills the mark inside its outlines, so it has to differ from both outline colours for the keyed
// blit to tell them apart.
constexpr TBpp32 kMarkKey = 0xFF0000FF;
constexpr int32_t kMarkSide = 8;
constexpr int32_t kOwnerMarkWidth = 5, kOwnerMarkHeight = 7;

// trunc(i / n * 255): the weight of row or column i of n.
uint8_t RampWeight(int32_t i, int32_t n) { return static_cast<uint8_t>(static_cast<double>(i) / n * 255.0); }

}  // namespace

void CColorPalette::Init(int32_t size, int32_t stripWidth, const NRECT& field, const NRECT& strip)
{
    FieldRect = field;
    StripRect = strip;
    FieldSize = size;
    StripWidth = stripWidth;
    // Window buffers: without memory they stay 0 x 0 and draw nothing.
    static_cast<void>(StripSource.Create(stripWidth, size));
    static_cast<void>(StripDisplay.Create(stripWidth, size));
    static_cast<void>(FieldSource.Create(size, size));
    static_cast<void>(FieldDisplay.Create(size, size));
    BuildDefaultMark();
    BuildDefaultStrip();
    FieldDrag = StripDrag = false;
    // Comes after the strip is painted, because the redraw in Reset samples its hue from there.
    Reset();
}

void CColorPalette::BuildDefaultMark() { BuildMark(kMarkSide, kMarkSide); }

void CColorPalette::UseOwnerMark()
{
    BuildMark(kOwnerMarkWidth, kOwnerMarkHeight);
    Redraw(false);
}

void CColorPalette::BuildMark(int32_t width, int32_t height)
{
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(MarkImage.Create(width, height));
    // The key colour survives only inside the two nested outlines: 4 x 4 pixels of the 8 x 8 mark,
    // 1 x 3 of the 5 x 7 one.
    MarkImage.Fill(kMarkKey);
    DrawRectOutline32(MarkImage, 0, 0, width, height, kWhite, 255);
    DrawRectOutline32(MarkImage, 1, 1, width - 2, height - 2, kBlack, 255);
}

void CColorPalette::BuildDefaultStrip()
{
    for (int32_t row = 0; row < FieldSize; ++row) {
        // Hue falls down the strip: with 256 rows, row 0 gives 360, passed on as 0, and row 64
        // gives 270.
        const double hue = 360.0 - static_cast<double>(row) / FieldSize * 360.0;
        uint8_t bgr[4] = {0, 0, 0, 0};
        HsvToRgb(hue >= 360.0 ? 0.0 : hue, 1.0, 1.0, bgr);
        const TBpp32 colour = kBlack | (TBpp32(bgr[2]) << 16) | (TBpp32(bgr[1]) << 8) | bgr[0];
        StripSource.FillRect(0, row, StripWidth, 1, colour);
    }
}

void CColorPalette::Reset()
{
    for (int32_t& row : HueRow) row = 0;
    // Mark 0 starts on the field's black bottom row and mark 1 on its white top-left corner.
    MarkX[0] = 0;
    MarkY[0] = FieldSize - 1;
    MarkX[1] = 0;
    MarkY[1] = 0;
    CurrentMark = 0;
    Redraw(true);
}

// Shades the two edge columns down to black first, then fills each row by mixing from its left
// edge pixel to its right one.
void CColorPalette::BuildField(TBpp32 hue, CImage32& target)
{
    const int32_t w = target.width, h = target.height;
    if (w < 1 || h < 1) return;
    target.Fill(kWhite);
    for (int32_t y = 0; y < h; ++y) {
        TBpp32& left = *target.GetPixelAddress(0, y);
        TBpp32& right = *target.GetPixelAddress(w - 1, y);
        right = hue;
        if (y > 0) {
            BlendMixExact32(left, kBlack, RampWeight(y, h));
            BlendMixExact32(right, kBlack, RampWeight(y, h));
        }
    }
    // The ramp stops short of full weight (row 255 of 256 gets 254), so the last row is set to
    // pure black here.
    target.FillRect(0, h - 1, w, 1, kBlack);
    target.SetPixel(0, 0, kWhite);
    for (int32_t y = 0; y < h; ++y) {
        const TBpp32 left = target.GetPixel(0, y);
        const TBpp32 right = target.GetPixel(w - 1, y);
        for (int32_t x = 1; x < w - 1; ++x) {
            TBpp32 p = left;
            BlendMixExact32(p, right, RampWeight(x, w));
            target.SetPixel(x, y, p);
        }
    }
}

TBpp32 CColorPalette::HueAt(int32_t x, int32_t row) const
{
    return StripSource.GetPixel(std::min(x, StripSource.width - 1), row);
}

void CColorPalette::Redraw(bool rebuildField)
{
    const int32_t m = CurrentMark;
    // A rebuild samples the strip at the current mark's row, so HueRow has to be updated before
    // the call.
    if (rebuildField || StripDrag) BuildField(HueAt(0, HueRow[m]), FieldSource);
    // Window buffers: without memory they stay 0 x 0 and draw nothing.
    static_cast<void>(FieldDisplay.CopyFrom(FieldSource));
    DrawRectOutline32(FieldDisplay, MarkX[m] - 4, MarkY[m] - 4, 8, 8, kBlack, 255);
    DrawRectOutline32(FieldDisplay, MarkX[m] - 3, MarkY[m] - 3, 6, 6, kWhite, 255);
    static_cast<void>(StripDisplay.CopyFrom(StripSource));
    TBltDesc keyed;
    keyed.mode = kBlitMixKey;
    keyed.keyColor = kMarkKey;
    // Three rows up puts the middle row of the 7-pixel mark on the hue row.
    BlendImage32(StripDisplay, keyed, 2, HueRow[m] - 3, MarkImage);
}

void CColorPalette::MouseDown(int32_t x, int32_t y)
{
    FieldDrag = FieldRect.Contains(x, y);
    StripDrag = StripRect.Contains(x, y);
    MouseMove(x, y);
}

void CColorPalette::MouseMove(int32_t x, int32_t y)
{
    if (!FieldDrag && !StripDrag) return;
    // Clamping lets a drag that leaves the field carry on along its nearest edge.
    const int32_t px = std::clamp(x - FieldRect.x, 0, FieldSize - 1);
    const int32_t py = std::clamp(y - FieldRect.y, 0, FieldSize - 1);
    if (FieldDrag) {
        MarkX[CurrentMark] = px;
        MarkY[CurrentMark] = py;
        Redraw(false);
    }
    if (StripDrag) {
        HueRow[CurrentMark] = py;
        Redraw(true);
    }
}

TBpp32 CColorPalette::GetColor() const
{
    // Read from the source image, so the outlines drawn around the mark never affect the result;
    // alpha is forced to opaque.
    return FieldSource.GetPixel(MarkX[CurrentMark], MarkY[CurrentMark]) | kBlack;
}

void CColorPalette::SetColor(TBpp32 colour)
{
    double h = 0, s = 0, v = 0;
    RgbToHsv(colour, h, s, v);
    const int32_t m = CurrentMark;
    // Inverts the strip's order: hue 120 with 256 rows gives 255 - 85 = row 170. A negative hue
    // takes the bottom row.
    HueRow[m] = h < 0 ? FieldSize - 1
                      : std::clamp(FieldSize - 1 - static_cast<int32_t>(h * (1.0 / 360.0) * FieldSize), 0,
                                   FieldSize - 1);
    CImage32 field(FieldSize, FieldSize);
    BuildField(HueAt(1, HueRow[m]), field);
    uint32_t best = std::numeric_limits<uint32_t>::max();
    for (int32_t y = 0; y < field.height; ++y)
        for (int32_t x = 0; x < field.width; ++x) {
            const uint32_t d = static_cast<uint32_t>(RgbDistanceSq(field.GetPixel(x, y), colour));
            // The strict comparison keeps the first of equally near pixels, the topmost and then
            // the leftmost. The mark lands on the nearest colour the field holds, so GetColor may
            // differ slightly from the colour set.
            if (d < best) {
                best = d;
                MarkX[m] = x;
                MarkY[m] = y;
            }
        }
    Redraw(true);
}

}  // namespace vorn
