// The input controller under load: one stroke sample from its arrival to
// the end of the partial render that shows its dab (brush diameters 5, 50
// and 300 at zooms 1/4, 1 and 4, unrotated and turned, on a 32-bit layer
// and on a halftoned 8-bit one), ten seconds of 200 Hz pen samples and of
// 1000 Hz mouse moves on the simulated clock, and the commit of a
// two-second stroke without and with the strongest stabiliser.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "brush/manga_control.h"
#include "brush/stroke_analyzer.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "foundation/numeric.h"
#include "platform/device_context.h"
#include "platform/tablet_input.h"
#include "platform/tick_clock.h"
#include "view/manga_event.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/snap_settings.h"
#include "view/tablet.h"
#include "view/tool_state.h"
#include "bench_require.h"

namespace vorn {
namespace {

constexpr int kPageW = 3000, kPageH = 3000;
constexpr int kClientW = 1280, kClientH = 800;
constexpr int kSamplesPerStroke = 64;

// A document window's worth of controller: a page of one layer, its view in
// a window surface, and the program's settings.
struct TRig {
    CFakeTickClock clock{1};
    CMangaEngine doc;
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView view;
    CWindowSurface surface;
    TMangaToolState tools;
    CMangaControl control;
    CMangaUndo undo;
    CStrokeAnalyzer analyzer;
    CTabletInput pen;
    CTablet tablet{&pen};
    CMangaEvent event;

    TRig(uint8_t kind, double zoom, double angle, double diameter)
    {
        BenchRequire(doc.InitDocument(kPageW, kPageH, kind));
        CMangaLayer* layer = doc.GetActiveLayer();
        if (kind == kLayer8) layer->SetHalftone(kHalftoneCircle, 60);
        system.grid.visible = false;
        surface.Resize(kClientW, kClientH);
        view.Attach(&doc, &snap, &system);
        view.window = &surface;
        view.ResizeViewport(kClientW, kClientH);
        view.info.SetZoom(zoom);
        view.info.SetRotation(angle);
        view.ResizeBuffers(kClientW, kClientH);
        view.CenterCanvas();
        view.UpdateViewport(true, false, -1);
        view.Render(&surface, true, false, false);
        control.brush.size = control.brush.R = diameter;
        event.Attach(&view, &tools, &undo, &control, &tablet, &analyzer);
    }

