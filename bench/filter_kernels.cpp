// The long filters on an A4 page at 600 dpi (4961 x 7016) of a 32-bit layer:
// the Gaussian blur at sigma 20, the motion blur of length 10, the radial
// blur of strength 25 about the page's centre and the colour reduction to
// 256 colours by median cut. Beside each, the nearest operation of
// ImageMagick's library (Magick++, benchmark only, one thread) on the same
// picture: its separable blur, its motion blur, its rotational blur (it has
// no zoom blur, so that pair compares work done, not the same effect) and
// its quantize to 256 colours (an octree, not a median cut).
#include <benchmark/benchmark.h>

#include <Magick++.h>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "filters/colour_reduction.h"
#include "filters/line_blurs.h"
#include "foundation/engine_env.h"
#include "foundation/gauss_blur.h"
#include "bench_require.h"
#include "magick_peer.h"

namespace vorn {
namespace {

// The test run of every benchmark (VORN_BENCH_SMOKE set) takes an A4 page at
// 150 dpi: it only checks that each case runs clean under the sanitizers.
const bool kSmoke = std::getenv("VORN_BENCH_SMOKE") != nullptr;
const int kPageWidth = kSmoke ? 1240 : 4961, kPageHeight = kSmoke ? 1754 : 7016;
constexpr double kSigma = 20, kMotionLength = 10, kRadialStrength = 25;

// Soft colour ramps crossed by a fine pattern, opaque: enough distinct
// colours for the reduction and edges for the blurs.
const std::vector<TBpp32>& PagePixels()
{
    static const std::vector<TBpp32> pixels = [] {
        std::vector<TBpp32> p(static_cast<size_t>(kPageWidth) * kPageHeight);
        for (int y = 0; y < kPageHeight; ++y)
            for (int x = 0; x < kPageWidth; ++x) {
                const uint32_t r = x * 255 / kPageWidth, g = y * 255 / kPageHeight, b = ((x ^ y) & 63) * 4;
                p[static_cast<size_t>(y) * kPageWidth + x] = 0xFF000000u | r << 16 | g << 8 | b;
            }
        return p;
    }();
    return pixels;
}

void FillPage(CImageTile32& image)
{
    const std::vector<TBpp32>& p = PagePixels();
    BenchRequire(image.Resize(kPageWidth, kPageHeight));
    // StoreRow reads whole tile segments of a grid-wide row, so each row goes
    // through the image's own row buffer, which has the padding.
    const CImageTile32::CRowBufferHold hold(image);
    TBpp32* row = image.rowBuffer.get();
    for (int y = 0; y < kPageHeight; ++y) {
        std::copy_n(&p[static_cast<size_t>(y) * kPageWidth], kPageWidth, row);
        image.StoreRow(row, 0, y, kPageWidth);
    }
}

TFilterArea WholePage()
{
    TFilterArea area;
    area.rect = NRECT(0, 0, kPageWidth, kPageHeight);
    return area;
}

Magick::Image MagickPage()
{
    OneThreadForMagick();
    return Magick::Image(kPageWidth, kPageHeight, "BGRA", Magick::CharPixel, PagePixels().data());
}

// The blur at the processor level the program detects at start-up.
void BM_GaussBlur32(benchmark::State& state)
{
    const int32_t savedLevel = GetEngineEnv().cpuLevel;
    DetectCpuLevel(&GetEngineEnv().cpuLevel);
    CImageTile32 source, destination;
    FillPage(source);
    BenchRequire(destination.Resize(kPageWidth, kPageHeight));
    for (auto _ : state) benchmark::DoNotOptimize(GaussBlur32(WholePage(), source, destination, kSigma));
    GetEngineEnv().cpuLevel = savedLevel;
}
BENCHMARK(BM_GaussBlur32)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MagickGaussBlur(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Magick::Image image = MagickPage();
        state.ResumeTiming();
        image.blur(3 * kSigma, kSigma);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_MagickGaussBlur)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MotionBlur32(benchmark::State& state)
{
    CImageTile32 source, destination;
    FillPage(source);
    BenchRequire(destination.Resize(kPageWidth, kPageHeight));
    for (auto _ : state)
        benchmark::DoNotOptimize(MotionBlurInto32(WholePage(), source, destination, {kMotionLength, 0.0}));
}
BENCHMARK(BM_MotionBlur32)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MagickMotionBlur(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Magick::Image image = MagickPage();
        state.ResumeTiming();
        image.motionBlur(2 * kMotionLength, kMotionLength, 0);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_MagickMotionBlur)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RadialBlur32(benchmark::State& state)
{
    CImageTile32 source, destination;
    FillPage(source);
    BenchRequire(destination.Resize(kPageWidth, kPageHeight));
    for (auto _ : state)
        benchmark::DoNotOptimize(
            RadialBlurInto32(WholePage(), source, destination, {kRadialStrength, kPageWidth / 2, kPageHeight / 2}));
}
BENCHMARK(BM_RadialBlur32)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MagickRotationalBlur(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Magick::Image image = MagickPage();
        state.ResumeTiming();
        image.rotationalBlur(2);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_MagickRotationalBlur)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MedianCut256(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        CImageTile32 image;
        FillPage(image);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ReduceColours32(image, 256, nullptr));
    }
}
BENCHMARK(BM_MedianCut256)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MagickQuantize256(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Magick::Image image = MagickPage();
        state.ResumeTiming();
        image.quantizeColors(256);
        image.quantizeDither(false);
        image.quantize();
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_MagickQuantize256)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace vorn
