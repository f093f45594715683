// The canvas view on an A4 page at 600 dpi in a 1920 x 1080 window: full
// frames at every zoom, unrotated, turned (nearest and smoothed) and
// mirrored (compose, rotate and present apart), the rectangle redraws of a
// pen stroke (also on pages of many layers, from the canvas kept below the
// stroke's layer and the layers kept above it), a hand scroll through the
// scroll buffer, marching ants of
// a noisy selection, the pointer-move overlays, frame time against layer
// count and page size, and the memory of five open documents.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "bench_hash.h"
#include "brush/manga_brush.h"
#include "commands/brush_stroke.h"
#include "document/manga_engine.h"
#include "foundation/engine_env.h"
#include "foundation/image_tile.h"
#include "foundation/numeric.h"
#include "platform/device_context.h"
#include "vector/vector_kind.h"
#include "view/ants_draw.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/snap_settings.h"
#include "bench_require.h"

namespace vorn {
namespace {

constexpr int kPageW = 4960, kPageH = 7015;
constexpr int kClientW = 1920, kClientH = 1080;
constexpr double kZooms[] = {1.0 / 16, 1.0 / 8, 1.0 / 3, 0.5, 1, 3, 8};

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Fills tiles of an image; `keep` in 1..10 keeps that many tiles in ten.
template <class TTiled, class TPixel>
void Paint(TTiled& image, int keep, TPixel pixel)
{
    for (int r = 0; r < image.gridRows; ++r) {
        for (int c = 0; c < image.gridColumns; ++c) {
            if (static_cast<int>(Hash(c * 7919 + r * 31) % 10) >= keep) continue;
            auto* tile = image.GetTile(c, r);
            for (int y = 0; y < kTileSide; ++y)
                for (int x = 0; x < kTileSide; ++x)
                    pixel(*tile, x, y, Hash((r * kTileSide + y) * 65536 + c * kTileSide + x));
        }
    }
}

void Colour(CMangaLayer& l, int keep, uint8_t mode)
{
    l.prop.mode = mode;
    Paint(l.image32, keep, [](CImage32& t, int x, int y, uint32_t h) {
        t.SetPixel(x, y, ((h & 3) == 0 ? 0u : 0xFF000000u) | (h & 0xFFFFFF));
    });
}

void Ink(CMangaLayer& l, int keep)
{
    l.prop.color = 0xFF2040A0;
    Paint(l.image8, keep, [](CImage8& t, int x, int y, uint32_t h) { t.SetPixel(x, y, h & 0xFF); });
}

// Line art: diagonal hatching three pixels thick, an eighth of the area.
void Bits(CMangaLayer& l, int keep)
{
    Paint(l.image1, keep, [](CImage1& t, int x, int y, uint32_t) { t.SetPixel(x, y, (x + y / 2) % 24 < 3); });
}

// The processor level the program runs at, set as start-up sets it, so
// that each benchmark runs the same row forms whichever runs first.
void UseDetectedCpuLevel()
{
    GetEngineEnv().cpuLevel = 0;
    DetectCpuLevel(&GetEngineEnv().cpuLevel);
}

// The twelve-layer page with a vector layer of 200 objects and a lasso
// selection (a large diamond).
std::unique_ptr<CMangaEngine> MakePage()
{
    UseDetectedCpuLevel();
    auto doc = std::make_unique<CMangaEngine>();
    BenchRequire(doc->Reset(kPageW, kPageH));
    Colour(*doc->AddLayer32(nullptr), 10, kLayerNormal);
    Bits(*doc->AddLayer1(nullptr), 10);
    Ink(*doc->AddLayer8(nullptr), 3);
    CMangaLayer* tone = doc->AddLayer8(nullptr);
    Ink(*tone, 4);
    tone->SetHalftone(kHalftoneCircle, 60);
    Colour(*doc->AddLayer32(nullptr), 2, kLayerMultiply);
    Bits(*doc->AddLayer1(nullptr), 2);
    Colour(*doc->AddLayer32(nullptr), 2, kLayerNormal);
    Ink(*doc->AddLayer8(nullptr), 2);
    Colour(*doc->AddLayer32(nullptr), 1, kLayerAdd);
    CMangaLayer* tone2 = doc->AddLayer8(nullptr);
    Ink(*tone2, 2);
    tone2->SetHalftone(kHalftoneCircle, 85);
    Bits(*doc->AddLayer1(nullptr), 1);
    for (int i = 0; i < doc->layers.count; ++i) {
        CMangaLayer* l = doc->layers.Get(i);
        l->Update();
        if (l->prop.halftoneType != kHalftoneNone) l->UpdateHalftone();
    }
    CMangaLayer* vec = doc->AddLayerVector(nullptr);
    for (int i = 0; i < 200; ++i) {
        CMangaVector* o = doc->AddVectorObject(vec, i);
        const uint32_t h = Hash(i);
        o->prop.kind = (h & 1) ? kVectorRect : kVectorEllipse;
        o->prop.color = 0xFF000000 | (h & 0xFFFFFF);
        o->box.Set(static_cast<int>(h % 4500), static_cast<int>((h >> 12) % 6500), 100 + h % 400, 100 + (h >> 8) % 400);
    }
    CMangaSelect* sel = doc->GetActiveSelection();
    TSpanOp full;
    full.value = 255;
    for (int y = 0; y < kPageH; ++y) {
        const int half = kPageW / 2 - std::abs(y - kPageH / 2) * kPageW / kPageH;
        if (half > 0) sel->mask.SpanFillRect(full, kPageW / 2 - half, y, 2 * half, 1);
    }
    sel->UpdateCaches();
    sel->ants.Build(sel->mask);
    doc->SetActiveLayer(3);
    return doc;
}

struct TViewBench {
    std::unique_ptr<CMangaEngine> doc = MakePage();
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView view;
    CWindowSurface window;