    // The window point of sample i of a stroke: a wide arc over the window.
    static void Point(int i, double& x, double& y)
    {
        const double t = (i % kSamplesPerStroke) / double(kSamplesPerStroke);
        x = 200 + 880 * t;
        y = 400 + 150 * std::sin(t * 2 * kPi);
    }
};

// From a mouse move arriving to the end of the render of its piece.
void BM_StrokeSampleToScreen(benchmark::State& state)
{
    const double diameter = state.range(0);
    const double zoom = state.range(1) / 100.0;
    const double angle = state.range(2) * kPi / 180;
    const uint8_t kind = state.range(3) == 32 ? kLayer32 : kLayer8;
    TRig rig(kind, zoom, angle, diameter);
    int i = 0;
    double x, y;
    for (auto _ : state) {
        if (i % kSamplesPerStroke == 0) {
            state.PauseTiming();
            if (i > 0) rig.event.MouseUp(&rig.surface, kButtonLeft, x, y);
            TRig::Point(i, x, y);
            rig.event.MouseMove(&rig.surface, kButtonLeft, x, y);
            rig.event.MouseDown(&rig.surface, kButtonLeft, x, y);
            state.ResumeTiming();
        }
        ++i;
        rig.clock.Advance(30);
        TRig::Point(i, x, y);
        rig.event.MouseMove(&rig.surface, kButtonLeft, x, y);
    }
    rig.event.MouseUp(&rig.surface, kButtonLeft, x, y);
    state.SetLabel(std::string(kind == kLayer32 ? "32-bit" : "8-bit halftone"));
}
BENCHMARK(BM_StrokeSampleToScreen)
    ->ArgsProduct({{5, 50, 300}, {25, 100, 400}, {0, 30}, {32, 8}})
    ->Unit(benchmark::kMillisecond);

// Ten seconds of input on the simulated clock: every sample goes through
// the controller as it arrives; the pen's queue must stay empty between
// samples and every report must be taken.
void BM_SustainedInput(benchmark::State& state)
{
    const bool pen = state.range(0) == 1;
    const int rate = pen ? 200 : 1000;
    const int samples = rate * 10;
    size_t maxQueue = 0, taken = 0, kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TRig rig(kLayer32, 1.0, 0, 12);
        rig.pen.SetDeviceFound(true);
        rig.tablet.Initialize(kTabletMapVirtual);
        bool handled = false;
        if (pen) {
            rig.pen.SetPenInRange(true);
            rig.event.TabletMessage(&rig.surface, CTablet::kMsgProximity, 0, 1, 0, 0, handled);
        }
        state.ResumeTiming();
        double x = 100, y = 400;
        rig.event.MouseMove(&rig.surface, kButtonLeft, x, y);
        rig.event.MouseDown(&rig.surface, kButtonLeft, x, y);
        size_t strokePoints = 0;
        for (int i = 1; i <= samples; ++i) {
            rig.clock.Set(1 + static_cast<uint32_t>(i * 1000 / rate));
            x = 100 + 1000.0 * i / samples;
            y = 400 + 200 * std::sin(i * 0.01);
            if (pen) {
                TTabletPacket p;
                p.x = x;
                p.y = y;
                p.pressure = 0.6;
                p.altitude = 0.8;
                rig.pen.AddPacket(p);
                maxQueue = std::max(maxQueue, rig.pen.Pending());
                handled = false;
                rig.event.TabletMessage(&rig.surface, CTablet::kMsgPacket, 0, 0, x, y, handled);
                taken += handled && rig.pen.Pending() == 0;
            } else {
                rig.event.MouseMove(&rig.surface, kButtonLeft, x, y);
                ++taken;
            }
            strokePoints = rig.control.stroke.GetCount();
        }
        kept = strokePoints;
        rig.event.MouseUp(&rig.surface, kButtonLeft, x, y);
    }
    state.counters["samples"] = samples;
    state.counters["taken"] = static_cast<double>(taken) / state.iterations();
    state.counters["queue_max"] = static_cast<double>(maxQueue);
    state.counters["stroke_points"] = static_cast<double>(kept);
    state.SetLabel(pen ? "pen 200 Hz" : "mouse 1000 Hz");
}
BENCHMARK(BM_SustainedInput)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// The release of a two-second mouse stroke at 100 Hz: the undo step, and
// with the stabiliser the smoothed redraw.
void BM_StrokeCommit(benchmark::State& state)
{
    const int correction = static_cast<int>(state.range(0));
    std::unique_ptr<TRig> rig;
    double x = 0, y = 0;
    for (auto _ : state) {
        // The last rig's teardown and the new stroke stay out of the figure.
        state.PauseTiming();
        rig.reset();
        rig = std::make_unique<TRig>(kLayer32, 1.0, 0, 20);
        rig->control.stabiliser = correction;
        x = 100;
        y = 300;
        rig->event.MouseMove(&rig->surface, kButtonLeft, x, y);
        rig->event.MouseDown(&rig->surface, kButtonLeft, x, y);
        for (int i = 1; i <= 200; ++i) {
            rig->clock.Advance(10);
            x = 100 + 5.0 * i;
            y = 300 + 120 * std::sin(i * 0.05);
            rig->event.MouseMove(&rig->surface, kButtonLeft, x, y);
        }
        state.ResumeTiming();
        rig->event.MouseUp(&rig->surface, kButtonLeft, x, y);
    }
}
BENCHMARK(BM_StrokeCommit)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
