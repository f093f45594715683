// The fill commands on an A4 page at 600 dpi (4961 x 7016): the bucket on
// an open area of the composite and of a layer, the bucket on a vector layer
// with its outline trace, inside a frame and beside a diagonal line across
// the page (a staircase of some 12000 corners to clean up); a whole-layer
// gradient in each shape and depth,
// with and without a selection; and the texture fill with a 300 x 300
// texture, straight and turned (bilinear), at hue 0 and 30.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench_context.h"
#include "commands/bucket_fill.h"
#include "commands/gradient_fill.h"
#include "commands/texture_fill.h"
#include "bench_require.h"

namespace vorn {
namespace {

constexpr int kPageWidth = 4961;
constexpr int kPageHeight = 7016;
constexpr int kTextureSide = 300;

// A page of one layer of the depth with a frame line a quarter in.
void BuildPage(CBenchContext& c, uint8_t kind)
{
    BenchRequire(c.document.InitDocument(kPageWidth, kPageHeight, kind));
    CMangaLayer& layer = *c.document.GetActiveLayer();
    const int x0 = kPageWidth / 4, y0 = kPageHeight / 4, w = kPageWidth / 2, h = kPageHeight / 2;
    const NRECT lines[] = {{x0, y0, w, 3}, {x0, y0 + h, w, 3}, {x0, y0, 3, h}, {x0 + w, y0, 3, h + 3}};
    for (const NRECT& r : lines) {
        if (kind == kLayer32) {
            TSpanOp32 ink;
            ink.color = 0xFF000000;
            layer.image32.FillRect(ink, r.x, r.y, r.width, r.height);
        } else {
            TSpanOp ink;
            ink.value = 255;
            layer.image8.SpanFillRect(ink, r.x, r.y, r.width, r.height);
        }
    }
}

void BM_BucketRaster(benchmark::State& state)
{
    CBenchContext c;
    BuildPage(c, kLayer8);
    TBucketOptions options;
    options.reference = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        EditFillBucket(c, 10, 10, 0xFF000000, options, nullptr);
        state.PauseTiming();
        c.undo.Execute(kDirectionUndo, c.document);
        c.undo.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BucketRaster)->ArgName("layer")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BucketVector(benchmark::State& state)
{
    CBenchContext c;
    BuildPage(c, kLayer32);
    int32_t index = 0;
    BenchRequire(c.document.AddLayerVector(&index) != nullptr);
    c.document.layers.SetCurrent(index);
    for (auto _ : state) {
        EditFillBucket(c, kPageWidth / 2, kPageHeight / 2, 0xFF000000, TBucketOptions(), nullptr);
        state.PauseTiming();
        c.undo.Execute(kDirectionUndo, c.document);
        c.undo.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BucketVector)->Unit(benchmark::kMillisecond);

void BM_BucketVectorDiagonal(benchmark::State& state)
{
    CBenchContext c;
    BenchRequire(c.document.InitDocument(kPageWidth, kPageHeight, kLayer32));
    TSpanOp32 ink;
    ink.color = 0xFF000000;
    for (int y = 0; y < kPageHeight; ++y)
        c.document.GetActiveLayer()->image32.FillRect(ink, y * kPageWidth / kPageHeight, y, 3, 1);
    int32_t index = 0;
    BenchRequire(c.document.AddLayerVector(&index) != nullptr);
    c.document.layers.SetCurrent(index);
    for (auto _ : state) {
        EditFillBucket(c, kPageWidth - 10, 10, 0xFF000000, TBucketOptions(), nullptr);
        state.PauseTiming();
        c.undo.Execute(kDirectionUndo, c.document);
        c.undo.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BucketVectorDiagonal)->Unit(benchmark::kMillisecond);

// Shape, then depth (2, 1, 0), then 1 for a selection of the page's middle.
void BM_Gradient(benchmark::State& state)
{
    CBenchContext c;
    BenchRequire(c.document.InitDocument(kPageWidth, kPageHeight, static_cast<uint8_t>(state.range(1))));
    CImageTile32& image32 = c.document.GetActiveLayer()->image32;
    CImageTile8& image8 = c.document.GetActiveLayer()->image8;
    CImageTile1& image1 = c.document.GetActiveLayer()->image1;
    CImageTile8 selection;
    BenchRequire(selection.Resize(kPageWidth, kPageHeight));
    TSpanOp fill;
    fill.value = 255;
    selection.SpanFillRect(fill, 500, 500, kPageWidth - 1000, kPageHeight - 1000);
    const CImageTile8* mask = state.range(2) ? &selection : nullptr;
    TGradientParam p;
    p.x0 = 100, p.y0 = 200, p.x1 = kPageWidth - 300, p.y1 = kPageHeight - 100;
    p.shape = static_cast<uint8_t>(state.range(0));
    p.foreground = state.range(1) == kLayer32 ? 0xFF204080 : 255;
    p.background = state.range(1) == kLayer32 ? 0xFFFFFFFF : 0;
    const NRECT page(0, 0, kPageWidth, kPageHeight);
    CDither dither;
    auto draw = [&] {
        switch (state.range(1)) {
        case kLayer32: DrawGradient32(image32, mask, page, p, false, nullptr); break;
        case kLayer8: DrawGradient8(image8, mask, page, p, false, nullptr); break;
        default: DrawGradient1(image1, mask, page, p, dither, nullptr); break;
        }
    };
    // The layer's tiles are made by an untimed first gradient: each timed
    // one paints a painted layer, and the figure does not hang on how many
    // rounds share the cost of making them.
    draw();
    for (auto _ : state) draw();
}
void GradientArgs(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"shape", "kind", "selection"});
    for (int shape = 0; shape < 3; ++shape)
        for (int kind : {kLayer32, kLayer8, kLayer1})
            for (int selected = 0; selected < 2; ++selected) b->Args({shape, kind, selected});
    b->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_Gradient)->Apply(GradientArgs);

// Turned (0, 1), hue (0, 30).
void BM_TextureFill(benchmark::State& state)
{
    CBenchContext c;
    BenchRequire(c.document.InitDocument(kPageWidth, kPageHeight, kLayer32));
    CImageTile32 texture;
    BenchRequire(texture.Resize(kTextureSide, kTextureSide));
    for (int y = 0; y < kTextureSide; ++y)
        for (int x = 0; x < kTextureSide; ++x)
            texture.SetPixel(x, y, 0xFF000000u | ((x * 255 / kTextureSide) << 16) | ((y * 255 / kTextureSide) << 8) | 0x40);
    TTexturePasteParam param;
    param.angle = state.range(0) ? 0.5 : 0;
    param.bilinear = 1;
    param.hue = static_cast<double>(state.range(1));
    for (auto _ : state) {
        EditFillTexture(c, texture, param);
        state.PauseTiming();
        c.undo.Clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TextureFill)
    ->ArgNames({"turned", "hue"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 30})
    ->Args({1, 30})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