    TViewBench()
    {
        system.selectionDisplay = kSelectionAntsAndTint;
        window.Resize(kClientW, kClientH);
        view.Attach(doc.get(), &snap, &system);
        view.ResizeViewport(kClientW, kClientH);
    }
    // transform: 0 unrotated, 1 turned 30 degrees, 2 mirrored, 3 turned and
    // smoothed (bilinear).
    void Show(double zoom, int transform)
    {
        view.info.SetZoom(zoom);
        view.info.flipX = transform == 2 ? -1 : 1;
        view.info.SetRotation(transform == 1 || transform == 3 ? kPi / 6 : 0);
        system.rotationAntialias = transform == 3;
        view.ResizeBuffers(kClientW, kClientH);
        view.CenterCanvas();
        view.UpdateViewport(true, false, -1);
    }
};

TViewBench& Bench()
{
    static TViewBench bench;
    return bench;
}

std::string TransformName(int64_t transform)
{
    static const char* const kNames[] = {"unrotated", "turned 30", "mirrored", "turned 30 smooth"};
    return kNames[transform];
}

// One full frame: Render (compose, rotate, rulers, present); the rotation
// with the rulers and the present are timed again apart.
void BM_Frame(benchmark::State& state)
{
    TViewBench& b = Bench();
    const double zoom = kZooms[state.range(0)];
    b.Show(zoom, static_cast<int>(state.range(1)));
    // The first frame at a zoom builds the page's levels; it is not timed.
    b.view.Render(&b.window, true, false, false);
    double rotate = 0, present = 0;
    for (auto _ : state) {
        b.view.Render(&b.window, true, false, false);
        state.PauseTiming();
        auto t0 = Clock::now();
        b.view.Present(nullptr, true);
        auto t1 = Clock::now();
        b.view.PaintBuffer(&b.window);
        auto t2 = Clock::now();
        rotate += Ms(t1 - t0);
        present += Ms(t2 - t1);
        state.ResumeTiming();
    }
    state.counters["rotate_rulers_ms"] = benchmark::Counter(rotate, benchmark::Counter::kAvgIterations);
    state.counters["present_ms"] = benchmark::Counter(present, benchmark::Counter::kAvgIterations);
    state.SetLabel(TransformName(state.range(1)) + " zoom " + std::to_string(zoom));
}

// The redraws of a pen stroke: 100 dab rectangles of 64 x 64 image pixels
// along a diagonal of the shown part of the page, each drawn by RenderRect.
void BM_StrokeRects(benchmark::State& state)
{
    constexpr int kDabs = 100, kDab = 64;
    TViewBench& b = Bench();
    const double zoom = kZooms[state.range(0)];
    b.Show(zoom, static_cast<int>(state.range(1)));
    b.view.Render(&b.window, true, false, false);
    const NRECT shown = b.view.GetVisibleImageRect();
    for (auto _ : state) {
        for (int i = 0; i < kDabs; ++i) {
            const int x = shown.x + static_cast<int>(int64_t{shown.width - kDab} * i / kDabs);
            const int y = shown.y + static_cast<int>(int64_t{shown.height - kDab} * i / kDabs);
            b.view.RenderRect(&b.window, x, y, kDab, kDab);
        }
    }
    state.SetLabel(TransformName(state.range(1)) + " zoom " + std::to_string(zoom));
}

// The process's processor time in milliseconds: a move is not charged for
// the time other programs hold the core, and is for its page faults.
double CpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long MinorPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// A hand scroll of 2000 pixels in 5-pixel steps through the scroll buffer:
// the processor time of a move (mean and worst) and the page faults of all
// moves, which a buffer allocated afresh during the scroll shows.
void BM_HandScroll(benchmark::State& state)
{
    TViewBench& b = Bench();
    b.Show(kZooms[state.range(0)], 0);
    double worst = 0, sum = 0;
    long faults = 0;
    int moves = 0;
    for (auto _ : state) {
        b.view.Render(&b.window, true, true, true);
        for (int step = 0; step < 400; ++step) {
            b.view.info.ScrollBy(-5, -2);
            const long faults0 = MinorPageFaults();
            const double t0 = CpuMs();
            b.view.Render(&b.window, true, true, false);
            const double ms = CpuMs() - t0;
            faults += MinorPageFaults() - faults0;
            worst = std::max(worst, ms);
            sum += ms;
            ++moves;
        }
    }
    state.counters["mean_move_ms"] = sum / std::max(moves, 1);
    state.counters["worst_move_ms"] = worst;
    state.counters["move_page_faults"] = static_cast<double>(faults);
}

// Marching ants of a magic-wand selection on noise, about 10^6 unit edges.
void BM_Ants(benchmark::State& state)
{
    CImageTile8 mask;
    BenchRequire(mask.Resize(1400, 1000));
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1400; ++x)
            if (Hash(y * 1400 + x) & 1) mask.SetPixel(x, y, 255);
    CAnts ants;
    ants.Build(mask);
    ants.clip = NRECT(0, 0, kClientW, kClientH);
    CWindowSurface window;
    window.Resize(kClientW, kClientH);
    int phase = 0;
    for (auto _ : state) DrawAntsOutline(&window, ants, phase++, 0xFFFFFFFF, 0xFF000000, 10, 10);
    state.counters["edges"] = static_cast<double>(ants.segments.size());
}

// The view's share of a pointer move with no tool work: the brush circle
// and the rulers with their pointer markers.
void BM_PointerMove(benchmark::State& state)
{
    TViewBench& b = Bench();
    b.Show(1, 0);
    b.system.showBrushSize = true;
    b.view.SetCursorSize(60);
    b.view.Render(&b.window, true, false, false);
    int x = 100;
    for (auto _ : state) {
        x = x >= 1800 ? 100 : x + 3;
        b.view.SetMousePos(x, 500);
        b.view.PaintCursor(&b.window, true, false, 0, 0);
        b.view.PaintRulers(&b.window);
    }
    b.view.SetCursorSize(0);
}

// Fills one tile in `keep` of ten of a layer with a copy of the same
// painted tile, so that pages of many layers are made quickly.
template <class TTiled, class TPaint>
void CopyTiles(TTiled& image, int keep, TPaint paint)
{
    TTiled sample;
    BenchRequire(sample.Resize(kTileSide, kTileSide));
    paint(sample);
    const auto* source = sample.PeekTile(0, 0);
    if (!source) return;
    for (int r = 0; r < image.gridRows; ++r)
        for (int c = 0; c < image.gridColumns; ++c)
            if (static_cast<int>(Hash(c * 7919 + r * 31) % 10) < keep)
                std::memcpy(TTiled::TileRow(image.GetTile(c, r), 0), TTiled::TileRow(source, 0), TTiled::kTileBytes);
}

// A page of `layers` layers at 600 dpi for the scaling benchmarks: 32-bit
// colour, 8-bit ink and 1-bit line art in turn, each with a share of its
// tiles painted.
std::unique_ptr<CMangaEngine> MakeLayeredPage(int width, int height, int layers)
{
    UseDetectedCpuLevel();
    auto doc = std::make_unique<CMangaEngine>();
    BenchRequire(doc->Reset(width, height));
    for (int i = 0; i < layers; ++i) {
        CMangaLayer* l = i % 3 == 0 ? doc->AddLayer32(nullptr) : i % 3 == 1 ? doc->AddLayer8(nullptr) : doc->AddLayer1(nullptr);
        l->prop.color = 0xFF2040A0;
        if (l->kind == kLayer32) CopyTiles(l->image32, 2, [](CImageTile32& t) { Paint(t, 10, [](CImage32& p, int x, int y, uint32_t h) { p.SetPixel(x, y, ((h & 3) == 0 ? 0u : 0xFF000000u) | (h & 0xFFFFFF)); }); });
        if (l->kind == kLayer8) CopyTiles(l->image8, 3, [](CImageTile8& t) { Paint(t, 10, [](CImage8& p, int x, int y, uint32_t h) { p.SetPixel(x, y, h & 0xFF); }); });
        if (l->kind == kLayer1) CopyTiles(l->image1, 4, [](CImageTile1& t) { Paint(t, 10, [](CImage1& p, int x, int y, uint32_t) { p.SetPixel(x, y, (x + y / 2) % 24 < 3); }); });
        l->Update();
    }
    doc->SetActiveLayer(0);
    return doc;
}

// The times of `frames` full unrotated frames of a document at zoom 1/3
// in the 1920 x 1080 window, one after another on a fresh view that drew
// one frame untimed.
std::vector<double> FrameTimes(CMangaEngine& doc, int frames)
{
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView view;
    CWindowSurface window;
    window.Resize(kClientW, kClientH);
    view.Attach(&doc, &snap, &system);
    view.ResizeViewport(kClientW, kClientH);
    view.info.SetZoom(1.0 / 3);
    view.CenterCanvas();
    view.UpdateViewport(true, false, -1);
    view.Render(&window, true, false, false);
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        view.Render(&window, true, false, false);
        times.push_back(Ms(Clock::now() - t0));
    }
    return times;
}

