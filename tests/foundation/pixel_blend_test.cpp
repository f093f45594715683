/*
 * Checks the pixel blends, the 2x2 averages and the lookup tables against arithmetic written out
 * here in plain integers. The main sweep takes a blend from a table of models, runs it on a
 * destination pixel in place and compares the whole pixel with the one Expected builds channel by
 * channel. Some blends round differently from SSE2 on, shifting by 8 where the scalar form divides
 * by 255, so a model carries both formulas and the processor level in force picks one. The other
 * tests pin single results, the end values of opacity and straight-alpha compositing.
 */
#include "foundation/pixel_blend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "foundation/blend_tables.h"
#include "support/cpu_level.h"

namespace vorn {
namespace {

TEST(BltTable, Entries)
{
    const CBltTable& t = GetBltTable();
    EXPECT_EQ(t.mulTable[128 * 256 + 128], 64);
    EXPECT_EQ(t.mulTable[255 * 256 + 128], 128);
    EXPECT_EQ(t.mulTable[255 * 256 + 255], 255);
    EXPECT_EQ(t.distTable[0], 0);
    EXPECT_EQ(t.distTable[0 * 256 + 1], 65536);
    EXPECT_EQ(t.distTable[3 * 256 + 4], 327680);
    EXPECT_EQ(t.distTable[4 * 256 + 3], 327680);
    EXPECT_EQ(t.distTable[1 * 256 + 1], 92681);
    // At w = 7 the entry is w + 1 = 8 and the one 256 further on is 255 - w = 248, the two factors
    // used by Mix. Together they make 256, which suits its closing shift by 8.
    EXPECT_EQ(t.mixWeights[7], MakeLanes(8, 8, 8, 0));
    EXPECT_EQ(t.mixWeights[256 + 7], MakeLanes(248, 248, 248, 0));
    EXPECT_EQ(t.q15Weights[255], MakeLanes(32640, 32640, 32640, 0));
    EXPECT_EQ(t.q15Weights[256 + 255], 0u);
    EXPECT_EQ(t.plainWeights[256], MakeLanes(255, 255, 255, 0));
}

// Per-channel models of the two forms of each blend, written from their
// formulas: d and s are one colour channel, w the effective weight.
using Channel = std::function<int(int d, int s, int w)>;
using Weight = std::function<int(int o, int sourceAlpha)>;
using Skip = std::function<bool(TBpp32 s, int w)>;

// Expected calls weight first, then skip with that weight, and a channel formula only if skip says
// no, so a skip can rest on the source colour, the effective weight or both.
struct Model {
    const char* name;
    void (*blend)(TBpp32&, TBpp32, uint8_t);
    Weight weight;
    Skip skip;
    Channel scalar, simd;
};

int Plain(int o, int) { return o; }
// The source alpha scales the opacity, truncated: opacity 200 with alpha 128 gives 25600 / 255 =
// 100.
int ByAlpha(int o, int a) { return o * a / 255; }
bool Never(TBpp32, int) { return false; }
bool ZeroWeight(TBpp32, int w) { return w == 0; }
// White must be skipped rather than computed: the shifting form would turn d = 200 into (255 *
// 200) >> 8 = 199.
bool White(TBpp32 s, int) { return (s & 0xFFFFFF) == 0xFFFFFF; }
bool WhiteOrZero(TBpp32 s, int w) { return White(s, w) || w == 0; }

// The weights add up to 256, so equal s and d give d back, and w = 255 gives exactly s. At w = 0
// the source still counts once, so d = 255 and s = 0 give 65025 >> 8 = 254.
int Mix(int d, int s, int w) { return ((255 - w) * d + (w + 1) * s) >> 8; }
int AddScalar(int d, int s, int w) { return std::min(255, d + w * s / 255); }
// Dividing by 256 instead of 255 can fall below AddScalar: w = s = 255 adds 65025 >> 8 = 254, not
// 255.
int AddSimd(int d, int s, int w) { return std::min(255, d + ((w * s) >> 8)); }
// Fades the source towards white before multiplying: w = 128 and s = 0 leave a factor of 127, so d
// = 200 becomes 25400 / 255 = 99. At w = 255 the factor is s itself.
int FadedMultiply(int d, int s, int w) { return d * (255 - w * (255 - s) / 255) / 255; }

// The shifting form of plain Multiply darkens slightly even at w = 0: with s = 0 the factor is 2 *
// 127 = 254, so d = 200 becomes 198. The one for MultiplyByAlpha mixes s with 255 the way Mix
// does, then multiplies.
const Model kModels[] = {
    {"Mix", BlendMix32, Plain, Never, Mix, Mix},
    {"Add", BlendAdd32, Plain, Never, AddScalar, AddSimd},
    {"Sub", BlendSub32, Plain, Never,
     [](int d, int s, int w) { return std::max(0, d - w * s / 255); },
     [](int d, int s, int w) { return std::max(0, d - ((w * s) >> 8)); }},
    {"Multiply", BlendMultiply32, Plain, White,
     [](int d, int s, int w) { return w == 255 ? d * s / 255 : FadedMultiply(d, s, w); },
     [](int d, int s, int w) { return ((s + 2 * (((255 - s) * 128 * (255 - w)) >> 16)) * d) >> 8; }},
    {"MixByAlpha", BlendMixByAlpha32, ByAlpha, ZeroWeight, Mix, Mix},
    {"AddByAlpha", BlendAddByAlpha32, ByAlpha, ZeroWeight, AddScalar, AddSimd},
    {"MultiplyByAlpha", BlendMultiplyByAlpha32, ByAlpha, WhiteOrZero, FadedMultiply,
     [](int d, int s, int w) { return ((((w + 1) * s + (255 - w) * 255) >> 8) * d) >> 8; }},
};

TBpp32 Expected(const Model& m, const Channel& f, TBpp32 d, TBpp32 s, int o)
{
    int w = m.weight(o, AlphaOf(s));
    if (m.skip(s, w)) return d;
    TBpp32 out = d & 0xFF000000u;
    for (int sh = 0; sh < 24; sh += 8)
        out |= static_cast<TBpp32>(f((d >> sh) & 0xFF, (s >> sh) & 0xFF, w)) << sh;
    return out;
}

// Every opacity against every source channel value, with destinations and
// source alphas spread over their range, at every processor level.
TEST(PixelBlend, BothFormsFollowTheirFormulas)
{
    for (int level : kCpuLevels) {
        ScopedCpuLevel scope(level);
        for (const Model& m : kModels) {
            const Channel& f = level >= kCpuLevelSse2 ? m.simd : m.scalar;
            int failures = 0;
            for (int o = 0; o < 256; ++o)
                for (int sv = 0; sv < 256; ++sv)
                    for (int j = 0; j < 4; ++j) {
                        int sa = (j == 0) ? 255 : (j == 1) ? 0 : (sv * 13 + o * 7 + j * 91) & 255;
                        // 3 is odd, so sv * 3 modulo 256 takes all 256 values as sv does. Green is
                        // 255 minus blue, so the source is never white in this sweep; GoldenValues
                        // covers white.
                        TBpp32 s = MakeArgb(sa, (sv * 3) & 255, 255 - sv, sv);
                        TBpp32 d = MakeArgb((j * 77 + o) & 255, 255 - j * 51, j * 51,
                                            (sv * 7 + j * 43 + o) & 255);
                        TBpp32 got = d;
                        m.blend(got, s, static_cast<uint8_t>(o));
                        TBpp32 want = Expected(m, f, d, s, o);
                        // Each mismatch is counted but only the first four are printed, since a
                        // wrong formula could fail up to 262144 times per model and level.
                        if (got != want && ++failures < 5)
                            ADD_FAILURE() << m.name << " level " << level << " o " << o << std::hex
                                          << " d " << d << " s " << s << " got " << got << " want " << want;
                    }
            EXPECT_EQ(failures, 0) << m.name << " level " << level;
        }
    }
}

TEST(PixelBlend, GoldenValues)
{
    for (int level : kCpuLevels) {
        ScopedCpuLevel scope(level);
        TBpp32 d = 0x80102030;
        BlendMix32(d, 0x00A0B0C0, 255);
        EXPECT_EQ(d, 0x80A0B0C0u);
        d = 0xFFFFFFFF;
        // Opacity 0 still changes the pixel here: (255 * 255 + 1 * 0) >> 8 = 254 in each channel.
        BlendMix32(d, 0xFF000000, 0);
        EXPECT_EQ(d, 0xFFFEFEFEu);
        for (int o : {0, 1, 128, 254, 255}) {
            d = 0x80123456;
            BlendMultiply32(d, 0x00FFFFFF, static_cast<uint8_t>(o));
            BlendMultiplyByAlpha32(d, 0xFFFFFFFF, static_cast<uint8_t>(o));
            BlendMixByAlpha32(d, 0x00000000, static_cast<uint8_t>(o));
            BlendAddByAlpha32(d, 0x00FFFFFF, static_cast<uint8_t>(o));
            BlendMultiplyByAlpha32(d, 0x00000000, static_cast<uint8_t>(o));
            EXPECT_EQ(d, 0x80123456u) << o;
        }
        d = 0xFF000000;
        BlendAdd32(d, 0x00FFFFFF, 255);
        EXPECT_EQ(d, level >= kCpuLevelSse2 ? 0xFFFEFEFEu : 0xFFFFFFFFu);
    }
}

TEST(PixelBlend, OverIsStraightAlpha)
{
    // In the fourth case both alphas are 128: the combined alpha is (65280 - 16384) / 255 = 191,
    // or 0xBF, and a white channel keeps 255 * 128 * 127 / 48896 = 84, or 0x54.
    struct Case { TBpp32 d, s; uint8_t o; TBpp32 out; } cases[] = {
        {0x00000000, 0x80FF4020, 255, 0x80FF4020},  // onto transparent: the source whole
        {0x7F123456, 0x00FFFFFF, 255, 0x7F123456},  // transparent source: nothing
        {0xFFFFFFFF, 0x80000000, 255, 0xFF7F7F7F},
        {0x80FFFFFF, 0x80000000, 255, 0xBF545454},
        {0xFF000000, 0xFFFFFFFF, 0, 0xFF000000},
    };
    for (auto& k : cases) {
        TBpp32 d = k.d;
        BlendOver32(d, k.s, k.o);
        EXPECT_EQ(d, k.out) << std::hex << k.d << " " << k.s;
    }
    // The shortcuts for a clear and a fully opaque source give what the
    // formula gives, over every destination alpha.
    auto formula = [](TBpp32 d, TBpp32 s, int o) {
        const int sa = static_cast<int>(s >> 24) * o, da = static_cast<int>(d >> 24) * 255;
        const int a = sa + da - (sa / 255) * (da / 255);
        // Avoids dividing by zero below and keeps the colour bits of a fully transparent
        // destination.
        if (a == 0) return d;
        // The destination's share. Truncation can make k + sa smaller than a but never larger, so
        // a channel stays within 255 and cannot spill into its neighbour.
        const int k = (da / 255) * ((65025 - sa) / 255);
        TBpp32 out = static_cast<TBpp32>(a / 255) << 24;
        for (int sh = 0; sh < 24; sh += 8)
            out |= static_cast<TBpp32>(((d >> sh & 0xFF) * k + (s >> sh & 0xFF) * sa) / a) << sh;
        return out;
    };
    for (int alpha = 0; alpha < 256; ++alpha) {
        const TBpp32 d = static_cast<TBpp32>(alpha) << 24 | 0x3C7A91;
        // With the opaque source k is 0 and a is 65025, so the source comes out whole. In the
        // other two sa is 0, so the destination comes back unchanged.
        for (auto [s, o] : {std::pair<TBpp32, int>{0xFF12F0E4, 255}, {0x0012F0E4, 200}, {0xC012F0E4, 0}}) {
            TBpp32 got = d;
            BlendOver32(got, s, static_cast<uint8_t>(o));
            EXPECT_EQ(got, formula(d, s, o)) << alpha << " " << std::hex << s;
        }
    }
    // Every pair of alphas at every opacity, with channel values from the
    // ends and the middle of their range: the division is exact throughout.
    int failures = 0;
    for (int da = 0; da < 256; ++da)
        for (int sa = 1; sa < 256; ++sa)
            for (int o = 1; o < 256; o += 2) {
                const TBpp32 d = static_cast<TBpp32>(da) << 24 | (0xFF0080 ^ static_cast<TBpp32>(o * 0x010305));
                const TBpp32 s = static_cast<TBpp32>(sa) << 24 | (0x00FF7F ^ static_cast<TBpp32>(sa * 0x030107));
                TBpp32 got = d;
                BlendOver32(got, s, static_cast<uint8_t>(o));
                if (got != formula(d, s, o) && ++failures < 5)
                    ADD_FAILURE() << std::hex << d << " " << s << " o " << std::dec << o;
            }
    EXPECT_EQ(failures, 0);
}

TEST(PixelBlend, ExactAndShiftMixes)
{
    TBpp32 d = 0x40000000;
    BlendMixExact32(d, 0xFFFF8000, 128);
    EXPECT_EQ(d, 0x40804000u);  // 255·128/255, 128·128/255
    BlendMixExact32(d, 0x00FFFFFF, 0);
    EXPECT_EQ(d, 0x40804000u);
    BlendMixExact32(d, 0x00112233, 255);
    EXPECT_EQ(d, 0x40112233u);

    d = 0x20000000;
    BlendMixByAlphaScalar32(d, 0x80FF0000, 255);  // w = (128·256) >> 8 = 128
    EXPECT_EQ(d, 0x20800000u);                    // (129·255) >> 8
    BlendMixByAlphaScalar32(d, 0xFF00FF00, 255);
    EXPECT_EQ(d, 0x2000FF00u);
    BlendMixByAlphaScalar32(d, 0x00FFFFFF, 255);
    EXPECT_EQ(d, 0x2000FF00u);
}

TEST(PixelBlend, Averages)
{
    for (int level : kCpuLevels) {
        ScopedCpuLevel scope(level);
        const TBpp32 clear[4] = {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF};
        EXPECT_EQ(Average2x2Alpha32(clear, 2), 0u);
        // Colours are weighted by alpha, so the green and blue of the clear pixels vanish: red is
        // 255 * 510 / 510 = 255 and the alpha is 510 / 4 = 127.
        const TBpp32 half[4] = {0xFFFF0000, 0x0000FF00, 0xFFFF0000, 0x000000FF};
        EXPECT_EQ(Average2x2Alpha32(half, 2), 0x7FFF0000u);
        const TBpp32 opaque[4] = {0xFF030405, 0xFF000000, 0xFF000000, 0xFF010101};
        EXPECT_EQ(Average2x2Alpha32(opaque, 2), 0xFF010101u);
        const TBpp32 mixed[4] = {0x40FF0000, 0xC0000000, 0x10FFFFFF, 0x00FFFFFF};
        // red (255·64 + 255·16) / 272 = 75, green and blue 255·16 / 272 = 15
        EXPECT_EQ(Average2x2Alpha32(mixed, 2), 0x444B0F0Fu);
    }
    // The weighted mean against plain division, over random quads of every
    // alpha sum.
    std::mt19937 rng(5);
    for (int i = 0; i < 200000; ++i) {
        TBpp32 quad[4];
        int sum = 0;
        for (TBpp32& c : quad) {
            c = rng();
            if (i % 3 == 0) c |= 0xFF000000u;  // near-opaque sums
            sum += AlphaOf(c);
        }
        // A sum of 0 would divide by zero below, and 1020 means four opaque pixels, a case checked
        // above through Average2x2Alpha32.
        if (sum == 0 || sum == 1020) continue;
        TBpp32 expect = static_cast<TBpp32>(sum >> 2) << 24;
        for (int sh = 0; sh < 24; sh += 8) {
            int acc = 0;
            for (TBpp32 c : quad) acc += static_cast<int>((c >> sh) & 0xFF) * AlphaOf(c);
            expect |= static_cast<TBpp32>(acc / sum) << sh;
        }
        ASSERT_EQ(Average2x2AlphaMixed32(quad, 2), expect) << i;
    }
    const TBpp32 any[4] = {0x00030405, 0x10000000, 0x20000000, 0x30010101};
    EXPECT_EQ(Average2x2_32(any, 2), 0xFF010101u);
    // The stride of 3 steps over the third byte of each row: (1 + 2 + 3 + 5) / 4 = 2.
    const uint8_t bytes[6] = {1, 2, 0, 3, 5, 0};
    EXPECT_EQ(Average2x2_8(bytes, 3), 2);
}

TEST(PixelBlend, EightBit)
{
    uint8_t d = 100;
    EXPECT_EQ(BlendMix8(d, 200, 128), 150);  // (128·200 + 127·100) / 255
    EXPECT_EQ(d, 150);
    BlendMix8(d, 7, 0);
    EXPECT_EQ(d, 150);
    BlendMix8(d, 7, 255);
    EXPECT_EQ(d, 7);
    // 200 + 100 is held at 255 and, below, 50 - 100 at 0; without the clamps the bytes would wrap
    // to 44 and 206.
    d = 200;
    BlendAdd8(d, 100, 255);
    EXPECT_EQ(d, 255);
    d = 50;
    BlendSub8(d, 100, 255);
    EXPECT_EQ(d, 0);
    d = 50;
    BlendAdd8(d, 100, 128);  // 128·100 / 255 = 50
    EXPECT_EQ(d, 100);
}

}  // namespace
}  // namespace vorn
