// The reduced levels of an A4 page at 600 dpi in the 1920 x 1080 window at
// zoom 1/3: the first redraw after a whole-layer edit of a colour layer (a
// fill of the whole layer, a fill of a 1000 x 1000 area, a paste that
// replaces the layer's pixels), each timed from the change notice to the
// painted frame; and the first picture of a page of 64 layers whose levels
// wait to be built, as after opening it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench_require.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "foundation/engine_env.h"
#include "foundation/image_tile.h"
#include "platform/device_context.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/snap_settings.h"

namespace vorn {
namespace {

constexpr int kPageW = 4960, kPageH = 7015;
constexpr int kClientW = 1920, kClientH = 1080;
constexpr int kArea = 1000;

// Every `every`-th tile of an image painted with a pattern of its own.
template <class TTiled, class TPaint>
void PaintTiles(TTiled& image, int every, TPaint paint)
{
    for (int r = 0; r < image.gridRows; ++r)
        for (int c = 0; c < image.gridColumns; ++c)
            if ((c * 7 + r * 3) % every == 0) paint(*image.GetTile(c, r), c, r);
}

void PaintLayer(CMangaLayer& l, int seed)
{
    switch (l.kind) {
    case kLayer32:
        PaintTiles(l.image32, 2, [&](CImage32& t, int c, int r) {
            for (int i = 0; i < kTileSide * kTileSide; ++i)
                t.pixels[i] = 0xFF000000u | static_cast<uint32_t>((i * 2654435761u) ^ (c * 977 + r * 131 + seed));
        });
        break;
    case kLayer8:
        PaintTiles(l.image8, 3, [&](CImage8& t, int c, int r) {
            for (int i = 0; i < kTileSide * kTileSide; ++i) t.pixels[i] = static_cast<uint8_t>(i * 7 + c + r + seed);
        });
        break;
    default:
        PaintTiles(l.image1, 4, [&](CImage1& t, int, int) {
            for (int y = 0; y < kTileSide; ++y)
                for (int x = 0; x < kTileSide; ++x) t.SetPixel(x, y, (x + y / 2) % 24 < 3);
        });
    }
}

// A page of `layers` layers, 32-bit colour, 8-bit ink and 1-bit line art in
// turn, shown at zoom 1/3 in the middle of the window.
struct TPage {
    std::unique_ptr<CMangaEngine> doc = std::make_unique<CMangaEngine>();
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView view;
    CWindowSurface window;

    explicit TPage(int layers)
    {
        GetEngineEnv().cpuLevel = 0;
        DetectCpuLevel(&GetEngineEnv().cpuLevel);
        BenchRequire(doc->Reset(kPageW, kPageH));
        for (int i = 0; i < layers; ++i) {
            CMangaLayer* l = i % 3 == 0   ? doc->AddLayer32(nullptr)
                             : i % 3 == 1 ? doc->AddLayer8(nullptr)
                                          : doc->AddLayer1(nullptr);
            BenchRequire(l != nullptr);
            l->prop.color = 0xFF2040A0;
            PaintLayer(*l, i);
            l->Update();
        }
        doc->SetActiveLayer(0);
        window.Resize(kClientW, kClientH);
        view.Attach(doc.get(), &snap, &system);
        view.ResizeViewport(kClientW, kClientH);
        view.info.SetZoom(1.0 / 3);
        view.CenterCanvas();
        view.UpdateViewport(true, false, -1);
    }
    void Render() { view.Render(&window, true, false, false); }
};

// range(0): 0 a fill of the whole layer, 1 a fill of a 1000 x 1000 area,
// 2 a paste replacing the layer's pixels.
void BM_FirstRedrawAfterEdit(benchmark::State& state)
{
    static const char* const kNames[] = {"fill whole layer", "fill 1000x1000", "paste"};
    const int edit = static_cast<int>(state.range(0));
    TPage page(3);
    CMangaLayer& layer = *page.doc->GetLayer(0);
    page.Render();
    uint32_t colour = 0xFF102030;
    for (auto _ : state) {
        state.PauseTiming();
        // The program takes the pre-edit copy a whole-layer edit left once
        // the redraw after it is on screen.
        BenchRequire(page.doc->CatchUpPreEdit());
        colour += 0x00010203;
        TSpanOp32 fill;
        fill.mode = kFillSet;
        fill.color = colour;
        const NRECT r = edit == 1 ? NRECT(kPageW / 3, kPageH / 3, kArea, kArea) : NRECT(0, 0, kPageW, kPageH);
        if (edit == 2) {
            layer.image32.FreeAllTiles();
            PaintLayer(layer, static_cast<int>(colour));
        } else {
            BenchRequire(layer.image32.FillRect(fill, r.x, r.y, r.width, r.height));
        }
        state.ResumeTiming();
        if (edit == 2) {
            NotifyLayerChanged(page.doc.get(), &layer);
        } else {
            NotifyLayerRectChanged(page.doc.get(), &layer, r.x, r.y, r.width, r.height);
        }
        page.Render();
    }
    state.SetLabel(kNames[edit]);
}
BENCHMARK(BM_FirstRedrawAfterEdit)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The first picture of a 64-layer page whose every level waits to be built.
void BM_FirstPictureOf64Layers(benchmark::State& state)
{
    TPage page(64);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < page.doc->layers.count; ++i) page.doc->GetLayer(i)->Update();
        state.ResumeTiming();
        page.Render();
    }
}
BENCHMARK(BM_FirstPictureOf64Layers)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace vorn
