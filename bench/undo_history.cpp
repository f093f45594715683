// Undo records of brush strokes and quarter turns of a B4 page at 600 dpi.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "bench_hash.h"
#include "foundation/image_transform.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "bench_require.h"

namespace vorn {
namespace {

constexpr int kPageWidth = 6071;
constexpr int kPageHeight = 8598;

// Pen strokes over a rectangle: diagonal bands of opaque ink 14 pixels wide
// with soft edges, every 40 pixels, transparent between them.
void PaintStrokes(CImageTile32& image, const NRECT& r)
{
    for (int y = r.y; y < r.y + r.height; ++y) {
        for (int x = r.x; x < r.x + r.width; ++x) {
            const int d = std::abs((x + 2 * y) % 40 - 20);
            const int alpha = std::clamp((7 - d) * 64 + 64, 0, 255);
            if (alpha) image.SetPixel(x, y, (static_cast<uint32_t>(alpha) << 24) | 0x203040u);
        }
    }
}

struct TStrokeDoc {
    CMangaEngine doc;
    CMangaLayer* layer;
    NRECT rect;
    explicit TStrokeDoc(int side) : rect(300, 300, side, side)
    {
        BenchRequire(doc.Reset(2600, 2600));
        layer = doc.AddLayer32(nullptr);
        PaintStrokes(layer->image32, rect);
    }
};

void BM_PushStrokeRecord32(benchmark::State& state)
{
    TStrokeDoc d(static_cast<int>(state.range(0)));
    CMangaUndo undo;
    for (auto _ : state) undo.PushLayerPixels32(d.layer->image32, d.rect, 0, "Brush (Pen)");
    state.counters["record_KiB"] = static_cast<double>(CMangaUndo::RecordSize(*undo.GetUndoRecord())) / 1024;
}
BENCHMARK(BM_PushStrokeRecord32)->Arg(64)->Arg(512)->Arg(2000)->Unit(benchmark::kMillisecond);

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The push of a 2000 x 2000 stroke area once the history is warm, filled so
// that every push drops its oldest step as in a long session: the CPU time
// of every thread it uses, and the pages it faults in each time (none once
// the memory of earlier pushes is reused).
void BM_WarmStrokePush32(benchmark::State& state)
{
    constexpr int kSide = 2000;
    TStrokeDoc d(kSide);
    CMangaUndo undo;
    for (int i = 0; i < CMangaUndo::kSlots + 8; ++i) undo.PushLayerPixels32(d.layer->image32, d.rect, 0, "Brush (Pen)");
    const long before = MinorFaults();
    for (auto _ : state) undo.PushLayerPixels32(d.layer->image32, d.rect, 0, "Brush (Pen)");
    state.counters["faults_per_push"] =
        static_cast<double>(MinorFaults() - before) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_WarmStrokePush32)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The worst case for the tile compression: a 512 x 512 area of noise.
void BM_PushNoiseRecord32(benchmark::State& state)
{
    TStrokeDoc d(512);
    for (int y = d.rect.y; y < d.rect.y + d.rect.height; ++y)
        for (int x = d.rect.x; x < d.rect.x + d.rect.width; ++x) d.layer->image32.SetPixel(x, y, Hash(x * 7919 + y) | 1);
    CMangaUndo undo;
    for (auto _ : state) undo.PushLayerPixels32(d.layer->image32, d.rect, 0, "Brush (Pen)");
    state.counters["record_KiB"] = static_cast<double>(CMangaUndo::RecordSize(*undo.GetUndoRecord())) / 1024;
}
BENCHMARK(BM_PushNoiseRecord32)->Unit(benchmark::kMillisecond);

// One undo (the reverse record is packed, the record unpacked and the caches
// refreshed) and the redo that follows it.
void BM_UndoRedoStroke32(benchmark::State& state)
{
    TStrokeDoc d(static_cast<int>(state.range(0)));
    CMangaUndo undo;
    undo.PushLayerPixels32(d.layer->image32, d.rect, 0, "Brush (Pen)");
    d.layer->image32.FreeAllTiles();
    for (auto _ : state) {
        undo.Execute(kDirectionUndo, d.doc);
        undo.Execute(kDirectionRedo, d.doc);
    }
}
BENCHMARK(BM_UndoRedoStroke32)->Arg(64)->Arg(512)->Arg(2000)->Unit(benchmark::kMillisecond);

// A page with five layers (dense and sparse colour, ink under a halftone
// screen, line art, objects) and a selection, turned by a quarter.
void BM_RotateCanvasB4(benchmark::State& state)
{
    CMangaEngine doc;
    BenchRequire(doc.Reset(kPageWidth, kPageHeight));
    CMangaLayer* dense = doc.AddLayer32(nullptr);
    PaintStrokes(dense->image32, NRECT(0, 0, kPageWidth, kPageHeight));
    CMangaLayer* sparse = doc.AddLayer32(nullptr);
    PaintStrokes(sparse->image32, NRECT(1000, 2000, 1500, 900));
    CMangaLayer* ink = doc.AddLayer8(nullptr);
    for (int y = 0; y < kPageHeight; y += 3)
        for (int x = 0; x < kPageWidth; x += 2) ink->image8.SetPixel(x, y, static_cast<uint8_t>(Hash(x * 9973 + y)));
    ink->SetHalftone(kHalftoneCircle, 60);
    CMangaLayer* lines = doc.AddLayer1(nullptr);
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = y % 50; x < kPageWidth; x += 50) lines->image1.SetPixel(x, y, 1);
    CMangaLayer* frames = doc.AddLayerVector(nullptr);
    for (int i = 0; i < 6; ++i) {
        CMangaVector* frame = doc.AddVectorObject(frames, i);
        frame->prop.kind = kVectorRect;
        frame->box.Set(200 + i * 900, 300, 800, 2500);
    }
    for (int32_t i = 0; i < doc.layers.count; ++i) doc.GetLayer(i)->Update();
    CMangaSelect* selection = doc.selections.Get(0);
    selection->mask.SpanFillRect(TSpanOp{kFillSet, 255, 255}, 500, 700, 3000, 4000);
    selection->state = kSelectRect;
    selection->ants.Build(selection->mask);
    for (auto _ : state) doc.RotateCanvas(kTurnRight, nullptr);
}
BENCHMARK(BM_RotateCanvasB4)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
}  // namespace vorn
