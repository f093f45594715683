#include "foundation/coverage_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/cpu_level.h"

namespace vorn {
namespace {

using Row = std::vector<TBpp32>;
using Bytes = std::vector<uint8_t>;

TBltDesc Paint(int mode, int opacity, TBpp32 colour)
{
    TBltDesc d;
    d.mode = static_cast<uint8_t>(mode);
    d.opacity = static_cast<uint8_t>(opacity);
    d.paintColor = colour;
    return d;
}

TBpp32 Cover1(int mode, int opacity, TBpp32 colour, uint8_t coverage, TBpp32 d)
{
    TBltDesc desc = Paint(mode, opacity, colour);
    BlendRow8To32(&desc, &coverage, 0, &d, 0, 1);
    return d;
}

// Rows a blend reads and writes: `n` coverage values in runs of clear, full
// and any; `n` destination pixels in runs of opaque, transparent and any;
// `bitBytes` ink bytes in pairs, so that whole groups of eight share a kind;
// and a colour table of any values.
struct SourceRows {
    Bytes cov, bits;
    Row dst, table;
};

SourceRows MakeSourceRows(unsigned seed, int n, size_t bitBytes)
{
    std::mt19937 rng(seed);
    SourceRows r{Bytes(n), Bytes(bitBytes), Row(n), Row(256)};
    for (int i = 0; i < n; ++i) {
        const int kind = (i / 16) % 4;
        r.cov[i] = static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : rng());
        r.dst[i] = rng();
        if ((i / 12) % 3 == 0) r.dst[i] |= 0xFF000000;
        if ((i / 12) % 3 == 1) r.dst[i] &= 0x00FFFFFF;
    }
    for (size_t i = 0; i < r.bits.size(); ++i)
        r.bits[i] = static_cast<uint8_t>(i / 2 % 3 == 0 ? 0 : i / 2 % 3 == 1 ? 0xFF : rng());
    for (auto& p : r.table) p = rng();
    return r;
}

// Calls f(desc, where) for every processor level, blend mode, paint colour
// and opacity, the descriptor reading `table`; `where` names the case. Stops
// at the first fatal failure.
template <class F>
void ForEachPaint(const Row& table, F f)
{
    for (int level : kCpuLevels) {
        ScopedCpuLevel scope(level);
        for (int mode = 0; mode < kBlitModeCount; ++mode)
            for (TBpp32 colour : {0xFF3060C0u, 0x803060C0u, 0u})
                for (int o : {0, 77, 255}) {
                    TBltDesc desc = Paint(mode, o, colour);
                    desc.colorTable = table.data();
                    f(desc, "level " + std::to_string(level) + " mode " + std::to_string(mode) + " o " +
                                std::to_string(o));
                    if (::testing::Test::HasFatalFailure()) return;
                }
    }
}

TEST(BlendRow8To32, GoldenPixels)
{
    for (int level : kCpuLevels) {
        ScopedCpuLevel scope(level);
        struct Case { int mode, o; TBpp32 c; uint8_t cov; TBpp32 d, out; } cases[] = {
            {kBlitOver, 255, 0xFFFF0000, 255, 0x80123456, 0xFFFF0000},
            {kBlitOver, 255, 0xFFFF0000, 128, 0x00000000, 0x80FF0000},
            {kBlitOver, 255, 0xFFFF0000, 128, 0xFFFFFFFF, 0xFFFF7F7F},
            {kBlitOver, 128, 0x40FF0000, 255, 0x00000000, 0x80FF0000},  // alpha cov·o/255, C's alpha unused
            {kBlitOver, 255, 0xFFFF0000, 0, 0x12345678, 0x12345678},
            {kBlitErase, 255, 0xFFFF0000, 255, 0xFF123456, 0x00000000},
            {kBlitErase, 255, 0xFFFF0000, 0, 0x80123456, 0x80123456},
            {kBlitErase, 128, 0xFFFF0000, 255, 0xC0123456, 0x40123456},
            {kBlitEraseOutside, 255, 0xFFFF0000, 255, 0x80123456, 0x80123456},
            {kBlitEraseOutside, 255, 0xFFFF0000, 0, 0xFF123456, 0x00123456},
            {kBlitMix, 255, 0x40FF0000, 255, 0xFF000000, 0x40FF0000},           // weight 255 sets C whole
            {kBlitMixByAlpha, 255, 0x40FF0000, 255, 0x80000000, 0x80FF0000},    // C's alpha not applied
            {kBlitPaintOutside, 255, 0xFF0000FF, 255, 0x80000000, 0x80000000},  // inside the coverage: nothing
            {kBlitPaintOutside, 255, 0xFF0000FF, 0, 0x80000000, 0x800000FF},
            {kBlitInverse, 255, 0xFF000000, 255, 0xFF0A141E, 0xFFF5EBE1},
            {kBlitMultiplyByAlpha, 255, 0x00000000, 255, 0xFFFFFFFF, 0xFF000000},  // paint colour 0 is opaque black
        };
        for (auto& k : cases)
            EXPECT_EQ(Cover1(k.mode, k.o, k.c, k.cov, k.d), k.out)
                << "level " << level << " mode " << k.mode << std::hex << " d " << k.d;
    }
}

// Whole rows equal the same rows done one pixel at a time, for every mode at
// both levels: the group paths must not change any result.
TEST(CoverageRows, WholeRowsEqualPixelByPixel)
{
    const int n = 211;
    const SourceRows rows = MakeSourceRows(17, n, (n + 16) / 8);
    const Bytes &cov = rows.cov, &bits = rows.bits;
    const Row &dst = rows.dst, &table = rows.table;
    ForEachPaint(table, [&](const TBltDesc& desc, const std::string& where) {
        Row whole = dst, single = dst;
        BlendRow8To32(&desc, cov.data(), 2, whole.data(), 1, n - 3);
        for (int i = 0; i < n - 3; ++i) BlendRow8To32(&desc, cov.data(), 2 + i, single.data(), 1 + i, 1);
        ASSERT_EQ(whole, single) << "8-bit " << where;
        whole = single = dst;
        BlendRow1To32(&desc, bits.data(), 5, whole.data(), 1, n - 3);
        for (int i = 0; i < n - 3; ++i) BlendRow1To32(&desc, bits.data(), 5 + i, single.data(), 1 + i, 1);
        ASSERT_EQ(whole, single) << "1-bit " << where;
    });
}

TEST(BlendRow8To32Scaled, PaintColourZeroStaysTransparent)
{
    TBltDesc desc = Paint(kBlitMultiplyByAlpha, 255, 0);
    uint8_t coverage = 255;
    TBpp32 d = 0xFFFFFFFF;
    BlendRow8To32Scaled(&desc, &coverage, &d, 0, 1, 0, 65536);
    EXPECT_EQ(d, 0xFFFFFFFFu);
}

TEST(BlendRow8To32Scaled, UnitStepMatchesThePlainRow)
{
    std::mt19937 rng(11);
    Bytes cov(48);
    Row dst(48);
    for (auto& v : cov) v = static_cast<uint8_t>(rng() % 3 == 0 ? 0 : rng());
    for (auto& p : dst) p = rng();
    Row table(256);
    for (auto& p : table) p = rng();
    for (int mode : {kBlitMixByAlpha, kBlitAddByAlpha, kBlitColorTable, kBlitPaintOutside, kBlitOver}) {
        TBltDesc desc = Paint(mode, 200, 0x80C04020);
        desc.colorTable = table.data();
        Row a = dst, b = dst;
        BlendRow8To32(&desc, cov.data(), 3, a.data(), 1, 40);
        BlendRow8To32Scaled(&desc, cov.data(), b.data(), 1, 40, 3 * 65536, 65536);
        EXPECT_EQ(a, b) << "mode " << mode;
    }
}

// Stretched rows, reduced, enlarged and mirrored, over coverage with long
// runs of nothing and of all (filled in without a gather) between varied
// stretches, equal the same rows done one pixel at a time.
TEST(BlendRow8To32Scaled, StretchedRowsEqualPixelByPixel)
{
    std::mt19937 rng(23);
    Bytes cov(2400);
    for (size_t i = 0; i < cov.size(); ++i) {
        const size_t kind = i / 300 % 3;
        cov[i] = static_cast<uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : rng());
    }
    Row dst(700);
    for (auto& p : dst) p = rng() | 0xFF000000u;
    const struct {
        int32_t pos, step;
    } walks[] = {{5 << 16, 98304}, {40 << 16, 24248}, {0, 176947}, {2300 << 16, -98304}};
    for (int mode : {kBlitMixByAlpha, kBlitPaintOutside})
        for (const auto& w : walks) {
            const TBltDesc desc = Paint(mode, 200, 0xFF3060C0u);
            Row whole = dst, single = dst;
            const int n = static_cast<int>(dst.size());
            BlendRow8To32Scaled(&desc, cov.data(), whole.data(), 0, n, w.pos, w.step);
            for (int i = 0; i < n; ++i)
                BlendRow8To32Scaled(&desc, cov.data(), single.data(), i, 1, w.pos + i * w.step, w.step);
            EXPECT_EQ(whole, single) << "mode " << mode << " step " << w.step;
        }
}

