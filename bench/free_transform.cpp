// The free transform's fill: a 2000 x 2000 floating image turned 30 degrees
// at scale 1.5 into a 4000 x 4000 layer, filtered and unfiltered, at each
// depth. Target: the filtered 32-bit case under 150 ms on one core.
#include <benchmark/benchmark.h>

#include <cmath>

#include "commands/transform_image.h"
#include "bench_require.h"
#include "foundation/numeric.h"

namespace vorn {
namespace {

constexpr int kSource = 2000;
constexpr int kTarget = 4000;
constexpr double kAngle = kPi / 6;
constexpr double kScale = 1.5;

template <class TTiled>
void FillSource(TTiled& source)
{
    BenchRequire(source.Resize(kSource, kSource));
    for (int y = 0; y < kSource; ++y)
        for (int x = 0; x < kSource; ++x)
            if ((x ^ y) & 8) source.SetPixel(x, y, sizeof(typename TTiled::TStored) == 4 ? 0xFF3060C0u : 1u | 0xF0u);
}

template <class TTiled>
void BM_Transform(benchmark::State& state)
{
    TTiled source;
    FillSource(source);
    TTransformPixelParam param;
    param.filter = static_cast<uint8_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        TTiled target;
        BenchRequire(target.Resize(kTarget, kTarget));
        state.ResumeTiming();
        TransformTileImage(target, kTarget / 2, kTarget / 2, kAngle, kScale, kScale, source, param);
        benchmark::DoNotOptimize(target.tileCount);
        state.PauseTiming();
        target.FreeAllTiles();
        state.ResumeTiming();
    }
}
BENCHMARK_TEMPLATE(BM_Transform, CImageTile32)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Transform, CImageTile8)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_Transform, CImageTile1)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
