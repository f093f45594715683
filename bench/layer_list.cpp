// The layer window's list of a document with 64 layers (sixteen of each
// kind, the 8-bit ones screened and coloured): a full redraw of the rows a
// 324-pixel window shows, scrolled into the middle of the stack, and of a
// list tall enough to show every row. Drawing is the row images, the
// thumbnails and the two text lines per row.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_require.h"
#include "document/manga_engine.h"
#include "layerpanels/layer_list.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/snap_settings.h"

namespace vorn {
namespace {

constexpr int kListWidth = 205, kWindowListHeight = 252;

class CFixedScroll : public CListScroll {
public:
    int32_t position = 0;
    int32_t GetPosition() const override { return position; }
    void Setup(int32_t, int32_t, int32_t) override {}
};

struct TListRig {
    CMangaEngine doc;
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView view;
    CFixedScroll scroll;
    CMangaViewLayer list;

    TListRig()
    {
        BenchRequire(doc.InitDocument(1000, 1000, kLayer32));
        int32_t index = 0;
        while (doc.layers.count < kMaxLayers) {
            CMangaLayer* layer = nullptr;
            switch (doc.layers.count % 4) {
            case 0: layer = doc.AddLayer32(&index); break;
            case 1:
                layer = doc.AddLayer8(&index);
                layer->prop.color = 0xFF2040E0;
                layer->SetHalftone(kHalftoneCircle, 60);
                break;
            case 2: layer = doc.AddLayer1(&index); break;
            default: layer = doc.AddLayerVector(&index); break;
            }
            layer->prop.alpha = 200;
        }
        doc.SetActiveLayer(32);
        view.Attach(&doc, &snap, &system);
        list.Attach(&scroll, 53);
        list.SetTextSource([](uint8_t) { return std::string("[Normal]"); });
    }
};

void BM_LayerListWindowRedraw(benchmark::State& state)
{
    TListRig rig;
    rig.list.Resize(&rig.view, kListWidth, kWindowListHeight);
    rig.scroll.position = 30 * CMangaViewLayer::kRowHeight + 20;
    for (auto _ : state) rig.list.Draw(nullptr, &rig.view);
}
BENCHMARK(BM_LayerListWindowRedraw)->Unit(benchmark::kMillisecond);

void BM_LayerListEveryRowRedraw(benchmark::State& state)
{
    TListRig rig;
    rig.list.Resize(&rig.view, kListWidth, kMaxLayers * CMangaViewLayer::kRowHeight);
    for (auto _ : state) rig.list.Draw(nullptr, &rig.view);
}
BENCHMARK(BM_LayerListEveryRowRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
