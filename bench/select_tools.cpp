// The magic wand on the composite of a 16-layer A4 page at 600 dpi (4961 x
// 7016), and a colour-range pick over the same page.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_context.h"
#include "commands/color_range.h"
#include "commands/magic_wand.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "bench_require.h"

namespace vorn {
namespace {

constexpr int kPageWidth = 4961;
constexpr int kPageHeight = 7016;
constexpr int kLayers = 16;


// Sixteen layers, each with a band of ink of its own: a page of panels.
void BuildPage(CBenchContext& c)
{
    BenchRequire(c.document.InitDocument(kPageWidth, kPageHeight, 2));
    for (int i = 1; i < kLayers; ++i) BenchRequire(c.document.AddLayer8(nullptr) != nullptr);
    for (int i = 0; i < kLayers; ++i) {
        CMangaLayer* layer = c.document.GetLayer(i);
        const int y = (i + 1) * kPageHeight / (kLayers + 2);
        if (layer->kind == 2) {
            TSpanOp32 fill;
            fill.color = 0xFF102030;
            layer->image32.FillRect(fill, 100, y, kPageWidth - 200, 12);
        } else {
            TSpanOp fill;
            fill.value = 255;
            layer->image8.SpanFillRect(fill, 100 + i * 20, y, kPageWidth - 200 - i * 40, 12);
        }
    }
}

void BM_MagicWandComposite(benchmark::State& state)
{
    CBenchContext c;
    BuildPage(c);
    c.options.wandThreshold = 16;
    for (auto _ : state) EditSelectAuto(c, 10, 10, 0, nullptr);
    state.counters["undo_steps"] = c.undo.count;
}
BENCHMARK(BM_MagicWandComposite)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ColorRangePick(benchmark::State& state)
{
    CBenchContext c;
    BuildPage(c);
    c.options.colorRangeTolerance = 8;
    for (auto _ : state) PickColorRange(c, 10, 10, nullptr);
}
BENCHMARK(BM_ColorRangePick)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace vorn
