/*
 * Checks the 8-bit row operations by running them on small byte buffers and comparing the results
 * with fixed numbers. One helper reduces a blend to a single pixel, so a table can pin the
 * arithmetic of the modes, and another test holds long runs to the same result as one pixel at a
 * time. The scaled, masked, fill and conversion tests reuse one descriptor while changing its
 * mode, so several steps build on the row left by the step before.
 */
#include "foundation/row_ops8.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn {
namespace {

using Bytes = std::vector<uint8_t>;

// Takes d by value and blends into that copy, so the caller's pixel stays as it was and the result
// comes back as the return value.
uint8_t Blend8(int mode, int o, uint8_t d, uint8_t s, uint8_t paint = 0)
{
    TBltDesc8 desc;
    desc.mode = static_cast<uint8_t>(mode);
    desc.opacity = static_cast<uint8_t>(o);
    desc.paintValue = paint;
    BlendRow8(&desc, &s, 0, &d, 0, 1);
    return d;
}

TEST(BlendRow8, Modes)
{
    // AddWrap gives 200 + 100 − 256 = 44, and Mix gives 100 + 100·128/255 = 150. PaintValue uses
    // the source as coverage for paint, not as a colour. And, Or and Copy give their full result
    // even at opacity 0.
    struct Case { int mode, o; uint8_t d, s, paint, out; } cases[] = {
        {kBlitAddWrap, 255, 200, 100, 0, 44},  // wraps modulo 256
        {kBlitAdd, 255, 200, 100, 0, 255},     // saturates
        {kBlitSubtract, 255, 50, 100, 0, 0},
        {kBlitIntersect, 255, 77, 255, 0, 77},  // the source covers it all
        {kBlitIntersect, 255, 77, 0, 0, 0},
        {kBlitIntersect, 128, 200, 0, 0, 72},  // 200 − 128·255/255
        {kBlitPaintValue, 255, 10, 255, 99, 99},
        {kBlitPaintValue, 255, 10, 0, 99, 10},
        {kBlitPaintValue, 128, 0, 255, 255, 128},
        {kBlitMix, 128, 100, 200, 0, 150},
        {kBlitMixKey, 255, 100, 0, 0, 100},  // key value 0 left out
        {kBlitAnd, 0, 0xF0, 0x3C, 0, 0x30},
        {kBlitOr, 0, 0xF0, 0x3C, 0, 0xFC},
        {kBlitCopy, 0, 5, 6, 0, 6},
        {kBlitOver, 255, 5, 6, 0, 5},  // not an 8-bit mode
    };
    for (auto& k : cases) EXPECT_EQ(Blend8(k.mode, k.o, k.d, k.s, k.paint), k.out) << "mode " << k.mode;
}

TEST(BlendRow8, WholeRowsEqualPixelByPixel)
{
    Bytes src(70), dst(70);
    for (int i = 0; i < 70; ++i) {
        src[i] = static_cast<uint8_t>(i * 37 + 11);
        dst[i] = static_cast<uint8_t>(i * 91 + 5);
    }
    for (int mode = 0; mode < kBlitModeCount; ++mode)
        for (int o : {0, 1, 128, 254, 255}) {
            TBltDesc8 desc;
            desc.mode = static_cast<uint8_t>(mode);
            desc.opacity = static_cast<uint8_t>(o);
            desc.paintValue = 200;
            // Source values repeat only after 256 steps, so exactly one pixel of the run, source
            // index 9, matches the key.
            desc.keyValue = src[9];
            Bytes whole = dst, single = dst;
            BlendRow8(&desc, src.data(), 3, whole.data(), 1, 66);
            for (int i = 0; i < 66; ++i) BlendRow8(&desc, src.data(), 3 + i, single.data(), 1 + i, 1);
            ASSERT_EQ(whole, single) << "mode " << mode << " o " << o;
        }
}

TEST(BlendRow8, ScaledAndMasked)
{
    const Bytes src = {10, 20, 30, 40};
    TBltDesc8 desc;
    Bytes dst(4, 0);
    // Steps are in 1/65536 of a pixel: positions 0, 1.5 and 3 read source pixels 0, 1 and 3.
    BlendRow8Scaled(&desc, src.data(), dst.data(), 0, 3, 0, 98304);  // step 1.5
    EXPECT_EQ(dst, (Bytes{10, 20, 40, 0}));
    desc.mode = kBlitAdd;
    BlendRow8Scaled(&desc, src.data(), dst.data(), 0, 3, 0, 98304);
    EXPECT_EQ(dst, (Bytes{20, 40, 80, 0}));

    const Bytes mask = {255, 0, 128, 255};
    desc.mode = kBlitOver;
    dst.assign(4, 0);
    BlendRow8Masked(&desc, src.data(), 0, dst.data(), 0, 4, mask.data());
    EXPECT_EQ(dst, (Bytes{10, 0, 15, 40}));  // mixed by m·o/255

    desc.mode = kBlitPaintValue;
    desc.paintValue = 200;
    const Bytes full = {255, 255, 255, 0};
    dst.assign(4, 0);
    // Source and mask both limit the paint: pixel 2 gets 200·128/255 = 100, while pixel 3 stays 0
    // under a full mask because its source is 0.
    BlendRow8Masked(&desc, full.data(), 0, dst.data(), 0, 4, mask.data());
    EXPECT_EQ(dst, (Bytes{200, 0, 100, 0}));
}

TEST(FillRow8, Modes)
{
    TSpanOp fill;
    fill.mode = kFillRaise;
    fill.value = 100;
    fill.opacity = 128;
    Bytes row = {0, 99, 100, 250};
    FillRow8(&fill, row.data(), 0, 4);
    EXPECT_EQ(row, (Bytes{50, 99, 100, 250}));  // never lowers
    fill.mode = kFillMix2;
    FillRow8(&fill, row.data(), 0, 1);
    // Starts from the 50 left by the raise: 50 + (100 − 50)·128/255 = 75.
    EXPECT_EQ(row[0], 75);
    fill.mode = kFillSet;
    FillRow8(&fill, row.data(), 1, 2);
    EXPECT_EQ(row, (Bytes{75, 100, 100, 250}));
    fill.mode = kFillAnd;  // not an 8-bit fill
    FillRow8(&fill, row.data(), 0, 4);
    EXPECT_EQ(row, (Bytes{75, 100, 100, 250}));
}

TEST(FillRow8Antialiased, EndWeights)
{
    TSpanOp fill;
    fill.value = 255;
    Bytes row(8, 0);
    FillRow8Antialiased(&fill, row.data(), 8, 2.25, 5.5);
    // Pixel 2 is covered for 0.75 and gets 255 less the truncated 63.75; pixel 5 is covered for
    // 0.5 and gets 127.5 cut to 127.
    EXPECT_EQ(row, (Bytes{0, 0, 192, 255, 255, 127, 0, 0}));
    row.assign(4, 0);
    FillRow8Antialiased(&fill, row.data(), 4, 1.5, 1.5);
    EXPECT_EQ(row, (Bytes{0, 0, 0, 0}));
}

TEST(ConvertRow32To8, ColourToInk)
{
    const std::vector<TBpp32> src = {0xFF000000, 0xFFFFFFFF, 0x80000000, 0x00000000, 0xFFFF0000};
    TBltDesc8 desc;
    desc.mode = kBlitToInk;
    Bytes dst(5, 7);
    ConvertRow32To8(&desc, src.data(), 0, dst.data(), 0, 5);
    // Ink is darkness scaled by alpha: red has a brightness of about 76, so 255 − 76 = 179. The
    // clear pixel must overwrite the 7 with 0.
    EXPECT_EQ(dst, (Bytes{255, 0, 128, 0, 179}));
}

}  // namespace
}  // namespace vorn
