#include "foundation/row_ops32.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "foundation/pixel_blend.h"
#include "support/cpu_level.h"

namespace vorn {
namespace {

using Row = std::vector<TBpp32>;

TBltDesc Desc(int mode, int opacity)
{
    TBltDesc d;
    d.mode = static_cast<uint8_t>(mode);
    d.opacity = static_cast<uint8_t>(opacity);
    return d;
}

TBpp32 Blend1(int mode, int opacity, TBpp32 d, TBpp32 s)
{
    TBltDesc desc = Desc(mode, opacity);
    BlendRow32(&desc, &s, 0, &d, 0, 1);
    return d;
}

TEST(BlitDesc, ModesThatActWithoutASource)
{
    for (int mode = 0; mode < kBlitModeCount; ++mode) {
        bool noSource =
            mode == kBlitCopy || mode == kBlitIntersect || mode == kBlitPaintOutside || mode == kBlitEraseOutside;
        EXPECT_EQ(BlendModeNeedsSource(mode), !noSource) << mode;
    }
}

TEST(BlendRow32, OpacityZeroAndOpacityBlindModes)
{
    const TBpp32 d = 0x80405060, s = 0xC0A0B0F0;
    for (int level : kCpuLevels) {
        ScopedCpuLevel scope(level);
        for (int mode : {kBlitMix, kBlitMixKey, kBlitAdd, kBlitMultiply, kBlitMixByAlpha, kBlitMultiplyByAlpha,
                         kBlitAddByAlpha, kBlitInverse, kBlitOver})
            EXPECT_EQ(Blend1(mode, 0, d, s), d) << mode;
        EXPECT_EQ(Blend1(kBlitCopy, 0, d, s), s);
        EXPECT_EQ(Blend1(kBlitAnd, 0, d, s), d & s);
        EXPECT_EQ(Blend1(kBlitOr, 7, d, s), d | s);
    }
}

TEST(BlendRow32, GoldenPixels)
{
    for (int level : kCpuLevels) {
        ScopedCpuLevel scope(level);
        struct Case { int mode, o; TBpp32 d, s, out; } cases[] = {
            {kBlitOver, 255, 0x40123456, 0xFF102030, 0xFF102030},        // opaque source copies whole
            {kBlitOver, 128, 0x00000000, 0xC8FF8040, 0x64FF8040},        // alpha 200·128/255 = 100
            {kBlitOver, 255, 0x7F123456, 0x00FFFFFF, 0x7F123456},        // transparent source
            {kBlitInverse, 255, 0xFF0A141E, 0xFF000000, 0xFFF5EBE1},     // black inverts fully
            {kBlitInverse, 255, 0xFF0A141E, 0xFFFFFFFF, 0xFF0A141E},     // white leaves
            {kBlitMultiply, 255, 0x11223344, 0x00FFFFFF, 0x11223344},    // white multiplies as 1
            {kBlitMultiply, 255, 0x20FF8040, 0x00808080, 0x207F4020},    // (128·d) >> 8
            {kBlitMixByAlpha, 255, 0x20000000, 0xFFFFFFFF, 0x20FFFFFF},  // weight 255 copies the colour
            {kBlitAddByAlpha, 255, 0x20102030, 0x00FFFFFF, 0x20102030},  // alpha 0: nothing to add
            {kBlitMixKey, 255, 0x11111111, 0x00000000, 0x11111111},      // key colour left out
        };
        for (auto& k : cases)
            EXPECT_EQ(Blend1(k.mode, k.o, k.d, k.s), k.out)
                << "level " << level << " mode " << k.mode << std::hex << " d " << k.d << " s " << k.s;
    }
}

TEST(BlendRow32, MultiplyOntoTransparentFlattensFirst)
{
    // Opaque white, then multiplied: the colour itself in the scalar form,
    // (c·255) >> 8 in the SIMD form.
    {
        ScopedCpuLevel scope(0);
        EXPECT_EQ(Blend1(kBlitMultiplyByAlpha, 255, 0x00000000, 0xFF204080), 0xFF204080u);
    }
    {
        ScopedCpuLevel scope(3);
        EXPECT_EQ(Blend1(kBlitMultiplyByAlpha, 255, 0x00000000, 0xFF204080), 0xFF1F3F7Fu);
    }
}

Row RandomRow(std::mt19937& rng, int n)
{
    // Runs of transparent, opaque and partly transparent pixels.
    Row row(n);
    for (int i = 0; i < n; ++i) {
        TBpp32 colour = rng() & 0xFFFFFF;
        switch (rng() % 4) {
        case 0: row[i] = colour; break;
        case 1: row[i] = colour | 0xFF000000u; break;
        default: row[i] = colour | (rng() & 0xFF000000u); break;
        }
    }
    return row;
}

// The four-pixel forms must give what the per-pixel rules give: a row blended
// at once equals the same row blended one pixel at a time, for every mode,
// at both levels, over runs of transparent, opaque and partial pixels and
// of hard-edged ones (each transparent or opaque).
TEST(BlendRow32, WholeRowsEqualPixelByPixel)
{
    std::mt19937 rng(21);
    Row src = RandomRow(rng, 203), dst = RandomRow(rng, 203);
    for (int i = 0; i < 203; ++i)  // runs, so that whole groups of eight share a kind
        if ((i / 16) % 4 == 0) src[i] &= 0x00FFFFFF;
        else if ((i / 16) % 4 == 1) src[i] |= 0xFF000000;
        else if ((i / 16) % 4 == 2) src[i] = (rng() & 1) ? src[i] | 0xFF000000 : src[i] & 0x00FFFFFF;  // hard edges
    for (int i = 0; i < 203; ++i) {  // runs of opaque, transparent and any pixels
        if ((i / 12) % 3 == 0) dst[i] |= 0xFF000000;
        if ((i / 12) % 3 == 1) dst[i] &= 0x00FFFFFF;
    }
    src[40] = 0x00FFFFFF;
    src[41] = 0xFFFFFFFF;
    src[42] = 0;
    for (int level : kCpuLevels) {
        ScopedCpuLevel scope(level);
        for (int mode = 0; mode < kBlitModeCount; ++mode)
            for (int o : {0, 1, 128, 254, 255}) {
                TBltDesc desc = Desc(mode, o);
                Row whole = dst, single = dst;
                BlendRow32(&desc, src.data(), 3, whole.data(), 1, 199);
                for (int i = 0; i < 199; ++i) BlendRow32(&desc, src.data(), 3 + i, single.data(), 1 + i, 1);
                ASSERT_EQ(whole, single) << "level " << level << " mode " << mode << " o " << o;
            }
        for (int mode : {kFillSet, kFillMix, kFillPaint}) {
            for (TBpp32 colour : {0xFFFF8040u, 0x80FF8040u, 0x00FF8040u}) {
                for (int o : {0, 100, 255}) {
                    TSpanOp32 fill;
                    fill.mode = static_cast<uint8_t>(mode);
                    fill.opacity = static_cast<uint8_t>(o);
                    fill.color = colour;
                    Row whole = dst, single = dst;
                    FillRow32(&fill, whole.data(), 1, 199);
                    for (int i = 0; i < 199; ++i) FillRow32(&fill, single.data(), 1 + i, 1);
                    ASSERT_EQ(whole, single) << "level " << level << " fill " << mode << " o " << o;
                }
            }
        }
    }
}

TEST(BlendRow32Scaled, UnitStepMatchesThePlainRow)
{
    std::mt19937 rng(7);
    Row src = RandomRow(rng, 40), dst = RandomRow(rng, 40);
    for (int mode : {kBlitCopy, kBlitMixByAlpha, kBlitAddByAlpha, kBlitOver}) {
        for (int o : {255, 100}) {
            TBltDesc desc = Desc(mode, o);
            Row a = dst, b = dst;
            BlendRow32(&desc, src.data(), 5, a.data(), 2, 30);
            BlendRow32Scaled(&desc, src.data(), b.data(), 2, 30, 5 * 65536, 65536);
            EXPECT_EQ(a, b) << "mode " << mode << " o " << o;
        }
    }
    TBltDesc mix = Desc(kBlitMix, 128);
    TBpp32 d = 0xFF000000, s = 0x40FFFFFF;
    BlendRow32Scaled(&mix, &s, &d, 0, 1, 0, 0);
    EXPECT_EQ(d, 0x407F7F7Fu);  // 255 + 2·((−255·128·127) >> 16), alpha from the source
}

// Stretched rows blended at once, through gathered chunks and four-pixel
// groups, equal the same rows blended one pixel at a time by the stretched
// rules, for every mode at both levels, shrunk, enlarged and at a unit step,
// over runs of opaque, transparent and partly transparent destinations.
TEST(BlendRow32Scaled, WholeRowsEqualPixelByPixel)
{
    std::mt19937 rng(31);
    Row src = RandomRow(rng, 700), dst = RandomRow(rng, 301);
    for (int i = 0; i < 301; ++i) {
        if ((i / 12) % 3 == 0) dst[i] |= 0xFF000000;
        if ((i / 12) % 3 == 1) dst[i] &= 0x00FFFFFF;
    }
    for (int level : kCpuLevels) {
        ScopedCpuLevel scope(level);
        for (int mode = 0; mode < kBlitModeCount; ++mode) {
            for (int o : {0, 128, 255}) {
                for (int32_t step : {65536, 98304, 30000, 143917}) {
                    TBltDesc desc = Desc(mode, o);
                    const int32_t pos = 3 * 65536 + 1234;
                    Row whole = dst, single = dst;
                    BlendRow32Scaled(&desc, src.data(), whole.data(), 1, 297, pos, step);
                    for (int i = 0; i < 297; ++i)
                        BlendRow32Scaled(&desc, src.data(), single.data(), 1 + i, 1, pos + i * step, step);
                    ASSERT_EQ(whole, single) << "level " << level << " mode " << mode << " o " << o << " step " << step;
                }
            }
        }
    }
}

// The unit-step row a blit chooses once gives the stretched row's pixels,
// which one pixel at a time takes by the per-pixel rules: for every mode,
// opacity and processor level, over runs of transparent, opaque and
// hard-edged sources, rows ending inside a group of eight and rows shorter
// than one.
TEST(UnitStepRow32, EqualsTheStretchedRowPixelByPixel)
{
    std::mt19937 rng(41);
    Row src = RandomRow(rng, 160), dst = RandomRow(rng, 160);
    for (int i = 0; i < 160; ++i) {
        if ((i / 16) % 4 == 0) src[i] &= 0x00FFFFFF;
        if ((i / 16) % 4 == 1) src[i] |= 0xFF000000;
        if ((i / 16) % 4 == 2) src[i] = (rng() & 1) ? src[i] | 0xFF000000 : src[i] & 0x00FFFFFF;
        if ((i / 12) % 3 == 0) dst[i] |= 0xFF000000;
    }
    for (int level : kCpuLevels) {
        ScopedCpuLevel scope(level);
        for (int mode = 0; mode < kBlitModeCount; ++mode)
            for (int o : {0, 1, 128, 255})
                for (int count : {1, 3, 8, 15, 29, 141}) {
                    const TBltDesc desc = Desc(mode, o);
                    Row whole = dst, single = dst;
                    UnitStepRow32(desc)(&desc, src.data(), 5, whole.data(), 2, count);
                    for (int i = 0; i < count; ++i)
                        BlendRow32Scaled(&desc, src.data() + 5 + i, single.data(), 2 + i, 1, 0, 65536);
                    ASSERT_EQ(whole, single) << "level " << level << " mode " << mode << " o " << o << " n " << count;
                }
    }
}

TEST(BlendRow32Scaled, MixSaturatesEachChannelAtZero)
{
    // A source channel of 1 over a destination channel of 0 comes out at
    // 1 + 2·((−1·128·236) >> 16) = −1; it must stop at 0, not borrow from the
    // channel above it or from the alpha.
    TBltDesc mix = Desc(kBlitMix, 19);
    for (int level : kCpuLevels) {
        ScopedCpuLevel scope(level);
        for (int sh : {0, 8, 16}) {
            TBpp32 d = 0xFF000000, s = 0xD8000000u | (1u << sh);
            BlendRow32Scaled(&mix, &s, &d, 0, 1, 0, 0);
            EXPECT_EQ(d, 0xD8000000u) << "level " << level << " shift " << sh;
        }
    }
}

TEST(BlendRow32Scaled, StepsThroughTheSource)
{
    const Row src = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
    Row dst(6, 0);
    TBltDesc copy;
    BlendRow32Scaled(&copy, src.data(), dst.data(), 0, 6, 32768, 40000);
    // positions 0.5, 1.11, 1.72, 2.33, 2.94, 3.55
    EXPECT_EQ(dst, (Row{0xFF000001, 0xFF000002, 0xFF000002, 0xFF000003, 0xFF000003, 0xFF000004}));
}

TEST(FillRow32, Modes)
{
    TSpanOp32 fill;
    fill.mode = kFillPaint;
    fill.opacity = 0;
    fill.color = 0xFF00FF00;
    Row row = {0x00000000, 0x80102030};
    FillRow32(&fill, row.data(), 0, 2);
    EXPECT_EQ(row, (Row{0x00000000, 0x80102030}));

    fill.opacity = 128;
    fill.color = 0xC800FF00;
    row = {0x00000000, 0xFF000000, 0x00FFFFFF};
    FillRow32(&fill, row.data(), 0, 2);
    EXPECT_EQ(row[0], 0x6400FF00u);  // 128·200 / 255 = 100
    EXPECT_EQ(row[1], 0xFF006400u);  // mixed by 128·200 / 255 = 100
    EXPECT_EQ(row[2], 0x00FFFFFFu);  // outside the span

    fill.mode = kFillMix;
    fill.opacity = 0;
    fill.color = 0x00FFFFFF;
    row = {0x12000000};
    FillRow32(&fill, row.data(), 0, 1);
    EXPECT_EQ(row[0], 0x12000000u);  // (255·0 + 1·255) >> 8 = 0

    fill.mode = kFillSet;
    FillRow32(&fill, row.data(), 0, 1);
    EXPECT_EQ(row[0], 0x00FFFFFFu);
}

// Weights of an antialiased span on opaque black with opaque white: each
// channel then shows the weight.
Row SpanWeights(double xa, double xb, int width)
{
    TSpanOp32 fill;
    fill.color = 0xFFFFFFFF;
    Row row(width, 0xFF000000);
    FillRow32Antialiased(&fill, row.data(), width, xa, xb);
    for (TBpp32& p : row) p &= 0xFF;
    return row;
}

TEST(FillRow32Antialiased, EndWeights)
{
    for (int level : kCpuLevels) {
        ScopedCpuLevel scope(level);
        EXPECT_EQ(SpanWeights(2.25, 5.5, 8), (Row{0, 0, 192, 255, 255, 127, 0, 0}));
        EXPECT_EQ(SpanWeights(5.5, 2.25, 8), (Row{0, 0, 192, 255, 255, 127, 0, 0}));
        EXPECT_EQ(SpanWeights(-0.5, 0.5, 4), (Row{127, 0, 0, 0}));
        EXPECT_EQ(SpanWeights(2.25, 2.75, 4), (Row{0, 0, 127, 0}));
        EXPECT_EQ(SpanWeights(2.5, 9.0, 4), (Row{0, 0, 128, 255}));
        EXPECT_EQ(SpanWeights(-3, -1, 4), (Row{0, 0, 0, 0}));
        EXPECT_EQ(SpanWeights(4, 6, 4), (Row{0, 0, 0, 0}));
        EXPECT_EQ(SpanWeights(1e300, -1e300, 4), (Row{255, 255, 255, 255}));
    }
}

}  // namespace
}  // namespace vorn
