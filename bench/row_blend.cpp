// Row blends on rows of 4096 pixels at the scalar level (0), the SSE2 level
// (3) and, where the processor has it, the AVX2 level (4), in megapixels per
// second, with pixman's OVER operator on the same
// rows (premultiplied) as the reference compositor.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <random>
#include <vector>

#include "foundation/blit_desc.h"
#include "foundation/coverage_rows.h"
#include "foundation/engine_env.h"
#include "foundation/row_ops32.h"
#include "foundation/row_ops8.h"

namespace vorn {
namespace {

constexpr int kWidth = 4096;

enum RowKind { kRealistic = 0, kAllPartial = 1 };

// Alpha of each pixel: realistic layer content is about 60 % transparent,
// 30 % opaque and 10 % partly transparent, in runs; the other kind is all
// partly transparent.
std::vector<uint8_t> MakeAlphas(RowKind kind)
{
    std::mt19937 rng(1234);
    std::vector<uint8_t> a(kWidth);
    int i = 0;
    while (i < kWidth) {
        int run = 4 + static_cast<int>(rng() % 60);
        int pick = static_cast<int>(rng() % 100);
        for (int k = 0; k < run && i < kWidth; ++k, ++i) {
            int partial = 1 + static_cast<int>(rng() % 254);
            if (kind == kAllPartial)
                a[i] = static_cast<uint8_t>(partial);
            else
                a[i] = static_cast<uint8_t>(pick < 60 ? 0 : pick < 90 ? 255 : partial);
        }
    }
    return a;
}

std::vector<TBpp32> MakeSource(RowKind kind)
{
    std::mt19937 rng(99);
    std::vector<uint8_t> a = MakeAlphas(kind);
    std::vector<TBpp32> row(kWidth);
    for (int i = 0; i < kWidth; ++i) row[i] = (rng() & 0x00FFFFFFu) | static_cast<TBpp32>(a[i]) << 24;
    return row;
}

std::vector<TBpp32> MakeCanvas()
{
    std::mt19937 rng(5);
    std::vector<TBpp32> row(kWidth);
    for (auto& p : row) p = rng() | 0xFF000000u;
    return row;
}

std::vector<uint8_t> MakeInkBits(RowKind kind)
{
    std::vector<uint8_t> a = MakeAlphas(kind), bits(kWidth / 8, 0);
    for (int i = 0; i < kWidth; ++i)
        if (a[i] >= 128) bits[i >> 3] = static_cast<uint8_t>(bits[i >> 3] | (1 << (i & 7)));
    return bits;
}

// Times op(), which writes the row dst of kWidth pixels, and reports
// megapixels per second.
template <class Row, class Op>
void TimeRow(benchmark::State& state, Row& dst, Op op)
{
    for (auto _ : state) {
        op();
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.counters["Mpix/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kWidth / 1e6, benchmark::Counter::kIsRate);
}

// The row kind given by argument `arg`, named in the label.
RowKind KindArgument(benchmark::State& state, int arg)
{
    const auto kind = static_cast<RowKind>(state.range(arg));
    state.SetLabel(kind == kRealistic ? "realistic" : "all-partial");
    return kind;
}

// Arguments: mode, cpu level, row kind; returns the row kind.
RowKind SetUp(benchmark::State& state, TBltDesc& desc)
{
    GetEngineEnv().cpuLevel = static_cast<int32_t>(state.range(1));
    desc.mode = static_cast<uint8_t>(state.range(0));
    desc.opacity = 255;
    desc.paintColor = 0xFF3060C0;
    return KindArgument(state, 2);
}

void BM_BlendRow32(benchmark::State& state)
{
    TBltDesc desc;
    auto src = MakeSource(SetUp(state, desc));
    auto dst = MakeCanvas();
    TimeRow(state, dst, [&] { BlendRow32(&desc, src.data(), 0, dst.data(), 0, kWidth); });
}

void BM_BlendRow8To32(benchmark::State& state)
{
    TBltDesc desc;
    auto coverage = MakeAlphas(SetUp(state, desc));
    auto dst = MakeCanvas();
    TimeRow(state, dst, [&] { BlendRow8To32(&desc, coverage.data(), 0, dst.data(), 0, kWidth); });
}

void BM_BlendRow1To32(benchmark::State& state)
{
    TBltDesc desc;
    auto bits = MakeInkBits(SetUp(state, desc));
    auto dst = MakeCanvas();
    TimeRow(state, dst, [&] { BlendRow1To32(&desc, bits.data(), 0, dst.data(), 0, kWidth); });
}

// Arguments: fill mode, cpu level; a half-transparent colour on the canvas.
void BM_FillRow32(benchmark::State& state)
{
    GetEngineEnv().cpuLevel = static_cast<int32_t>(state.range(1));
    TSpanOp32 fill;
    fill.mode = static_cast<uint8_t>(state.range(0));
    fill.opacity = 200;
    fill.color = 0x803060C0;
    auto dst = MakeCanvas();
    TimeRow(state, dst, [&] { FillRow32(&fill, dst.data(), 0, kWidth); });
}

// Arguments: mode, cpu level, row kind: 8-bit coverage blended into 8-bit ink.
void BM_BlendRow8(benchmark::State& state)
{
    GetEngineEnv().cpuLevel = static_cast<int32_t>(state.range(1));
    TBltDesc8 desc;
    desc.mode = static_cast<uint8_t>(state.range(0));
    desc.opacity = 200;
    desc.paintValue = 255;
    auto src = MakeAlphas(KindArgument(state, 2));
    std::vector<uint8_t> dst(kWidth, 64);
    TimeRow(state, dst, [&] { BlendRow8(&desc, src.data(), 0, dst.data(), 0, kWidth); });
}

// pixman's OVER of the same source (premultiplied) onto the same canvas.
void BM_PixmanOver(benchmark::State& state)
{
    auto src = MakeSource(KindArgument(state, 0));
    for (auto& p : src) {
        uint32_t a = p >> 24;
        uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
        p = a << 24 | r << 16 | g << 8 | b;
    }
    auto dst = MakeCanvas();
    pixman_image_t* s = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, 1, src.data(), kWidth * 4);
    pixman_image_t* d = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, 1, dst.data(), kWidth * 4);
    TimeRow(state, dst, [&] { pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, 1); });
    pixman_image_unref(s);
    pixman_image_unref(d);
}

// The scalar level, the SSE2 level and every higher level of this processor.
std::vector<int> Levels()
{
    int32_t detected = 0;
    DetectCpuLevel(&detected);
    std::vector<int> levels = {0};
    for (int level = kCpuLevelSse2; level <= std::max(detected, kCpuLevelSse2); ++level) levels.push_back(level);
    return levels;
}

void ModesLevelsKinds(benchmark::internal::Benchmark* b, std::initializer_list<int> modes)
{
    for (int mode : modes)
        for (int level : Levels())
            for (int kind : {kRealistic, kAllPartial}) b->Args({mode, level, kind});
}

BENCHMARK(BM_BlendRow32)->Apply([](auto* b) {
    ModesLevelsKinds(
        b, {kBlitMix, kBlitMultiply, kBlitMixByAlpha, kBlitMultiplyByAlpha, kBlitAddByAlpha, kBlitInverse, kBlitOver});
});
BENCHMARK(BM_BlendRow8To32)->Apply([](auto* b) {
    ModesLevelsKinds(b, {kBlitMixByAlpha, kBlitPaintOutside, kBlitOver});
});
BENCHMARK(BM_BlendRow1To32)->Apply([](auto* b) { ModesLevelsKinds(b, {kBlitMixByAlpha, kBlitOver}); });
BENCHMARK(BM_FillRow32)->Apply([](auto* b) {
    for (int mode : {kFillMix, kFillPaint})
        for (int level : Levels()) b->Args({mode, level});
});
BENCHMARK(BM_BlendRow8)->Apply([](auto* b) { ModesLevelsKinds(b, {kBlitMix, kBlitPaintValue}); });
BENCHMARK(BM_PixmanOver)->Arg(kRealistic)->Arg(kAllPartial);

}  // namespace
}  // namespace vorn