// The mean of FrameTimes.
double FrameMs(CMangaEngine& doc, int frames)
{
    const std::vector<double> times = FrameTimes(doc, frames);
    double sum = 0;
    for (double t : times) sum += t;
    return sum / std::max<size_t>(times.size(), 1);
}

// An opaque white layer added on top of the page over its middle half each
// way, as where a panel is painted out.
void AddCover(CMangaEngine& doc)
{
    doc.SetActiveLayer(doc.layers.count - 1);
    CMangaLayer* cover = doc.AddLayer32(nullptr);
    BenchRequire(cover != nullptr);
    for (int y = doc.height / 4; y < doc.height * 3 / 4; ++y)
        for (int x = doc.width / 4; x < doc.width * 3 / 4; ++x) cover->image32.SetPixel(x, y, 0xFFFFFFFF);
    cover->Update();
}

// The pen's dabs of a stroke on the active layer, painted by the program's
// dab renderer as a stroke paints them, and taken back between strokes.
class CStrokePainter {
public:
    // A round pen of `diameter` image pixels on the document's active layer.
    CStrokePainter(CMangaEngine& doc, double diameter) : doc_(doc), layer_(*doc.GetActiveLayer())
    {
        BenchRequire(doc.ReadyForStroke());
        info_.SetSizeAndPressure(diameter, 0, 0, 1);
        param_.size = info_.GetWidth(1.0);
        stroke_.curveInterpolation = 0;
        stroke_.smoothing = 0;
        stroke_.SetBrushInfo(&info_);
    }
    // Starts a stroke at image point (x, y).
    void Begin(double x, double y)
    {
        brush_ = CMangaBrush();
        brush_.kind = kRenderPen;
        BindStrokeTarget(brush_, doc_, layer_);
        stroke_.Clear();
        AddPoint(x, y);
    }
    // Paints the straight span from the last point to (x, y); returns the
    // rectangle the brush changed.
    NRECT PaintTo(double x, double y)
    {
        AddPoint(x, y);
        NRECT rect;
        const int n = stroke_.GetCount();
        if (brush_.DrawSegment(stroke_, rect, param_, n - 2, n - 1)) painted_.Union(rect);
        return rect;
    }
    // Takes back every stroke since the last call, the layer's levels with it.
    void TakeBack()
    {
        if (painted_.IsEmpty()) return;
        RestoreFromPreEdit(doc_, layer_, painted_);
        ClearStrokeWorkImages(doc_);
        layer_.UpdateMipmapRect(painted_.x, painted_.y, painted_.width, painted_.height);
        layer_.EnsureLevels();
        painted_ = NRECT();
    }

private:
    void AddPoint(double x, double y)
    {
        TStrokePoint p;
        p.x = x;
        p.y = y;
        p.pressure = 1;
        stroke_.AddPoint(p, 1.0, true, false);
    }

