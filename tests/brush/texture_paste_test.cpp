/*
 * Pins down how a repeating texture lands on 32-, 8- and 1-bit images. Stripes writes a texel's
 * column and row into its blue and green bytes, so a pasted pixel tells which texel it came from.
 * The ink rules use one-pixel textures instead, where position cannot matter. The mask checks
 * reuse the target of the keep-alpha paste, so those two steps must stay in order.
 */
#include <gtest/gtest.h>

#include "brush/texture_paste.h"
#include "foundation/colour_model.h"
#include "foundation/numeric.h"

namespace vorn {
namespace {

// A texture whose column i is the opaque colour with blue i, row j green j.
void Stripes(CImageTile32& texture, int w, int h)
{
    EXPECT_TRUE(texture.Resize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) texture.SetPixel(x, y, 0xFF000000u | (y << 8) | x);
}

int ColumnAt(const CImageTile32& image, int x, int y) { return image.GetPixel(x, y) & 0xFF; }
int RowAt(const CImageTile32& image, int x, int y) { return (image.GetPixel(x, y) >> 8) & 0xFF; }

TEST(TexturePaste, ZoomOffsetAndTurnGoldens)
{
    CImageTile32 texture;
    Stripes(texture, 10, 6);
    // x and y are a target pixel, column and row the texel expected there. At zoom 2, pixels 1 and
    // 2 read columns 0 and 1; at zoom 3, column 1 starts at pixel 4, not 3. Offset -1 wraps to
    // column 9 of 10, and pixel (23, 13) wraps to 23 - 20 = 3 and 13 - 12 = 1. The quarter turn
    // takes (3, 2) to (2, -3), and row -3 wraps to 3 of 6.
    struct TCase {
        int zoom, offsetX;
        double angle;
        int x, y;
        int column, row;
    } cases[] = {
        {2, 0, 0, 1, 0, 0, 0},  {2, 0, 0, 2, 0, 1, 0},  {3, 0, 0, 3, 0, 0, 0},  {3, 0, 0, 4, 0, 1, 0},
        {1, -1, 0, 0, 0, 9, 0}, {1, 0, 0, 23, 13, 3, 1},
        // A quarter turn: texture coordinate (y, -x).
        {1, 0, kPi / 2, 3, 2, 2, 3},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.zoom * 1000 + t.x);
        CImageTile32 target;
        EXPECT_TRUE(target.Resize(40, 20));
        TTexturePasteParam p;
        p.zoom = t.zoom;
        p.offsetX = t.offsetX;
        p.angle = t.angle;
        PasteTexture32(target, NRECT(0, 0, 40, 20), nullptr, texture, p);
        EXPECT_EQ(ColumnAt(target, t.x, t.y), t.column);
        EXPECT_EQ(RowAt(target, t.x, t.y), t.row);
    }
    // Angle 0 with the bilinear flag samples nearest.
    CImageTile32 nearest, flagged;
    EXPECT_TRUE(nearest.Resize(40, 20));
    EXPECT_TRUE(flagged.Resize(40, 20));
    TTexturePasteParam p;
    p.zoom = 3;
    PasteTexture32(nearest, NRECT(0, 0, 40, 20), nullptr, texture, p);
    p.bilinear = 1;
    PasteTexture32(flagged, NRECT(0, 0, 40, 20), nullptr, texture, p);
    EXPECT_EQ(ColumnAt(flagged, 4, 0), ColumnAt(nearest, 4, 0));
    // Positions in 64 bits: a far offset on a wide target wraps like a near one.
    CImageTile32 wide;
    EXPECT_TRUE(wide.Resize(32760, 1));
    TTexturePasteParam far;
    far.offsetX = 2000000000;
    // Only the last ten pixels of the row are painted. 2000032755 ends in 5, so column 5 is
    // expected.
    PasteTexture32(wide, NRECT(32750, 0, 10, 1), nullptr, texture, far);
    EXPECT_EQ(ColumnAt(wide, 32755, 0), static_cast<int>((32755 + 2000000000LL) % 10));
}

TEST(TexturePaste, InkRulesOnEightAndOneBit)
{
    CImageTile32 lum100, lum200, halfAlpha;
    EXPECT_TRUE(lum100.Resize(1, 1));
    lum100.SetPixel(0, 0, 0xFF646464);  // luminance 100
    EXPECT_TRUE(lum200.Resize(1, 1));
    lum200.SetPixel(0, 0, 0xFFC8C8C8);  // luminance 200
    EXPECT_TRUE(halfAlpha.Resize(1, 1));
    halfAlpha.SetPixel(0, 0, 0x80000000);
    TTexturePasteParam p;
    CImageTile1 bits;
    EXPECT_TRUE(bits.Resize(8, 1));
    PasteTexture1(bits, NRECT(0, 0, 4, 1), nullptr, lum100, p);
    EXPECT_EQ(bits.GetPixel(2, 0), 1);
    PasteTexture1(bits, NRECT(0, 0, 2, 1), nullptr, lum200, p);
    EXPECT_EQ(bits.GetPixel(1, 0), 0);
    EXPECT_EQ(bits.GetPixel(2, 0), 1);
    // At this density neither texture changes a bit: bit 2 stays 1 under the light texture that
    // cleared bits 0 and 1 at the default density, and bit 5, not set before, stays 0 under the
    // dark one.
    p.density = 100;
    PasteTexture1(bits, NRECT(0, 0, 8, 1), nullptr, lum200, p);
    EXPECT_EQ(bits.GetPixel(2, 0), 1);  // c = 100: left alone
    PasteTexture1(bits, NRECT(4, 0, 4, 1), nullptr, lum100, p);
    EXPECT_EQ(bits.GetPixel(5, 0), 0);
    TTexturePasteParam full;
    CImageTile8 ink;
    EXPECT_TRUE(ink.Resize(4, 1));
    PasteTexture8(ink, NRECT(0, 0, 4, 1), nullptr, halfAlpha, full);
    EXPECT_EQ(ink.GetPixel(0, 0), 128);  // ink 255 blended at (256 x 128) >> 8
}

TEST(TexturePaste, KeepAlphaMaskAndHue)
{
    CImageTile32 texture;
    Stripes(texture, 10, 6);
    CImageTile32 target;
    EXPECT_TRUE(target.Resize(300, 200));
    target.SetPixel(5, 5, 0x40FFFFFF);
    CImageTile8 mask;
    EXPECT_TRUE(mask.Resize(400, 300));
    TSpanOp fill;
    fill.value = 255;
    mask.SpanFillRect(fill, 100, 100, 10, 10);
    TTexturePasteParam p;
    p.keepAlpha = 1;
    PasteTexture32(target, NRECT(0, 0, 300, 200), nullptr, texture, p);
    // Keeping alpha leaves transparent pixels unpainted, so the paste adds no tile to the one that
    // setting (5, 5) created.
    EXPECT_EQ(target.CountTiles(), 1);
    EXPECT_EQ(target.GetPixel(5, 5) >> 24, 0x40u);
    EXPECT_EQ(target.GetPixel(200, 150), 0u);
    p.keepAlpha = 0;
    // The mask is read at target x + 50, and its set columns are 100 to 109. Pixel 55 reads 105
    // and is painted; 45 reads 95 and 65 reads 115, both outside.
    p.maskOffsetX = 50;
    PasteTexture32(target, NRECT(0, 0, 300, 200), &mask, texture, p);
    EXPECT_EQ(target.GetPixel(55, 105) >> 24, 0xFFu);
    EXPECT_EQ(target.GetPixel(45, 105) >> 24, 0u);  // kept alpha 0 above
    EXPECT_EQ(target.GetPixel(65, 105) >> 24, 0u);
    // A hue shift through the copy and per pixel gives the same colours;
    // greys keep theirs.
    CImageTile32 small, large, grey;
    EXPECT_TRUE(small.Resize(2, 2));
    EXPECT_TRUE(large.Resize(300, 300));
    EXPECT_TRUE(grey.Resize(2, 2));
    TSpanOp32 red;
    red.color = 0xFFFF0000;
    small.FillRect(red, 0, 0, 2, 2);
    large.FillRect(red, 0, 0, 300, 300);
    TSpanOp32 mid;
    mid.color = 0xFF808080;
    grey.FillRect(mid, 0, 0, 2, 2);
    TTexturePasteParam hue;
    hue.hue = 30;
    // The two sizes must take different routes, or the equality below would compare one route with
    // itself. The check against plain red then rules out both agreeing by shifting nothing.
    EXPECT_FALSE(IsHueShiftPerPixel(small, hue));
    EXPECT_TRUE(IsHueShiftPerPixel(large, hue));
    CImageTile32 a, b, g;
    EXPECT_TRUE(a.Resize(4, 4));
    EXPECT_TRUE(b.Resize(4, 4));
    EXPECT_TRUE(g.Resize(4, 4));
    PasteTexture32(a, NRECT(0, 0, 4, 4), nullptr, small, hue);
    PasteTexture32(b, NRECT(0, 0, 4, 4), nullptr, large, hue);
    PasteTexture32(g, NRECT(0, 0, 4, 4), nullptr, grey, hue);
    EXPECT_EQ(a.GetPixel(1, 1), b.GetPixel(1, 1));
    EXPECT_NE(a.GetPixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(g.GetPixel(1, 1), 0xFF808080u);
}

}  // namespace
}  // namespace vorn