// The unit-step rows a blit chooses once give the stretched rows' pixels,
// which one pixel at a time takes by the per-pixel rules: coverage and ink,
// every mode, paint colour, opacity and processor level, rows ending inside
// a group of eight and rows shorter than one.
TEST(UnitStepRows, EqualTheStretchedRowsPixelByPixel)
{
    const int n = 200;
    const SourceRows rows = MakeSourceRows(43, n, n / 8);
    const Bytes &cov = rows.cov, &bits = rows.bits;
    const Row &dst = rows.dst, &table = rows.table;
    ForEachPaint(table, [&](const TBltDesc& desc, const std::string& where) {
        for (int count : {1, 5, 8, 15, 141}) {
            Row whole = dst, single = dst;
            UnitStepRow8To32(desc)(&desc, cov.data(), 37, whole.data(), 1, count);
            for (int i = 0; i < count; ++i)
                BlendRow8To32Scaled(&desc, cov.data() + 37 + i, single.data(), 1 + i, 1, 0, 65536);
            ASSERT_EQ(whole, single) << "8-bit " << where << " n " << count;
            whole = single = dst;
            UnitStepRow1To32(desc)(&desc, bits.data(), 13, whole.data(), 1, count);
            for (int i = 0; i < count; ++i)
                BlendRow1To32Scaled(&desc, bits.data(), single.data(), 1 + i, 1, (13 + i) << 16, 65536);
            ASSERT_EQ(whole, single) << "1-bit " << where << " n " << count;
        }
    });
}