    CMangaEngine& doc_;
    CMangaLayer& layer_;
    CBrushInfo info_;
    TBrushDrawParam param_;
    CMangaBrush brush_;
    CBrushStroke stroke_;
    NRECT painted_;
};

// The redraws of a stroke on a page of `layers` layers at zoom 1/3 and 1,
// composing every layer or starting from the canvas kept below the active
// one: 100 dab rectangles of 64 x 64 image pixels on the active layer,
// which is the top one, the middle one or the bottom one, on the page alone
// or on the page of one layer less under an opaque cover over the stroke. A
// fast stroke spreads them along the shown part's diagonal (steps of about
// 57 x 32 pixels, as a pen moved quickly gives between the points a stroke
// keeps); one at drawing speed moves 6 image pixels a redraw from the
// middle, each rectangle covering most of the last, a wide brush's; with
// the default brush (10 pixels) the rectangles are 24 pixels wide.
// The processor time is the whole process's: a redraw may hand work to
// the worker threads.
//
// `paint`: before each redraw the pen paints the stroke's span up to the
// rectangle's centre (48 pixels wide in the wide rectangles, 10 in the
// default brush's), and the redraw marks the layer's levels stale around
// it as a stroke does; the levels' rebuild is the redraw's. The time is
// the redraws' alone, by the wall clock (pausing the process clock twice a
// redraw would cost more than some redraws): the painting and taking each
// stroke back before the next are left out.
void StrokeRectsByLayers(benchmark::State& state, bool paint)
{
    constexpr int kDabs = 100, kWideDab = 64, kPenDab = 24, kSlowStep = 6;
    constexpr double kWidePen = 48, kDefaultPen = 10;
    const int layers = static_cast<int>(state.range(0));
    // range(1): 0 the middle layer active, 1 the top one, 2 the bottom one.
    constexpr const char* kPlaces[] = {"middle", "top", "bottom"};
    const int place = static_cast<int>(state.range(1));
    // range(4): 0 fast, 1 at drawing speed, 2 at drawing speed with the
    // default brush.
    const bool kept = state.range(2) != 0, slow = state.range(4) != 0;
    const int kDab = state.range(4) == 2 ? kPenDab : kWideDab;
    const bool covered = state.range(5) != 0;
    const double zoom = state.range(3) ? 1.0 : 1.0 / 3;
    std::unique_ptr<CMangaEngine> doc = MakeLayeredPage(kPageW, kPageH, covered ? layers - 1 : layers);
    if (covered) AddCover(*doc);
    doc->SetActiveLayer(place == 1 ? layers - 1 : place == 2 ? 0 : layers / 2);
    std::unique_ptr<CStrokePainter> painter;
    if (paint) painter = std::make_unique<CStrokePainter>(*doc, kDab == kPenDab ? kDefaultPen : kWidePen);
    CMangaLayer& active = *doc->GetActiveLayer();
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView view;
    CWindowSurface window;
    window.Resize(kClientW, kClientH);
    view.Attach(doc.get(), &snap, &system);
    view.ResizeViewport(kClientW, kClientH);
    view.info.SetZoom(zoom);
    view.CenterCanvas();
    view.UpdateViewport(true, false, -1);
    view.Render(&window, true, false, false);
    const NRECT shown = view.GetVisibleImageRect();
    for (auto _ : state) {
        Clock::duration redraws{};
        if (kept) view.compositor.BeginStrokeRedraws();
        for (int i = 0; i < kDabs; ++i) {
            int x = shown.x + static_cast<int>(int64_t{shown.width - kDab} * i / kDabs);
            int y = shown.y + static_cast<int>(int64_t{shown.height - kDab} * i / kDabs);
            if (slow) {
                x = shown.x + shown.width / 2 + kSlowStep * i;
                y = shown.y + shown.height / 2 + kSlowStep * i / 2;
            }
            Clock::time_point start;
            if (painter) {
                NRECT changed;
                if (i == 0)
                    painter->Begin(x + kDab / 2, y + kDab / 2);
                else
                    changed = painter->PaintTo(x + kDab / 2, y + kDab / 2);
                start = Clock::now();
                // As the stroke's redraw marks the levels.
                if (zoom < 1) active.UpdateMipmapRect(changed.x, changed.y, changed.width, changed.height);
            }
            view.RenderRect(&window, x, y, kDab, kDab);
            if (painter) redraws += Clock::now() - start;
        }
        if (kept) view.compositor.EndStrokeRedraws();
        if (painter) painter->TakeBack();
        if (painter) state.SetIterationTime(std::chrono::duration<double>(redraws).count());
    }
    state.SetLabel(std::to_string(layers) + " layers, active " + kPlaces[place] + ", " +
                   (kept ? "kept base" : "all layers") + ", zoom " + (state.range(3) ? "1" : "1/3") +
                   (slow ? ", drawing speed" : ", fast") + (kDab == kPenDab ? ", default brush" : "") +
                   (covered ? ", covered" : "") + (paint ? ", painting" : ""));
}

