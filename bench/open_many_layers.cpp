// Opening an A4 page at 600 dpi of 64 layers (32-bit colour, 8-bit ink,
// every other one a halftone screen, and 1-bit line art in turn, half of
// every layer's tiles painted with line art and flat colour) as the .kep
// single file and as the .kel pair: the open alone, and the open followed by
// the first picture of the page at zoom 1/3 in a 1920 x 1080 window, which
// is what a person waits for before the page shows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_folder.h"
#include "bench_memory.h"
#include "bench_require.h"
#include "painted_tiles.h"
#include "document/manga_engine.h"
#include "files/native_document.h"
#include "files/single_file.h"
#include "foundation/engine_env.h"
#include "foundation/image_tile.h"
#include "platform/device_context.h"
#include "platform/file_status.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/snap_settings.h"

namespace vorn {
namespace {

constexpr int kPageW = 4961, kPageH = 7016;
constexpr int kClientW = 1920, kClientH = 1080;
constexpr int kLayers = 64;
constexpr int kToneLines = 60;

// The page saved once as both kinds of file; the document itself is freed
// again, so that the opens start from an empty program.
const std::string& PageFolder()
{
    static const std::string folder = [] {
        const std::string f = MakeBenchFolder();
        GetEngineEnv().cpuLevel = 0;
        DetectCpuLevel(&GetEngineEnv().cpuLevel);
        CMangaEngine doc;
        BenchRequire(doc.Reset(kPageW, kPageH));
        const std::vector<std::vector<uint8_t>> tiles = CoverageTiles();
        for (int i = 0; i < kLayers; ++i) {
            CMangaLayer* layer = i % 3 == 0   ? doc.AddLayer32(nullptr)
                                 : i % 3 == 1 ? doc.AddLayer8(nullptr)
                                              : doc.AddLayer1(nullptr);
            BenchRequire(layer != nullptr);
            layer->prop.color = 0xFF000000u | (0x00203040u + 0x00030303u * i);
            if (layer->kind == kLayer32) PaintCheckerTiles(layer->image32, i, layer->prop.color & 0xFFFFFF, tiles);
            if (layer->kind == kLayer8) {
                PaintCheckerTiles(layer->image8, i, 0, tiles);
                if (i % 6 == 1) layer->SetHalftone(kHalftoneCircle, kToneLines);
            }
            if (layer->kind == kLayer1) PaintCheckerTiles(layer->image1, i, 0, tiles);
            layer->Update();
        }
        BenchRequire(SaveSingleFileDocument(doc, f + "page.kep", nullptr));
        BenchRequire(SaveNativeDocument(doc, f + "page.kel", nullptr));
        return f;
    }();
    return folder;
}

// range(0): 0 the single file, 1 the pair.
bool Open(CMangaEngine& doc, int64_t kind)
{
    const std::string& folder = PageFolder();
    return kind == 0 ? LoadSingleFileDocument(doc, folder + "page.kep", nullptr, nullptr)
                     : LoadNativeDocument(doc, folder + "page.kel", nullptr, nullptr);
}

const char* KindName(int64_t kind)
{
    return kind == 0 ? "single file" : "pair";
}

void BM_OpenManyLayers(benchmark::State& state)
{
    PageFolder();
    for (auto _ : state) {
        auto doc = std::make_unique<CMangaEngine>();
        if (!Open(*doc, state.range(0))) state.SkipWithError("the open failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetLabel(KindName(state.range(0)));
}
BENCHMARK(BM_OpenManyLayers)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The view of an opened page and what it needs.
struct TFirstPicture {
    CMangaSystem system;
    TSnapSettings snap;
    std::unique_ptr<CMangaView> view;

    // The first frame of the view, the page centred at zoom 1/3.
    void Draw(CMangaEngine* doc, CWindowSurface& window)
    {
        view = std::make_unique<CMangaView>();
        view->Attach(doc, &snap, &system);
        view->ResizeViewport(kClientW, kClientH);
        view->info.SetZoom(1.0 / 3);
        view->CenterCanvas();
        view->UpdateViewport(true, false, -1);
        view->Render(&window, true, false, false);
    }
};

// The open and the first frame of the view, the page centred at zoom 1/3.
void BM_OpenManyLayersThenFirstPicture(benchmark::State& state)
{
    PageFolder();
    CWindowSurface window;
    window.Resize(kClientW, kClientH);
    for (auto _ : state) {
        auto doc = std::make_unique<CMangaEngine>();
        if (!Open(*doc, state.range(0))) state.SkipWithError("the open failed");
        TFirstPicture picture;
        picture.Draw(doc.get(), window);
        state.PauseTiming();
        picture.view.reset();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetLabel(KindName(state.range(0)));
}
BENCHMARK(BM_OpenManyLayersThenFirstPicture)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The memory the open and then the first picture add at their peak, above
// what the program held before: an open that inflated every tile would add
// the page's whole pixels.
void BM_OpenManyLayersPeakMemory(benchmark::State& state)
{
    PageFolder();
    CWindowSurface window;
    window.Resize(kClientW, kClientH);
    for (auto _ : state) {
        ResetPeak();
        const long before = StatusKb("VmRSS:");
        auto doc = std::make_unique<CMangaEngine>();
        if (!Open(*doc, state.range(0))) state.SkipWithError("the open failed");
        state.counters["open_peak_MB"] = (StatusKb("VmHWM:") - before) / 1024.0;
        TFirstPicture picture;
        picture.Draw(doc.get(), window);
        state.counters["picture_peak_MB"] = (StatusKb("VmHWM:") - before) / 1024.0;
        state.PauseTiming();
        picture.view.reset();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetLabel(KindName(state.range(0)));
}
BENCHMARK(BM_OpenManyLayersPeakMemory)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
}  // namespace vorn
