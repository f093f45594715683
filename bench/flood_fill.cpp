// Seed fills on an A4 page at 600 dpi (4961 x 7016): a large open area on a
// layer and on the document composite, and a worst case of single-pixel
// holes that cuts every row into short runs. Reports the seeds taken and
// the most seeds waiting at once (the fill's seed memory).
#include <benchmark/benchmark.h>

#include "commands/flood_fill.h"
#include "document/manga_engine.h"
#include "bench_require.h"

namespace vorn {
namespace {

constexpr int kPageWidth = 4961;
constexpr int kPageHeight = 7016;

void ReportSeeds(benchmark::State& state, const TFloodFillStats& stats)
{
    state.counters["seeds"] = static_cast<double>(stats.seeds);
    state.counters["peak_waiting"] = static_cast<double>(stats.peakWaiting);
    state.counters["peak_seed_bytes"] = static_cast<double>(stats.peakWaiting * 2 * sizeof(int32_t));
}

// An open page with a frame line a quarter in, the fill started outside it.
void DrawFrame(CImageTile8& image)
{
    TSpanOp ink;
    ink.value = 255;
    const int x0 = kPageWidth / 4, y0 = kPageHeight / 4;
    const int w = kPageWidth / 2, h = kPageHeight / 2;
    image.SpanFillRect(ink, x0, y0, w, 3);
    image.SpanFillRect(ink, x0, y0 + h, w, 3);
    image.SpanFillRect(ink, x0, y0, 3, h);
    image.SpanFillRect(ink, x0 + w, y0, 3, h + 3);
}

void BM_FloodFillLayer(benchmark::State& state)
{
    CImageTile8 image, mask;
    BenchRequire(image.Resize(kPageWidth, kPageHeight));
    BenchRequire(mask.Resize(kPageWidth, kPageHeight));
    DrawFrame(image);
    TFloodFillStats stats;
    for (auto _ : state) {
        state.PauseTiming();
        mask.FreeAllTiles();
        state.ResumeTiming();
        benchmark::DoNotOptimize(FloodFillTile8(image, mask, 10, 10, 255, 1, nullptr, &stats));
    }
    ReportSeeds(state, stats);
}
BENCHMARK(BM_FloodFillLayer)->Unit(benchmark::kMillisecond);

void BM_FloodFillComposite(benchmark::State& state)
{
    CMangaEngine document;
    BenchRequire(document.InitDocument(kPageWidth, kPageHeight, 1));
    DrawFrame(document.GetActiveLayer()->image8);
    CImageTile8 mask;
    BenchRequire(mask.Resize(kPageWidth, kPageHeight));
    TFloodFillStats stats;
    for (auto _ : state) {
        state.PauseTiming();
        mask.FreeAllTiles();
        document.ClearCompositeCache();
        state.ResumeTiming();
        benchmark::DoNotOptimize(FloodFillComposite(document, mask, 10, 10, 255, 1, nullptr, &stats));
    }
    ReportSeeds(state, stats);
}
BENCHMARK(BM_FloodFillComposite)->Unit(benchmark::kMillisecond);

// Holes on every other row, every third pixel, staggered: the region stays
// connected but every row splits into runs of two pixels.
void BM_FloodFillHoles(benchmark::State& state)
{
    constexpr int kSide = 2048;
    CImageTile8 image, mask;
    BenchRequire(image.Resize(kSide, kSide));
    BenchRequire(mask.Resize(kSide, kSide));
    for (int y = 0; y < kSide; y += 2)
        for (int x = (y / 2) % 3; x < kSide; x += 3) image.SetPixel(x, y, 255);
    TFloodFillStats stats;
    for (auto _ : state) {
        state.PauseTiming();
        mask.FreeAllTiles();
        state.ResumeTiming();
        benchmark::DoNotOptimize(FloodFillTile8(image, mask, 1, 1, 255, 1, nullptr, &stats));
    }
    ReportSeeds(state, stats);
}
BENCHMARK(BM_FloodFillHoles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