TEST(BlendRow1To32, InkRows)
{
    const Bytes bits = {0x55};
    TBltDesc copy = Paint(kBlitCopy, 0, 0x12345678);
    Row row(8, 0x11111111);
    BlendRow1To32(&copy, bits.data(), 0, row.data(), 0, 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(row[i], i % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu) << i;

    for (int level : kCpuLevels) {
        ScopedCpuLevel scope(level);
        TBltDesc invert = Paint(kBlitXor, 255, 0);
        Row pixels = {0x12345678, 0x9ABCDEF0, 0x00000000, 0xFFFFFFFF};
        Row before = pixels;
        const uint8_t all = 0x0F;
        BlendRow1To32(&invert, &all, 0, pixels.data(), 0, 4);
        EXPECT_EQ(pixels[0], 0xEDCBA987u);
        BlendRow1To32(&invert, &all, 0, pixels.data(), 0, 4);
        EXPECT_EQ(pixels, before);

        struct Case { int mode, o; TBpp32 c, d, out; } cases[] = {
            {kBlitOver, 255, 0xFFFF0000, 0x00000000, 0xFFFF0000},
            {kBlitOver, 128, 0xC8FF0000, 0x00000000, 0x64FF0000},  // alpha o·a_C/255
            {kBlitOver, 128, 0xC8FF0000, 0xFF0000FF, 0xFF80007F},  // opaque: moved by o, C's alpha unused
            {kBlitOver, 0, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF},
            {kBlitOr, 0, 0x12345678, 0x80FFFFFF, 0xFF000000},
            {kBlitInverse, 255, 0xFF000000, 0x000A141E, 0xFF000000},  // flattened to white, then inverted
        };
        for (auto& k : cases) {
            TBltDesc desc = Paint(k.mode, k.o, k.c);
            const uint8_t ink = 1;
            TBpp32 d = k.d;
            BlendRow1To32(&desc, &ink, 0, &d, 0, 1);
            EXPECT_EQ(d, k.out) << "mode " << k.mode << std::hex << " d " << k.d;
        }
    }
}

TEST(BlendRow1To32Scaled, StepsThroughTheBits)
{
    const Bytes bits = {0x0A};  // bits 1 and 3
    TBltDesc copy;
    Row row(4, 0);
    BlendRow1To32Scaled(&copy, bits.data(), row.data(), 0, 4, 65536, 65536);
    EXPECT_EQ(row, (Row{0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}));
}

TEST(PaintRow32Masked, CoverageTimesMask)
{
    const Bytes coverage = {255, 0, 255, 255, 128};
    const Bytes mask = {255, 255, 0, 128, 255};
    Row row(5, 0xFF000000);
    TBltDesc desc = Paint(kBlitOver, 255, 0xFFFFFFFF);
    PaintRow32Masked(&desc, coverage.data(), 0, row.data(), 0, 5, mask.data());
    EXPECT_EQ(row, (Row{0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF808080, 0xFF808080}));

    desc = Paint(kBlitMixByAlpha, 255, 0x80FFFFFF);
    row.assign(5, 0x40000000);
    PaintRow32Masked(&desc, coverage.data(), 0, row.data(), 0, 5, mask.data());
    // e = 128·v/255: 128 for v = 255, 64 for v = 128
    EXPECT_EQ(row, (Row{0x40FFFFFF, 0x40000000, 0x40000000, 0x40404040, 0x40404040}));
}

}  // namespace
}  // namespace vorn
