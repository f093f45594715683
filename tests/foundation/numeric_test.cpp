/*
 * Checks the numeric helpers and the processor level detection against tables of worked cases,
 * mostly at the edges: negative operands, zero, NaN, values past 32 bits and exact quarter turns.
 * The helpers are tested one by one, except that the random test first seeds the generator
 * Random01 draws from. The processor level is computed from feature words passed in as arguments,
 * so that machines other than the one running the test can be tried too.
 */
#include "foundation/numeric.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/engine_env.h"
#include "platform/random15.h"

namespace vorn {
namespace {

TEST(Numeric, RoundHalfAway)
{
    struct Case { double in, out; } cases[] = {
        {2.5, 3}, {-2.5, -3}, {-0.4, 0}, {2.49, 2}, {-1.6, -2}, {0, 0},
        // Past the 32-bit range, where typed sizes and scale factors reach.
        {3e9 + 0.5, 3000000001}, {-3e9 - 0.5, -3000000001}, {1e300, 1e300},
    };
    for (auto& k : cases) EXPECT_EQ(RoundHalfAway(k.in), k.out) << k.in;
}

TEST(Numeric, CalcRowStride)
{
    // Rows are padded to whole 4-byte units and the padding is given in bits: 72 bits need 12
    // bytes, which is 96 bits, leaving 24.
    struct Case { int bits, stride, pad; } cases[] = {
        {24, 4, 8}, {1, 4, 31}, {72, 12, 24}, {64, 8, 0}, {0, 0, 0},
    };
    for (auto& k : cases) {
        int stride = -1, pad = -1;
        CalcRowStride(k.bits, &stride, &pad);
        EXPECT_EQ(stride, k.stride) << k.bits;
        EXPECT_EQ(pad, k.pad) << k.bits;
    }
}

TEST(Numeric, MultiplesAndModulo)
{
    // Rounds towards minus infinity, where C++ division would truncate -5 / 4 to -1 and give -4.
    EXPECT_EQ(FloorToMultiple(-5, 4), -8);
    EXPECT_EQ(FloorToMultiple(-8, 4), -8);
    EXPECT_EQ(FloorToMultiple(5, 4), 4);
    EXPECT_EQ(CeilToMultiple(5, 4), 8);
    EXPECT_EQ(CeilToMultiple(8, 4), 8);
    EXPECT_EQ(PositiveMod(-4, 4), 0);
    // -5 = -2 * 4 + 3, so the result stays within 0 .. 3, unlike the % operator, which gives -1.
    EXPECT_EQ(PositiveMod(-5, 4), 3);
    EXPECT_EQ(PositiveMod(9, 4), 1);
    // Zero passes as a power of two, so a caller that divides by the value has to rule it out
    // itself.
    EXPECT_TRUE(IsPowerOfTwo(0));
    EXPECT_TRUE(IsPowerOfTwo(64));
    EXPECT_FALSE(IsPowerOfTwo(96));
    EXPECT_TRUE(IsPowerOfTwo(static_cast<int>(0x80000001u)));  // bit 31 not examined
}

TEST(Numeric, AnglesAndRoots)
{
    EXPECT_EQ(SafeAtan2(0, 0), 0);
    EXPECT_DOUBLE_EQ(SafeAtan2(-1, 0), -kPi / 2);
    EXPECT_DOUBLE_EQ(SafeAtan2(1, 0), kPi / 2);
    EXPECT_EQ(SafeSqrt(-4), 0);
    EXPECT_EQ(SafeSqrt(NAN), 0);
    EXPECT_DOUBLE_EQ(Hypot(3, 4), 5);
    EXPECT_DOUBLE_EQ(RadToDeg(DegToRad(90)), 90);
    // The fraction keeps the sign of its input; it is not measured from the floor, which would
    // give 0.75.
    EXPECT_DOUBLE_EQ(FractionalPart(-1.25), -0.25);
    // A resolution of 0 gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(PixelToCm(600, 0), 0);
    EXPECT_NEAR(CmToPixel(2.54, 600), 600, 1e-9);
}

TEST(Numeric, TurnSinCosIsExactAtQuarterTurns)
{
    // Compared exactly on purpose: std::sin(kPi) is a tiny nonzero number, which would fail here.
    struct Case {
        double angle, s, c;
    } cases[] = {
        {0, 0, 1}, {90 * kPi / 180, 1, 0}, {kPi, 0, -1}, {270 * kPi / 180, -1, 0},
        {-kPi / 2, -1, 0}, {5 * kPi, 0, -1},
    };
    for (const Case& k : cases) {
        // Starts at 9, which no sine or cosine can be, so an output left unwritten shows up.
        double s = 9, c = 9;
        TurnSinCos(k.angle, s, c);
        EXPECT_EQ(s, k.s) << k.angle;
        EXPECT_EQ(c, k.c) << k.angle;
    }
    // Any other angle keeps the library's values.
    for (const double a : {0.5, kPi / 6, kPi / 2 + 1e-6, -2.0}) {
        double s, c;
        TurnSinCos(a, s, c);
        EXPECT_EQ(s, std::sin(a)) << a;
        EXPECT_EQ(c, std::cos(a)) << a;
    }
}

TEST(Numeric, Random01ReachesBothEnds)
{
    SeedRandom15(12345);
    bool zero = false, one = false;
    // Stops as soon as both ends have been seen; the limit only bounds a run in which one never
    // comes up.
    for (int i = 0; i < 2000000 && !(zero && one); ++i) {
        double r = Random01();
        ASSERT_GE(r, 0.0);
        ASSERT_LE(r, 1.0);
        zero |= r == 0.0;
        one |= r == 1.0;
    }
    EXPECT_TRUE(zero);
    EXPECT_TRUE(one);
}

TEST(EngineEnv, LevelCountsTheThreeFeatureBits)
{
    const uint32_t mmx = 1u << 23, sse = 1u << 25, sse2 = 1u << 26;
    EXPECT_EQ(CpuLevelFromFeatures(0, mmx | sse | sse2), 0);
    EXPECT_EQ(CpuLevelFromFeatures(1, mmx | sse | sse2), 3);
    // The level is the number of bits set, not the highest feature present, so a missing MMX
    // lowers it to 2 even with SSE2.
    EXPECT_EQ(CpuLevelFromFeatures(1, sse | sse2), 2);  // no MMX: scalar blends
    EXPECT_EQ(CpuLevelFromFeatures(1, 0xFFFFFFFFu & ~(mmx | sse | sse2)), 0);

    // AVX2 counts only with its cpuid bits and the states the system saves.
    const uint32_t osxsave = 1u << 27, avx = 1u << 28, avx2 = 1u << 5;
    // The first row meets every condition for level 4; each later row takes one away. States 7 has
    // the AVX bit (value 4) set, and 3 lacks it.
    struct { uint32_t maxLeaf, edx, ecx, ebx; uint64_t states; int level; } cases[] = {
        {7, mmx | sse | sse2, osxsave | avx, avx2, 7, 4},
        {6, mmx | sse | sse2, osxsave | avx, avx2, 7, 3},     // no leaf 7
        {7, mmx | sse | sse2, avx, avx2, 7, 3},               // no xgetbv
        {7, mmx | sse | sse2, osxsave, avx2, 7, 3},           // no AVX
        {7, mmx | sse | sse2, osxsave | avx, 0, 7, 3},        // no AVX2
        {7, mmx | sse | sse2, osxsave | avx, avx2, 3, 3},     // AVX state not saved
        {7, sse | sse2, osxsave | avx, avx2, 7, 2},           // below SSE2 no AVX2 either
    };
    for (const auto& c : cases)
        EXPECT_EQ(CpuLevelFromFeatures(c.maxLeaf, c.edx, c.ecx, c.ebx, c.states), c.level)
            << c.maxLeaf << std::hex << " " << c.ecx << " " << c.ebx << " " << c.states;

    int32_t level = -1;
    int r = DetectCpuLevel(&level);
    // The level is handed back twice, as the return value and through the pointer, and the two
    // must agree.
    EXPECT_EQ(r, level);
#if defined(__x86_64__)
    EXPECT_GE(level, 3);  // every x86-64 processor has all three
#endif
}

}  // namespace
}  // namespace vorn
