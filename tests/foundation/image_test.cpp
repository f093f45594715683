/*
 * Exercises the 1-, 8- and 32-bit pixel buffers: sizing, allocation and its failure, single
 * pixels, lines, fills, pixel ops, copies, halving and scaling. Each test builds its own small
 * images, but the steps inside a test often work on pixels left by earlier ones, so their order
 * matters. Two line tests repeat their painting for each entry of kCpuLevels inside a
 * ScopedCpuLevel and expect the same pixels at each level.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "foundation/pixel_rules.h"
#include "support/cpu_level.h"

namespace vorn {
namespace {

TEST(ImageBase, SetSize)
{
    // bpp is in bytes, so 13 pixels at 0.125 take 1.625 and round up to a stride of 2. The mask is
    // side − 1 for the square sizes, even for 100, where ANDing with 99 does not wrap a
    // coordinate; isPowerOfTwo tells whether it can be used that way.
    struct Case { int w, h; double bpp; int stride; bool pow2; int mask; } cases[] = {
        {13, 7, 0.125, 2, false, 0},
        {128, 128, 1, 128, true, 127},
        {100, 100, 4, 400, false, 99},
        {10, 3, 0.125, 2, false, 0},
    };
    for (auto& k : cases) {
        CImageBase b;
        ASSERT_TRUE(b.SetSize(k.w, k.h, k.bpp));
        EXPECT_EQ(b.stride, k.stride) << k.w;
        EXPECT_EQ(b.isPowerOfTwo, k.pow2) << k.w;
        EXPECT_EQ(b.sideMask, k.mask) << k.w;
    }
    CImageBase canvas;  // the largest canvas: its buffer size needs more than 32 bits of arithmetic
    ASSERT_TRUE(canvas.SetSize(32760, 32760, 4));
    // 131040 bytes a row times 32760 rows is beyond the signed 32-bit limit of 2147483647, so an
    // int product would overflow.
    EXPECT_EQ(canvas.BufferBytes(), size_t(4292870400u));
    CImageBase tooWide;
    EXPECT_FALSE(tooWide.SetSize(0x40000000, 1, 4));  // stride past 32 bits
    EXPECT_EQ(tooWide.width, 0);
}

TEST(PlainImage, CreateRaisesToOneAndKeepsTheSameSize)
{
    CImage8 img;
    EXPECT_EQ(img.width, 1);
    ASSERT_TRUE(img.Create(0, 5));
    EXPECT_EQ(img.width, 1);
    EXPECT_EQ(img.height, 5);
    img.Fill(42);
    uint8_t* before = img.pixels;
    ASSERT_TRUE(img.Create(1, 5));
    // Asking for the size the image already has keeps the buffer and its contents; the pointer and
    // the 42s check both.
    EXPECT_EQ(img.pixels, before);
    EXPECT_TRUE(img.IsAll(42));

    img.Free();  // keeps its size but not its pixels: Create must allocate again
    EXPECT_EQ(img.width, 1);
    EXPECT_EQ(img.GetPixelAddress(0, 0), nullptr);
    ASSERT_TRUE(img.Create(1, 5));
    EXPECT_NE(img.pixels, nullptr);
}

TEST(PlainImage, FailedAllocationLeavesAnEmptyUsableImage)
{
    CImage32 big(4, 4);
    big.Fill(0xFF112233);
    // The stride, 0x7FFFFFFC, still fits in 32 bits, so here it is the total size that cannot be
    // met.
    EXPECT_FALSE(big.Create(0x1FFFFFFF, 0x7FFFFFFF));  // 2^61 bytes
    EXPECT_EQ(big.pixels, nullptr);
    EXPECT_EQ(big.width, 0);
    EXPECT_EQ(big.height, 0);
    EXPECT_FALSE(big.Create(0x40000000, 1));  // the stride alone passes 32 bits
    // Nothing below may touch a buffer.
    big.SetPixel(0, 0, 1);
    EXPECT_EQ(big.GetPixel(0, 0), 0u);
    big.Fill(5);
    EXPECT_FALSE(big.FillRect(0, 0, 2, 2, 5));
    // An empty image counts as transparent, as no pixel says otherwise.
    EXPECT_TRUE(big.IsTransparent());
    CImage32 small(2, 2);
    small.Fill(0xFFFFFFFF);
    EXPECT_FALSE(CopyImage32At(big, 0, 0, small));
    EXPECT_FALSE(CopyImage32At(small, 0, 0, big));
    // Halving from an empty source must leave the destination alone, which the white pixels prove.
    small.HalveFrom(big);
    EXPECT_TRUE(small.IsAll(0xFFFFFFFF));
    // Copying a 0 x 0 image gives one at least a pixel wide, so a copy need not match its source's
    // size.
    CImage32 copy(big);
    EXPECT_EQ(copy.width, 1);
    ASSERT_TRUE(big.Create(3, 3));
    EXPECT_EQ(big.width, 3);

    CImage1 bits;
    EXPECT_FALSE(bits.Create(0x7FFFFFFF, 0x7FFFFFFF));
    bits.FillAll(1);
    EXPECT_FALSE(bits.FillRect(0, 0, 5, 5, 1));
    CImage8 bytes;
    EXPECT_FALSE(bytes.Create(0x7FFFFFFF, 0x7FFFFFFF));
    EXPECT_EQ(bytes.Average2x2(0, 0), 0);
    EXPECT_FALSE(bytes.FillHLine(0, 3, 0, 9, 255));
}

TEST(Image1, PaddingBitsTakePartInWholeBufferTests)
{
    CImage1 img;
    ASSERT_TRUE(img.Create(10, 3));
    EXPECT_EQ(img.stride, 2);
    img.Fill(1);
    // Pixel 9 lies in the second byte of the row, where only two bits belong to the image. Fill
    // sets the six padding bits as well; if it left them, IsUniform below could fail on an evenly
    // filled image.
    EXPECT_EQ(img.GetByte(9, 0), 0xFF);
    int value = -1;
    EXPECT_TRUE(img.IsUniform(value));
    EXPECT_EQ(value, 1);
    img.SetPixel(9, 2, 0);
    EXPECT_FALSE(img.IsUniform(value));
    EXPECT_EQ(img.GetPixel(9, 2), 0);
    EXPECT_EQ(img.GetPixel(10, 2), 0);  // outside
    int bit = -1;
    // Pixel 9 is byte 1, bit 1 of its row, since 9 = 8 + 1.
    EXPECT_EQ(img.GetBitAddress(9, 2, bit), img.GetRowAddress(2) + 1);
    EXPECT_EQ(bit, 1);
    EXPECT_EQ(img.GetRowAddress(3), nullptr);
}

TEST(Image1, CoverageFillsAndBlits)
{
    CImage1 img;
    ASSERT_TRUE(img.Create(4, 3));
    img.Fill(0);
    img.SetPixel(0, 0, 1);
    img.SetPixel(1, 0, 1);
    img.SetPixel(0, 1, 1);
    // Each set pixel of the block adds 64, so three give 192; four would give 256 and are held at
    // 255 to fit a byte.
    EXPECT_EQ(img.GetCoverage2x2(0, 0), 192);
    img.SetPixel(1, 1, 1);
    EXPECT_EQ(img.GetCoverage2x2(0, 0), 255);
    img.SetPixel(2, 2, 1);
    img.SetPixel(3, 2, 1);
    EXPECT_EQ(img.GetCoverage2x2(2, 2), 128);  // the last row: no row below

    img.Fill(1);
    // Row 1 plus a height of 5 passes the last row, 2, so the fill is clipped. A rectangle
    // starting at column 4 has nothing left inside and returns false.
    ASSERT_TRUE(img.FillRect(1, 1, 2, 5, 2));  // any mode but 1 clears
    EXPECT_EQ(img.GetPixel(1, 1), 0);
    EXPECT_EQ(img.GetPixel(2, 2), 0);
    EXPECT_EQ(img.GetPixel(3, 1), 1);
    EXPECT_FALSE(img.FillRect(4, 0, 2, 2, 1));

    CImage1 copy;  // the copy takes the padding bits too, so it equals the original
    ASSERT_TRUE(copy.CopyFrom(img));
    EXPECT_TRUE(copy.Equals(img));
    copy.SetPixel(0, 0, 0);
    EXPECT_FALSE(copy.Equals(img));
    // Opacity 128 is the threshold for a one-bit pixel: 127 leaves it as it was, 128 writes the
    // value.
    img.PlotIfOpaque(0, 0, 0, 127);
    EXPECT_EQ(img.GetPixel(0, 0), 1);
    img.PlotIfOpaque(0, 0, 0, 128);
    EXPECT_EQ(img.GetPixel(0, 0), 0);
}

TEST(Image8, PixelsLinesAndBlits)
{
    CImage8 img(6, 2);
    img.Fill(100);
    img.BlendPixel(0, 0, 200, 128);
    EXPECT_EQ(img.GetPixel(0, 0), 150);
    img.BlendPixel(1, 0, 200, 255);
    EXPECT_EQ(img.GetPixel(1, 0), 200);
    EXPECT_EQ(img.Average2x2(0, 0), (150 + 200 + 100 + 100) >> 2);
    // Column 5 is the last one, so the block lacks its right half and the result is 0, not the
    // average of what remains. CImage1's coverage differs: it counts a missing row as unset.
    EXPECT_EQ(img.Average2x2(5, 0), 0);  // the block leaves the image

    // The ends may come in either order and are clipped: 9 to 4 fills columns 4 and 5. False means
    // that no pixel of the line lies inside.
    EXPECT_TRUE(img.FillHLine(9, 4, 1, 0, 255));
    EXPECT_EQ(img.GetPixel(3, 1), 100);
    EXPECT_EQ(img.GetPixel(4, 1), 0);
    EXPECT_EQ(img.GetPixel(5, 1), 0);
    EXPECT_FALSE(img.FillHLine(-5, -1, 1, 0, 255));
    EXPECT_FALSE(img.FillHLine(0, 3, 2, 0, 255));

    // Op 3 inverts: 255 − 100 = 155. Op 9 below changes nothing and still returns true, so the
    // result does not show that an op was applied.
    EXPECT_TRUE(img.ApplyPixelOpRect(0, 1, 2, 1, 3, 0));
    EXPECT_EQ(img.GetPixel(0, 1), 155);
    EXPECT_TRUE(img.ApplyPixelOp(9, 0));
    EXPECT_EQ(img.GetPixel(0, 1), 155);

    CImage8 dst(3, 3);
    dst.Fill(7);
    EXPECT_TRUE(CopyImage8At(dst, 1, -1, img));
    EXPECT_EQ(dst.GetPixel(1, 0), 155);  // source row 1 lands on row 0
    EXPECT_EQ(dst.GetPixel(0, 0), 7);
    TBpp8 v = 0;
    EXPECT_FALSE(dst.IsUniform(v));
    // The value is written even when the answer is false, so it describes the whole image only
    // after a true result.
    EXPECT_EQ(v, 7);
}

TEST(Image8, CoverageInto32)
{
    CImage8 coverage(2, 1);
    coverage.SetPixel(0, 0, 255);
    coverage.SetPixel(1, 0, 128);
    CImage32 dst(3, 1);
    dst.Fill(0);
    TBltDesc desc;
    desc.mode = kBlitOver;
    desc.paintColor = 0xFFFF0000;
    // Coverage acts as the alpha of the paint colour: 128 over a transparent pixel gives
    // 0x80FF0000. Column 0 lies left of the target position and stays untouched.
    EXPECT_TRUE(BlendImage8Into32(dst, desc, 1, 0, coverage));
    EXPECT_EQ(dst.GetPixel(0, 0), 0u);
    EXPECT_EQ(dst.GetPixel(1, 0), 0xFFFF0000u);
    EXPECT_EQ(dst.GetPixel(2, 0), 0x80FF0000u);
}

TEST(Image32, PaintPixelRules)
{
    CImage32 img(4, 1);
    img.Fill(0);
    // Over a transparent pixel the colour is stored with its alpha scaled by opacity + 1, so 255
    // keeps it whole: (128·256) >> 8 = 128.
    img.PaintPixel(0, 0, 0x80FF0000, 255);
    EXPECT_EQ(img.GetPixel(0, 0), 0x80FF0000u);
    img.PaintPixel(1, 0, 0x80FF0000, 127);
    EXPECT_EQ(img.GetPixel(1, 0), 0x40FF0000u);  // (128·128) >> 8
    img.SetPixel(2, 0, 0xFFFFFFFF);
    img.PaintPixel(2, 0, 0x80000000, 255);
    EXPECT_EQ(img.GetPixel(2, 0), 0xFF7E7E7Eu);  // mixed by alpha: (127·255) >> 8, stays opaque
    img.PaintPixel(4, 0, 0xFFFFFFFF, 255);       // outside: nothing
    img.PaintPixel(-1, 0, 0xFFFFFFFF, 255);
}

TEST(Image32, Lines)
{
    CImage32 img(4, 6);
    img.Fill(0xFF000000);
    EXPECT_TRUE(img.PaintHLine(5, -3, 0, 0xFFFFFFFF, 255));
    for (int x = 0; x < 4; ++x) EXPECT_EQ(img.GetPixel(x, 0), 0xFFFFFFFFu) << x;
    EXPECT_FALSE(img.PaintHLine(-5, -1, 0, 0xFFFFFFFF, 255));
    EXPECT_FALSE(img.PaintVLine(4, 0, 5, 0xFFFFFFFF, 255));

    for (int level : kCpuLevels) {
        ScopedCpuLevel scope(level);
        // Column weights show in the channels of white painted on opaque black.
        auto column = [&](double ya, double yb) {
            img.Fill(0xFF000000);
            img.PaintVLineAntialiased(1, ya, yb, 0xFFFFFFFF, 255);
            std::vector<int> w;
            for (int y = 0; y < 6; ++y) w.push_back(img.GetPixel(1, y) & 0xFF);
            return w;
        };
        // Both ends fall in row 2, so its weight is the covered length, 0.5, and not the sum of
        // two end weights.
        EXPECT_EQ(column(2.25, 2.75), (std::vector<int>{0, 0, 127, 0, 0, 0}));
        // Row 2 is covered by 0.75 and gives 192, rows 3 and 4 are full, and row 5 is half
        // covered.
        EXPECT_EQ(column(2.25, 5.5), (std::vector<int>{0, 0, 192, 255, 255, 127}));
        EXPECT_EQ(column(-0.5, 0.5), (std::vector<int>{127, 0, 0, 0, 0, 0}));  // never above the opacity
        EXPECT_FALSE(img.PaintVLineAntialiased(1, 6, 9, 0xFFFFFFFF, 255));
        img.Fill(0xFF000000);
        EXPECT_TRUE(img.PaintHLineAntialiased(0.5, 2.0, 3, 0xFFFFFFFF, 255));
        // Half a pixel at the start of a horizontal line gives 128, while half a row in the
        // vertical cases gives 127; the tests pin both roundings.
        EXPECT_EQ(img.GetPixel(0, 3) & 0xFF, 128u);
        EXPECT_EQ(img.GetPixel(1, 3) & 0xFF, 255u);
    }
}

// A horizontal line mixes its runs of opaque pixels as one row; at every
// level each pixel must come out as MixOrOver makes it, opaque or not, at
// the runs' ends and at any opacity.
TEST(Image32, HorizontalLineMatchesThePixelRule)
{
    CImage32 row(37, 1);
    uint32_t h = 777;
    for (int x = 0; x < row.width; ++x) {
        h = h * 1103515245u + 12345u;
        // The shift clears the top bit, so these pixels have an alpha of at most 127 and are never
        // opaque. They cut the row into opaque runs of one to six pixels, which puts run ends at
        // many offsets.
        row.SetPixel(x, 0, (x % 7 == 3 || x % 11 == 0 || x == 36) ? h >> 1 : h | 0xFF000000u);
    }
    for (int level : kCpuLevels) {
        ScopedCpuLevel scope(level);
        for (int opacity : {0, 32, 200, 255}) {
            for (TBpp32 colour : {0xFF0000FFu, 0x80FFFFFFu, 0x00123456u}) {
                CImage32 line(row.width, 1), plain(row.width, 1);
                std::copy(row.pixels, row.pixels + row.width, line.pixels);
                std::copy(row.pixels, row.pixels + row.width, plain.pixels);
                ASSERT_TRUE(line.PaintHLine(1, 35, 0, colour, opacity));
                for (int x = 1; x <= 35; ++x) MixOrOver(plain.pixels[x], colour, U8(opacity));
                // The line covers columns 1 to 35 only, but the whole row is compared, so a write
                // past either end shows up in column 0 or 36.
                for (int x = 0; x < row.width; ++x)
                    ASSERT_EQ(line.GetPixel(x, 0), plain.GetPixel(x, 0))
                        << "level " << level << " opacity " << opacity << " colour " << colour << " x " << x;
            }
        }
    }
}

TEST(Image32, Checkerboard)
{
    CImage32 img(8, 8);
    const TBpp32 a = 0xFFAAAAAA, b = 0xFF555555;
    // The size 8 is the full period, two squares of 4 pixels. An offset of −4 therefore moves the
    // pattern by one square and swaps the colours.
    ASSERT_TRUE(img.FillChecker(a, b, 8));
    EXPECT_EQ(img.GetPixel(0, 0), a);
    EXPECT_EQ(img.GetPixel(3, 3), a);
    EXPECT_EQ(img.GetPixel(4, 0), b);
    EXPECT_EQ(img.GetPixel(4, 4), a);
    ASSERT_TRUE(img.FillChecker(a, b, 8, -4, 0));
    EXPECT_EQ(img.GetPixel(0, 0), b);
    EXPECT_EQ(img.GetPixel(4, 0), a);
    EXPECT_FALSE(img.FillChecker(a, b, 0));
}

TEST(Image32, PixelOps)
{
    CImage32 img(2, 1);
    img.SetPixel(0, 0, 0x00123456);
    img.SetPixel(1, 0, 0x80654321);
    ASSERT_TRUE(img.ApplyPixelOp(1, 0xFF000000));
    EXPECT_EQ(img.GetPixel(0, 0), 0xFF123456u);
    EXPECT_EQ(img.GetPixel(1, 0), 0xFF654321u);
    img.SetPixel(0, 0, 0xFF000000);
    img.SetPixel(1, 0, 0x7FFFFFFF);
    // Op 5 turns darkness into the alpha of the given colour. The old alpha plays no part: white
    // at 0x7F still ends at 0.
    ASSERT_TRUE(img.ApplyPixelOp(5, 0x00FF0000));
    EXPECT_EQ(img.GetPixel(0, 0), 0xFFFF0000u);  // black: full ink
    EXPECT_EQ(img.GetPixel(1, 0), 0x00FF0000u);  // white: no ink
    img.SetPixel(0, 0, 0x80FFFFFF);
    // Op 4 lays the pixel over the given colour, and over opaque black the result is opaque.
    ASSERT_TRUE(img.ApplyPixelOpRect(0, 0, 1, 1, 4, 0xFF000000));
    EXPECT_EQ(img.GetPixel(0, 0), 0xFF808080u);  // w = (128·256) >> 8 = 128: (129·255) >> 8
    EXPECT_FALSE(img.ApplyPixelOpRect(2, 0, 1, 1, 0, 0));
    // Six columns from −5 reach column 0 and touch the image; five end at −1 and miss it.
    EXPECT_TRUE(img.ClipRect(-5, -5, 6, 6));
    EXPECT_FALSE(img.ClipRect(-5, -5, 5, 5));
}

TEST(Image32, HalvesAndQuarters)
{
    CImage32 src(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) src.SetPixel(x, y, MakeArgb(x * 10, x * 4, y * 8, 0));
    CImage32 half(2, 1);
    half.Fill(0);
    // The odd last column and row of the 5 x 3 source are dropped. Colours are averaged without
    // regard to alpha (red 0 and 4 give 2) and the result is opaque whatever the source alpha was.
    half.HalveFrom(src);
    EXPECT_EQ(half.GetPixel(0, 0), MakeArgb(255, 2, 4, 0));
    EXPECT_EQ(half.GetPixel(1, 0), MakeArgb(255, 10, 4, 0));

    CImage32 big(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) big.SetPixel(x, y, MakeArgb(0, x * 8, y * 16, 200));
    CImage32 quarter(2, 1);
    quarter.QuarterFrom(big);
    // Red is the mean of 0, 8, 16 and 24, green that of 0, 16, 32 and 48.
    EXPECT_EQ(quarter.GetPixel(0, 0), MakeArgb(255, 12, 24, 200));
    EXPECT_EQ(quarter.GetPixel(1, 0), MakeArgb(255, 44, 24, 200));
}

TEST(Image32, BlitsShiftWithTheClip)
{
    CImage32 src(4, 1), dst(6, 1);
    for (int x = 0; x < 4; ++x) src.SetPixel(x, 0, 0xFF000000u + x);
    dst.Fill(0);
    // Of the four columns asked for two remain, and they land on 1 + 2 = 3 and 4.
    ASSERT_TRUE(CopyImage32Rect(dst, 1, 0, src, -2, 0, 4, 1));
    // source columns −2 and −1 do not exist: the destination starts 2 further
    std::vector<TBpp32> row(dst.pixels, dst.pixels + 6);
    EXPECT_EQ(row, (std::vector<TBpp32>{0, 0, 0, 0xFF000000, 0xFF000001, 0}));
    EXPECT_FALSE(CopyImage32Rect(dst, 6, 0, src, 0, 0, 4, 1));

    CImage32 copy(src);
    EXPECT_EQ(copy.GetPixel(3, 0), 0xFF000003u);
}

TEST(Image32, ScaledBlits)
{
    CImage32 src(2, 2);
    src.SetPixel(0, 0, 0xFF000001);
    src.SetPixel(1, 0, 0xFF000002);
    src.SetPixel(0, 1, 0xFF000003);
    src.SetPixel(1, 1, 0xFF000004);
    CImage32 dst(4, 4);
    ASSERT_TRUE(dst.StretchFrom(src));
    EXPECT_EQ(dst.GetPixel(1, 1), 0xFF000001u);
    EXPECT_EQ(dst.GetPixel(2, 1), 0xFF000002u);
    EXPECT_EQ(dst.GetPixel(3, 3), 0xFF000004u);

    // A fine upscale with the 1/128-pixel bias steps past the source's last
    // column on the last destination pixels: they take that column.
    CImage32 strip(3, 1), wide(1000, 1);
    strip.SetPixel(0, 0, 1);
    strip.SetPixel(1, 0, 2);
    strip.SetPixel(2, 0, 3);
    wide.Fill(0);
    TBltDesc biased;
    biased.scaleBias = true;
    // Destination pixel 999 maps to 999·3/1000 + 1/128, about 3.005, while the last source column
    // is 2. Without the limit it would read past the row.
    ASSERT_TRUE(BlendImage32Scaled(wide, biased, 0, 0, 1000, 1, strip));
    EXPECT_EQ(wide.GetPixel(0, 0), 1u);
    EXPECT_EQ(wide.GetPixel(500, 0), 2u);
    EXPECT_EQ(wide.GetPixel(999, 0), 3u);

    CImage32 down(2, 2);
    // Each source column spans two target columns. Clipping the one at −1 must also advance the
    // source: column 1 of the image is the third of the target and so shows source column 1.
    ASSERT_TRUE(BlendImage32Scaled(down, TBltDesc(), -1, 0, 4, 2, src));  // starts left of 0
    EXPECT_EQ(down.GetPixel(0, 0), 0xFF000001u);
    EXPECT_EQ(down.GetPixel(1, 0), 0xFF000002u);
    EXPECT_FALSE(BlendImage32Scaled(down, TBltDesc(), 2, 0, 4, 2, src));
}

}  // namespace
}  // namespace vorn