void BM_StrokeRectsByLayers(benchmark::State& state) { StrokeRectsByLayers(state, false); }

// The redraws of BM_StrokeRectsByLayers over a stroke the pen paints as
// they go.
void BM_PaintedStrokeRectsByLayers(benchmark::State& state) { StrokeRectsByLayers(state, true); }

// The test run of every benchmark (VORN_BENCH_SMOKE set) takes the
// twelve-layer page at zoom 1 alone: the pages of 64 layers are slow to
// make under the sanitizers.
void StrokeLayerArgs(benchmark::internal::Benchmark* b)
{
    if (std::getenv("VORN_BENCH_SMOKE")) {
        for (int kept : {0, 1})
            for (int slow : {0, 1}) b->Args({12, 1, kept, 1, slow, 0});
        b->Args({12, 0, 1, 1, 1, 1});
        return;
    }
    for (int layers : {12, 64})
        for (int top : {1, 0})
            for (int zoom : {0, 1})
                for (int slow : {0, 1})
                    for (int kept : {0, 1}) b->Args({layers, top, kept, zoom, slow, 0});
    for (int zoom : {0, 1})
        for (int kept : {0, 1}) b->Args({64, 0, kept, zoom, 1, 1});
    for (int slow : {0, 1})
        for (int kept : {0, 1}) b->Args({64, 2, kept, 0, slow, 0});
    for (int place : {1, 0, 2})
        for (int kept : {0, 1}) b->Args({64, place, kept, 0, 2, 0});
}

