// Grow and shrink of an A4 selection mask at 600 dpi (4961 x 7016), whole
// (Select All) and ragged, by radii 1 to 400; and the 8-bit Gaussian of a
// large ellipse mask at sigma 5 and 50, side by side with the same blur
// through ImageMagick's library (Magick++, benchmark only, one thread, its
// separable blur; its gaussianBlur convolves a whole square kernel and takes
// seconds at sigma 5) on the same 8-bit plane.
#include <benchmark/benchmark.h>
#include <Magick++.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "commands/tile_morphology.h"
#include "foundation/gauss_blur.h"
#include "bench_require.h"
#include "magick_peer.h"

namespace vorn {
namespace {

constexpr int kPageWidth = 4961;
constexpr int kPageHeight = 7016;
constexpr int kEllipseSide = 2048;

enum TMaskKind { kMaskAll = 0, kMaskRagged = 1 };

void BuildMask(CImageTile8& mask, int kind)
{
    BenchRequire(mask.Resize(kPageWidth, kPageHeight));
    TSpanOp fill;
    fill.value = 255;
    if (kind == kMaskAll) {
        mask.SpanFillRect(fill, 0, 0, kPageWidth, kPageHeight);
        return;
    }
    // Panels with jagged, soft-stepped edges: every row a run of its own.
    uint32_t seed = 12345;
    for (int y = 300; y < kPageHeight - 300; ++y) {
        seed = seed * 1103515245u + 12345u;
        const int jitter = static_cast<int>((seed >> 16) % 40);
        fill.value = static_cast<uint8_t>(128 + (seed >> 8) % 128);
        mask.SpanFillRect(fill, 300 + jitter, y, kPageWidth / 2 - 400 - jitter, 1);
        mask.SpanFillRect(fill, kPageWidth / 2 + jitter, y, kPageWidth / 2 - 300 - 2 * jitter, 1);
    }
}

void BM_Grow(benchmark::State& state)
{
    CImageTile8 mask, result;
    BuildMask(mask, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(GrowInto(mask, result, static_cast<int32_t>(state.range(1)), nullptr));
}
void BM_Shrink(benchmark::State& state)
{
    CImageTile8 mask, result;
    BuildMask(mask, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ShrinkInto(mask, result, static_cast<int32_t>(state.range(1)), nullptr));
}
void MorphologyArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"ragged", "r"});
    for (int kind : {kMaskAll, kMaskRagged})
        for (int r : {1, 10, 100, 400}) b->Args({kind, r});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Grow)->Apply(MorphologyArgs);
BENCHMARK(BM_Shrink)->Apply(MorphologyArgs);

// A filled ellipse touching the sides of the square plane.
std::vector<uint8_t> EllipsePlane()
{
    std::vector<uint8_t> plane(static_cast<size_t>(kEllipseSide) * kEllipseSide, 0);
    const double c = kEllipseSide / 2.0, rx = c - 20, ry = c * 0.7;
    for (int y = 0; y < kEllipseSide; ++y) {
        const double t = (y + 0.5 - c) / ry;
        if (std::fabs(t) >= 1) continue;
        const double half = rx * std::sqrt(1 - t * t);
        for (int x = static_cast<int>(c - half); x < static_cast<int>(c + half); ++x)
            plane[static_cast<size_t>(y) * kEllipseSide + x] = 255;
    }
    return plane;
}

void BM_GaussBlur8(benchmark::State& state)
{
    const std::vector<uint8_t> plane = EllipsePlane();
    CImageTile8 source, destination;
    BenchRequire(source.Resize(kEllipseSide, kEllipseSide));
    for (int y = 0; y < kEllipseSide; ++y) source.StoreRow(&plane[static_cast<size_t>(y) * kEllipseSide], 0, y, kEllipseSide);
    BenchRequire(destination.Resize(kEllipseSide, kEllipseSide));
    TFilterArea area;
    area.rect = NRECT(0, 0, kEllipseSide, kEllipseSide);
    for (auto _ : state) benchmark::DoNotOptimize(GaussBlur8(area, source, destination, static_cast<double>(state.range(0))));
}
BENCHMARK(BM_GaussBlur8)->ArgName("sigma")->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_MagickGaussianBlur(benchmark::State& state)
{
    OneThreadForMagick();
    const std::vector<uint8_t> plane = EllipsePlane();
    const double sigma = static_cast<double>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Magick::Image image(kEllipseSide, kEllipseSide, "I", Magick::CharPixel, plane.data());
        state.ResumeTiming();
        image.blur(3 * sigma, sigma);  // the separable form, as ours
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_MagickGaussianBlur)->ArgName("sigma")->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
