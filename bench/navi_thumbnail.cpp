// The navigator on an A4 page at 600 dpi shown in a 1920 x 1080 window: the
// thumbnail rendered again from the whole page (what the watch timer does
// after a change, and every resize), and the repaint of thumbnail and frame
// while the view is dragged, unrotated and turned. Target: each under 8 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "bench_hash.h"
#include "bench_require.h"
#include "document/manga_engine.h"
#include "foundation/engine_env.h"
#include "foundation/image_tile.h"
#include "foundation/numeric.h"
#include "toolpanels/navi_view.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/snap_settings.h"

namespace vorn {
namespace {

// The test run of every benchmark (VORN_BENCH_SMOKE set) takes a quarter
// page, which keeps it short under the sanitizers.
const bool kSmoke = std::getenv("VORN_BENCH_SMOKE") != nullptr;
const int kPageW = kSmoke ? 1240 : 4960, kPageH = kSmoke ? 1754 : 7015;
constexpr int kClientW = 1920, kClientH = 1080;
// The navigator's client area at its default size, less tool and status bar.
constexpr int kNaviW = 221, kNaviH = 205 - 19;

// A page of a colour layer, screened ink, line art and a vector layer of 100
// frames, every layer covering most of the page.
std::unique_ptr<CMangaEngine> MakePage()
{
    GetEngineEnv().cpuLevel = 0;
    DetectCpuLevel(&GetEngineEnv().cpuLevel);
    auto doc = std::make_unique<CMangaEngine>();
    BenchRequire(doc->Reset(kPageW, kPageH));
    CMangaLayer* colour = doc->AddLayer32(nullptr);
    CMangaLayer* ink = doc->AddLayer8(nullptr);
    CMangaLayer* lines = doc->AddLayer1(nullptr);
    for (int r = 0; r < colour->image32.gridRows; ++r) {
        for (int c = 0; c < colour->image32.gridColumns; ++c) {
            const uint32_t h = Hash(c * 7919 + r * 31);
            if (h % 10 < 8) colour->image32.GetTile(c, r)->Fill(0xFF000000u | (h & 0xFFFFFF));
            if (h % 10 < 4) ink->image8.GetTile(c, r)->Fill(static_cast<uint8_t>(h >> 8));
            if (h % 10 < 6) {
                CImage1* tile = lines->image1.GetTile(c, r);
                for (int y = 0; y < kTileSide; ++y)
                    for (int x = 0; x < kTileSide; ++x) tile->SetPixel(x, y, (x + y / 2) % 24 < 3);
            }
        }
    }
    ink->SetHalftone(kHalftoneCircle, 60);
    for (CMangaLayer* l : {colour, ink, lines}) l->Update();
    ink->UpdateHalftone();
    CMangaLayer* vec = doc->AddLayerVector(nullptr);
    for (int i = 0; i < 100; ++i) {
        CMangaVector* o = doc->AddVectorObject(vec, i);
        const uint32_t h = Hash(i);
        o->prop.kind = (h & 1) ? kVectorRect : kVectorEllipse;
        o->prop.color = 0xFF000000 | (h & 0xFFFFFF);
        o->box.Set(static_cast<int>(h % 4500), static_cast<int>((h >> 12) % 6500), 100 + h % 400, 100 + (h >> 8) % 400);
    }
    vec->UpdateVectorImage();
    return doc;
}

struct TNaviBench {
    std::unique_ptr<CMangaEngine> doc = MakePage();
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView view;
    CMangaNaviView navi;
    CImageView window{kNaviW, kNaviH};

    TNaviBench()
    {
        view.Attach(doc.get(), &snap, &system);
        view.ResizeViewport(kClientW, kClientH);
        view.info.SetZoom(0.5);
        view.CenterCanvas();
        navi.Resize(&view, kNaviW, kNaviH);
    }
};

TNaviBench& Bench()
{
    static TNaviBench bench;
    return bench;
}

// The whole page rendered again into the thumbnail after a change.
void BM_ThumbnailRefresh(benchmark::State& state)
{
    TNaviBench& b = Bench();
    for (auto _ : state) {
        b.view.RenderDocumentAtZoom(*b.doc->scaledRender, b.doc->renderScale);
        b.doc->thumbnail->StretchFrom(*b.doc->scaledRender);
        benchmark::DoNotOptimize(b.doc->thumbnail->pixels);
    }
    state.counters["thumb_w"] = b.doc->thumbnail->width;
    state.counters["thumb_h"] = b.doc->thumbnail->height;
}

// Thumbnail and frame painted and copied to the window, as on every step of
// a drag; the argument turns the view by that many degrees.
void BM_NaviRepaint(benchmark::State& state)
{
    TNaviBench& b = Bench();
    b.view.info.SetRotation(state.range(0) * kPi / 180);
    for (auto _ : state) {
        b.navi.Draw(b.window.GetDC(), &b.view);
        benchmark::DoNotOptimize(b.window.pixels);
    }
    b.view.info.SetRotation(0);
}

}  // namespace

BENCHMARK(BM_ThumbnailRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaviRepaint)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace vorn