// The painted strokes: on 64 layers at zoom 1/3 with the active layer at
// each place, fast, at drawing speed and with the default brush, and at
// drawing speed under a cover; under the test run, the twelve-layer page.
void PaintedStrokeLayerArgs(benchmark::internal::Benchmark* b)
{
    if (std::getenv("VORN_BENCH_SMOKE")) {
        for (int kept : {0, 1}) b->Args({12, 0, kept, 0, 1, 0});
        return;
    }
    for (int place : {0, 1, 2})
        for (int speed : {0, 1, 2})
            for (int kept : {0, 1}) b->Args({64, place, kept, 0, speed, 0});
    for (int kept : {0, 1}) b->Args({64, 0, kept, 0, 1, 1});
}

// Page sizes at 600 dpi, A5 to B4.
constexpr struct {
    const char* name;
    int width, height;
} kPages[] = {{"A5", 3496, 4961}, {"B5", 4299, 6071}, {"A4", 4961, 7016}, {"B4", 6071, 8598}};

// Frame time against the number of layers and the page size, at zoom 1/3:
// the frame of the page itself (frame_ms, the first timed frame of each
// fresh view; median_ms, the median of all its frames), and the cost one
// more layer adds (the frame of n layers less that of one, over n - 1).
void BM_FrameByLayers(benchmark::State& state)
{
    const auto& page = kPages[state.range(1)];
    const int layers = static_cast<int>(state.range(0));
    std::unique_ptr<CMangaEngine> doc = MakeLayeredPage(page.width, page.height, layers);
    // A single frame is at the mercy of the machine's other work; the
    // median of a few frames of each view is the steadier figure.
    constexpr int kFramesPerView = 7;
    double ms = 0;
    int frames = 0;
    std::vector<double> all;
    for (auto _ : state) {
        const std::vector<double> times = FrameTimes(*doc, kFramesPerView);
        ms += times[0];
        ++frames;
        all.insert(all.end(), times.begin(), times.end());
    }
    const double mean = ms / std::max(frames, 1);
    state.counters["frame_ms"] = mean;
    std::nth_element(all.begin(), all.begin() + static_cast<ptrdiff_t>(all.size() / 2), all.end());
    state.counters["median_ms"] = all.empty() ? 0 : all[all.size() / 2];
    if (layers > 1) {
        doc = MakeLayeredPage(page.width, page.height, 1);
        state.counters["per_layer_ms"] = (mean - FrameMs(*doc, 5)) / (layers - 1);
    }
    state.SetLabel(std::string(page.name) + " " + std::to_string(layers) + " layers");
}

void LayerArgs(benchmark::internal::Benchmark* b)
{
    for (int layers : {1, 12, 64}) b->Args({layers, 2});
    for (int page : {0, 1, 3}) b->Args({12, page});
}

long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Five A4 pages (line art, a toned ink layer, some colour) open in
// 1920 x 1080 views, each rendered once.
void BM_FiveDocumentsMemory(benchmark::State& state)
{
    for (auto _ : state) {
        const long before = ResidentBytes();
        CMangaSystem system;
        TSnapSettings snap;
        std::unique_ptr<CMangaEngine> docs[5];
        std::unique_ptr<CMangaView> views[5];
        int64_t counted = 0;
        for (int i = 0; i < 5; ++i) {
            docs[i] = std::make_unique<CMangaEngine>();
            BenchRequire(docs[i]->Reset(kPageW, kPageH));
            Bits(*docs[i]->AddLayer1(nullptr), 6);
            CMangaLayer* tone = docs[i]->AddLayer8(nullptr);
            Ink(*tone, 2);
            tone->SetHalftone(kHalftoneCircle, 60);
            Colour(*docs[i]->AddLayer32(nullptr), 1, kLayerNormal);
            for (int k = 0; k < docs[i]->layers.count; ++k) docs[i]->layers.Get(k)->Update();
            tone->UpdateHalftone();
            views[i] = std::make_unique<CMangaView>();
            views[i]->Attach(docs[i].get(), &snap, &system);
            views[i]->ResizeViewport(kClientW, kClientH);
            views[i]->info.SetZoom(0.25);
            views[i]->CenterCanvas();
            views[i]->UpdateViewport(true, false, -1);
            views[i]->Render(nullptr, true, false, false);
            counted += docs[i]->GetMemorySize() + views[i]->GetCacheBytes();
        }
        state.counters["resident_MiB"] = static_cast<double>(ResidentBytes() - before) / (1 << 20);
        state.counters["counted_MiB"] = static_cast<double>(counted) / (1 << 20);
    }
}

void FrameArgs(benchmark::internal::Benchmark* b)
{
    for (int t = 0; t < 3; ++t)
        for (int z = 0; z < 7; ++z) b->Args({z, t});
}

// The frames also turned with smoothing, at the zooms a turned view is
// mostly drawn at.
void FrameAndSmoothArgs(benchmark::internal::Benchmark* b)
{
    FrameArgs(b);
    for (int z : {2, 3, 5, 6}) b->Args({z, 3});
}

BENCHMARK(BM_Frame)->Apply(FrameAndSmoothArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeRects)->Apply(FrameArgs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StrokeRectsByLayers)->Apply(StrokeLayerArgs)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintedStrokeRectsByLayers)
    ->Apply(PaintedStrokeLayerArgs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HandScroll)->Arg(4)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ants)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointerMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameByLayers)->Apply(LayerArgs)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiveDocumentsMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorn
