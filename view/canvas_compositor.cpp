#include "view/canvas_compositor.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/layer_move.h"
#include "document/manga_core.h"
#include "document/manga_engine.h"
#include "foundation/image_band.h"
#include "view/level_draw.h"
#include "view/manga_system.h"

namespace vorn {

namespace {

constexpr TBpp32 kPaperLight = 0xFFF8F8F8, kPaperDark = 0xFFE8E8E8, kPaperWhite = 0xFFFFFFFF;
constexpr int kPaperPeriod = 16;  // cells of 8 x 8
constexpr int kEmphasisDivisor = 8;

// Whether the paper is the checker (the default without display options)
// rather than plain white.
bool ShowsChecker(const TCanvasScene& scene)
{
    return !scene.system || scene.system->checkerBackground;
}

// Level pixels beyond the shown ones that a scaled draw may read.
constexpr int kLevelReach = 2;

// The rectangle of layer pixels from (x0, y0) to (x1, y1), held to the
// 32-bit range.
NRECT LayerSpan(double x0, double y0, double x1, double y1)
{
    constexpr double kLow = -(1 << 30), kHigh = 1 << 30;
    const auto hold = [&](double v) { return static_cast<int32_t>(std::clamp(v, kLow, kHigh)); };
    return NRECT(hold(x0), hold(y0), hold(x1) - hold(x0), hold(y1) - hold(y0));
}

// `r` stretched by `reach` pixels each way it moved from `last`.
NRECT Ahead(const NRECT& r, const NRECT& last, int reach)
{
    NRECT ahead = r;
    if (r.x > last.x) ahead.width += reach;
    if (r.x < last.x) {
        ahead.x -= reach;
        ahead.width += reach;
    }
    if (r.y > last.y) ahead.height += reach;
    if (r.y < last.y) {
        ahead.y -= reach;
        ahead.height += reach;
    }
    return ahead;
}

}  // namespace

// The last place (move and offset) a pass over the layers met. Layers
// mostly share one, and a place's position in a target or its span of
// shown layer pixels is two floors of doubles each way, a good part of a
// small redraw's cost per layer: a pass works it out again only where a
// layer lies elsewhere.
struct TLastPlace {
    const TMangaLayerProp* prop = nullptr;
    double x = 0, y = 0;  // image position of the place's top-left layer pixel

    // Whether `p` lies elsewhere than the last place; if so it becomes the
    // last place.
    bool Moved(const TMangaLayerProp& p)
    {
        if (prop && prop->moveX == p.moveX && prop->moveY == p.moveY && prop->ofsx == p.ofsx &&
            prop->ofsy == p.ofsy)
            return false;
        prop = &p;
        // By whole pixels as putting the move down rounds them, so that
        // the layer shows where the release will leave it.
        x = RoundOffset(p.moveX) + p.ofsx;
        y = RoundOffset(p.moveY) + p.ofsy;
        return true;
    }
};

// What DrawLayers works out once for the layers it draws: the mip level of
// the zoom (none where nothing is drawn), and the target position of the
// last layer place met.
struct TLayerPass {
    TViewLevel level;
    bool drawn = false;  // whether the zoom has a level to draw from
    TLastPlace place;
    int x = 0, y = 0;

    // The target position of the image's top-left pixel of a layer placed
    // as `prop`.
    void Place(const TComposeArea& area, const TMangaLayerProp& prop)
    {
        if (!place.Moved(prop)) return;
        x = area.X(place.x);
        y = area.Y(place.y);
    }
};

TComposeArea TComposeArea::Whole(const TCanvasScene& scene, bool margin)
{
    TComposeArea area;
    area.scene = scene;
    area.margin = margin;
    area.window.whole = scene.canvas->Size();
    return area;
}

TComposeArea TComposeArea::MovedTo(int toX, int toY) const
{
    TComposeArea area = *this;
    area.x = area.window.x = toX;
    area.y = area.window.y = toY;
    return area;
}

void CCanvasCompositor::PrepareLevels(const TCanvasScene& scene, bool activeOnly)
{
    TViewLevel lv;
    if (!ChooseViewLevel(scene.zoom, lv) || lv.level == 0) return;
    // Only the levels drawn from, over the image points the canvas shows and
    // the samplers' reach beyond them.
    const int reach = kLevelReach << lv.level;
    const double left = std::floor(-scene.shiftX / scene.zoom) - reach;
    const double top = std::floor(-scene.shiftY / scene.zoom) - reach;
    const double right = std::ceil((scene.canvas->width - scene.shiftX) / scene.zoom) + reach;
    const double bottom = std::ceil((scene.canvas->height - scene.shiftY) / scene.zoom) + reach;
    const auto& layers = scene.document->layers;
    const int active = layers.GetCurrentIndex();
    // A halftoned layer is drawn from its coverage only under a preview or a
    // transform (see DrawLayer), from its rendering otherwise.
    const bool coverageShown = scene.previewing || scene.transforming;
    TLastPlace place;
    NRECT span;
    for (int i = activeOnly ? active : 0; i < (activeOnly ? active + 1 : layers.count); ++i) {
        CMangaLayer* layer = layers.Get(i);
        if (!layer->prop.visible && i != active) continue;  // the emphasis shows the active one
        if (place.Moved(layer->prop))
            span = LayerSpan(left - place.x, top - place.y, right - place.x, bottom - place.y);
        layer->EnsureShownLevels(lv.level, span, coverageShown);
    }
    // The selection tint draws from the selection's levels.
    if (CMangaSelect* selection = scene.document->GetActiveSelection())
        selection->mipmap.EnsureBuilt(lv.level, LayerSpan(left, top, right, bottom));
}

void CCanvasCompositor::Prepare(const TCanvasScene& scene, bool activeOnly)
{
    // Before the levels: a halftone made again leaves its levels stale.
    if (scene.document) {
        const auto& layers = scene.document->layers;
        const int current = layers.GetCurrentIndex();
        for (int i = activeOnly ? current : 0; i < (activeOnly ? current + 1 : layers.count); ++i)
            if (CMangaLayer* layer = layers.Get(i)) layer->EnsureHalftone();
    }
    PrepareLevels(scene, activeOnly);
    const CMangaLayer* active = scene.document ? scene.document->GetActiveLayer() : nullptr;
    if (scene.previewing && active) scene.overlays->PrepareLayerPreview(*active);
}

void CCanvasCompositor::ComposeInBands(CImage32& target, const TComposeArea& whole, int toX, int toY)
{
    Prepare(whole.scene);
    CImage32& canvas = *whole.scene.canvas;
    CCanvasOverlays& overlays = *whole.scene.overlays;
    const bool guides = overlays.ShowsSnapGuides(whole.margin);
    const int bands = (canvas.height + kBandRows - 1) / kBandRows;
    ParallelFor(bands, [&](int32_t i) {
        const int y = i * kBandRows;
        CImageBand32 band(canvas, y, kBandRows);
        ComposeLayersAndGrid(band, whole.MovedTo(whole.x, y));
        if (!guides) CopyImage32Rect(target, toX, toY + y, canvas, 0, y, band.width, band.height);
    });
    if (!guides) return;
    // The guides' slanted lines are drawn over the whole canvas image, as a
    // compose in one piece draws them.
    overlays.DrawSnapGuides(canvas, NRECT(0, 0, canvas.width, canvas.height), whole.margin);
    CopyImage32At(target, toX, toY, canvas);
}

void CCanvasCompositor::Compose(CImage32& target, const TComposeArea& area)
{
    // PrepareStrokeBase readied a redraw from the stroke base.
    if (!area.fromStrokeBase) Prepare(area.scene);
    ComposeLayersAndGrid(target, area);
    area.scene.overlays->DrawSnapGuides(target, NRECT(area.x, area.y, target.width, target.height), area.margin);
}

void CCanvasCompositor::ComposeLayersAndGrid(CImage32& target, const TComposeArea& area)
{
    // The layers are blended at the level's resolution and the frame
    // gathered once: a reduction reads each level pixel once at most, an
    // enlargement shows it many times over. Under a redraw from the stroke
    // base lie the kept pixels, which a reduction's space takes as they are
    // and an enlargement's only where they are alike (else it is refused
    // and the layers are drawn directly).
    CLevelSpace space(area.fromStrokeBase ? TUnderCells() : PaperCells(area));
    CLevelSpace* level = LevelSpaceFor(area, space);
    if (area.fromStrokeBase) {
        DrawStrokeBase(target, area);
        DrawStrokeLayers(target, area, level);
    } else {
        DrawPaper(target, area);
        DrawLayers(target, area, 0, area.scene.document->layers.count, level);
    }
    // Over a vector layer on top, the tint is cheaper gathered alone
    // than with the frame moved back into the space and out again.
    if (level && !level->IsHolding()) level = nullptr;
    if (area.partial || !area.scene.transforming) DrawSelectionTint(target, area, level);
    if (level) level->Leave(target);
    area.scene.overlays->DrawGrid(target, NRECT(area.x, area.y, target.width, target.height), area.margin);
}

CLevelSpace* CCanvasCompositor::LevelSpaceFor(const TComposeArea& area, CLevelSpace& space) const
{
    TViewLevel lv;
    return composeAtLevel && ChooseViewLevel(area.scene.zoom, lv) && lv.remainder != 1 ? &space : nullptr;
}

TUnderCells CCanvasCompositor::PaperCells(const TComposeArea& area) const
{
    TUnderCells cells;
    if (ShowsChecker(area.scene)) {
        cells.side = kPaperPeriod / 2;
        cells.x = area.X(0);
        cells.y = area.Y(0);
    }
    return cells;
}

void CCanvasCompositor::DrawPaper(CImage32& target, const TComposeArea& area)
{
    if (ShowsChecker(area.scene))
        target.FillChecker(kPaperLight, kPaperDark, kPaperPeriod, area.X(0), area.Y(0));
    else
        target.Fill(kPaperWhite);
}

void CCanvasCompositor::DrawLayers(CImage32& target, const TComposeArea& area, int first, int end, CLevelSpace* level)
{
    const auto& layers = area.scene.document->layers;
    const int active = layers.GetCurrentIndex();
    TLayerPass pass;
    pass.drawn = ChooseViewLevel(area.scene.zoom, pass.level);
    for (int i = first; i < end; ++i) {
        const CMangaLayer& layer = *layers.Get(i);
        DrawLayer(target, area, layer, i == active, pass, level);
        if (i != active || area.partial) continue;
        area.scene.overlays->DrawFloating(target, area, layer, level);
    }
}

void CCanvasCompositor::BeginStrokeRedraws()
{
    strokeBase_.armed = true;
    strokeBase_.valid = false;
    strokeBase_.last = NRECT();
}

void CCanvasCompositor::EndStrokeRedraws()
{
    // The pictures' memory stays for the next stroke, which would otherwise
    // take its pages afresh from the system, zeroed, on its first redraws.
    strokeBase_.armed = strokeBase_.valid = false;
    strokeBase_.testedCells.clear();
    strokeBase_.fixed.clear();
}

template <class TTake>
std::vector<NRECT> CCanvasCompositor::StrokeCellRuns(const NRECT& r, const NRECT& clip, TTake take) const
{
    const TStrokeBase& b = strokeBase_;
    constexpr int kCell = TStrokeBase::kCellSide;
    const int c0 = std::max(r.x / kCell, 0), c1 = std::min((r.x + r.width - 1) / kCell, b.columns - 1);
    const int r0 = std::max(r.y / kCell, 0), r1 = std::min((r.y + r.height - 1) / kCell, b.rows - 1);
    std::vector<NRECT> runs;
    for (int row = r0; row <= r1; ++row) {
        const size_t at = static_cast<size_t>(row) * b.columns;
        for (int c = c0; c <= c1; ++c) {
            if (!take(at + c)) continue;
            const int first = c;
            while (c <= c1 && take(at + c)) ++c;
            NRECT run;
            run.Intersect(NRECT(first * kCell, row * kCell, (c - first) * kCell, kCell), clip);
            if (run.width <= 0 || run.height <= 0) continue;
            auto above = std::find_if(runs.begin(), runs.end(), [&](const NRECT& a) {
                return a.x == run.x && a.width == run.width && a.y + a.height == run.y;
            });
            if (above != runs.end())
                above->height += run.height;
            else
                runs.push_back(run);
        }
    }
    return runs;
}

int64_t CCanvasCompositor::GetCacheBytes() const
{
    return ImageBytes(strokeBase_.picture) + ImageBytes(strokeBase_.above) +
           static_cast<int64_t>(strokeBase_.kept.capacity());
}

bool CCanvasCompositor::RestartStrokeBase(const TCanvasScene& scene, int active, bool checker)
{
    TStrokeBase& b = strokeBase_;
    constexpr int kCell = TStrokeBase::kCellSide;
    const auto& layers = scene.document->layers;
    const CImage32& canvas = *scene.canvas;
    b.valid = false;
    // A stroke keeps a small part of the canvas: only the flags it set are
    // cleared, not megabytes of them, in the rows of the picture they were
    // set for.
    for (int y = b.keptBox.y; y < b.keptBox.y + b.keptBox.height; ++y)
        std::fill_n(b.kept.begin() + static_cast<ptrdiff_t>(y) * b.picture.width + b.keptBox.x, b.keptBox.width,
                    uint8_t{0});
    b.keptBox = NRECT();
    if (!b.picture.Create(canvas.width, canvas.height)) return false;
    // Without layers above, with an inverting one among them or without the
    // memory, every cell is composed through the layers above.
    bool monotonic = active + 1 < layers.count;
    for (int i = active + 1; i < layers.count; ++i)
        monotonic = monotonic && layers.Get(i)->GetViewBlendOp() != kBlitInverse;
    b.keepsAbove = monotonic && b.above.Create(canvas.width, canvas.height);
    if (!b.keepsAbove) static_cast<void>(b.above.Create(1, 1));
    b.tested = b.fixedCount = 0;
    b.levelsReady = false;
    b.kept.resize(static_cast<size_t>(canvas.width) * canvas.height, 0);
    b.columns = (b.picture.width + kCell - 1) / kCell;
    b.rows = (b.picture.height + kCell - 1) / kCell;
    b.testedCells.assign(static_cast<size_t>(b.columns) * b.rows, 0);
    b.fixed.assign(b.testedCells.size(), 0);
    b.layer = active;
    b.layerCount = layers.count;
    b.shiftX = scene.shiftX;
    b.shiftY = scene.shiftY;
    b.zoom = scene.zoom;
    b.checker = checker;
    return b.valid = true;
}

bool CCanvasCompositor::PrepareStrokeBase(const TCanvasScene& scene, const NRECT& r)
{
    TStrokeBase& b = strokeBase_;
    const auto& layers = scene.document->layers;
    const CImage32& canvas = *scene.canvas;
    const int active = layers.GetCurrentIndex();
    const bool checker = ShowsChecker(scene);
    if (!b.armed || active < 0) return b.valid = false;
    // A redraw mostly away from the last one (a fast stroke) would compose
    // the base under most of it on its way and then the layers above: every
    // layer, as a whole compose does, and the keeping besides; over the
    // bottom layer the base is the paper alone. Those redraws compose every
    // layer, and what is kept stays for the redraws that come back.
    const NRECT last = b.last;
    b.last = r;
    NRECT over;
    over.Intersect(r, last);
    const int64_t shared = over.width > 0 && over.height > 0 ? int64_t{over.width} * over.height : 0;
    if (active == 0 || 2 * shared < int64_t{r.width} * r.height) return false;
    if ((!b.valid || b.layer != active || b.layerCount != layers.count || b.shiftX != scene.shiftX ||
         b.shiftY != scene.shiftY || b.zoom != scene.zoom || b.checker != checker || b.picture.width != canvas.width ||
         b.picture.height != canvas.height) &&
        !RestartStrokeBase(scene, active, checker))
        return false;
    // Only the active layer's levels go stale while the base holds: a change
    // to any other layer drops the base, and its restart makes every level
    // the view shows ready again.
    Prepare(scene, b.levelsReady);
    b.levelsReady = true;
    // The pixels a redraw reaches first are composed up to the layer below
    // the active one and kept, the rest of the redraw drawn over them: a
    // compose of every layer would blend those layers there all the same.
    // Where most of the rectangle is new (a fast stroke), its redraw
    // composes the base over all of it on the way.
    std::vector<NRECT> runs = UnkeptRuns(r);
    int64_t fresh = 0;
    for (const NRECT& run : runs) fresh += int64_t{run.width} * run.height;
    b.composeIn = NRECT();
    if (2 * fresh >= int64_t{r.width} * r.height) {
        b.composeIn = r;
        return true;
    }
    if (fresh > 0) {
        NRECT ahead = Ahead(r, last, TStrokeBase::kAhead);
        if (ClipRectToSize(canvas.Size(), ahead)) KeepStrokeBase(scene, UnkeptRuns(ahead));
    }
    TestStrokeCells(scene, r);
    return true;
}

std::vector<NRECT> CCanvasCompositor::UnkeptRuns(const NRECT& r) const
{
    const TStrokeBase& b = strokeBase_;
    std::vector<NRECT> runs;
    NRECT box;
    for (int y = r.y; y < r.y + r.height; ++y) {
        const uint8_t* row = b.kept.data() + static_cast<size_t>(y) * b.picture.width;
        for (int x = r.x; x < r.x + r.width; ++x) {
            if (row[x]) continue;
            const int first = x;
            while (x < r.x + r.width && !row[x]) ++x;
            const NRECT run(first, y, x - first, 1);
            box.Union(run);
            // Past the most runs only their box is given: no need to join them.
            if (runs.size() > TStrokeBase::kMostRuns) continue;
            auto above = std::find_if(runs.begin(), runs.end(), [&](const NRECT& a) {
                return a.x == run.x && a.width == run.width && a.y + a.height == run.y;
            });
            if (above != runs.end())
                ++above->height;
            else
                runs.push_back(run);
        }
    }
    if (runs.size() > TStrokeBase::kMostRuns) runs.assign(1, box);
    return runs;
}

void CCanvasCompositor::KeepStrokeBase(const TCanvasScene& scene, const std::vector<NRECT>& runs)
{
    TStrokeBase& b = strokeBase_;
    TComposeArea whole = TComposeArea::Whole(scene, false);
    whole.partial = true;
    // A stroke's runs are a few small pieces, composed on the redrawing
    // thread as the redraw itself is: handing them to the workers cost more
    // processor time than it shared out.
    for (const NRECT& run : runs) {
        CImage32 part(run.width, run.height);
        ComposeBelow(part, whole.MovedTo(run.x, run.y));
        CopyImage32At(b.picture, run.x, run.y, part);
        NoteKept(run);
    }
}

void CCanvasCompositor::ComposeBelow(CImage32& target, const TComposeArea& area)
{
    DrawPaper(target, area);
    CLevelSpace space(PaperCells(area));
    CLevelSpace* level = LevelSpaceFor(area, space);
    DrawLayers(target, area, 0, strokeBase_.layer, level);
    if (level) level->Leave(target);
}

void CCanvasCompositor::NoteKept(const NRECT& run)
{
    TStrokeBase& b = strokeBase_;
    b.keptBox.Union(run);
    for (int y = run.y; y < run.y + run.height; ++y)
        std::fill_n(b.kept.begin() + static_cast<ptrdiff_t>(y) * b.picture.width + run.x, run.width, uint8_t{1});
}

void CCanvasCompositor::DrawStrokeBase(CImage32& target, const TComposeArea& area)
{
    TStrokeBase& b = strokeBase_;
    const NRECT r(area.x, area.y, target.width, target.height);
    if (!(b.composeIn == r)) {
        CopyImage32Rect(target, 0, 0, b.picture, r.x, r.y, r.width, r.height);
        return;
    }
    b.composeIn = NRECT();
    ComposeBelow(target, area);
    CopyImage32At(b.picture, r.x, r.y, target);
    NoteKept(r);
}

void CCanvasCompositor::TestStrokeCells(const TCanvasScene& scene, const NRECT& r)
{
    TStrokeBase& b = strokeBase_;
    constexpr int kCell = TStrokeBase::kCellSide;
    // Testing a cell composes the layers above it twice: where few cells
    // were fixed (layers above that seldom cover whole cells) the cells
    // are left open.
    if (!b.keepsAbove || (b.tested >= TStrokeBase::kTestedBeforeGivingUp &&
                          b.fixedCount * TStrokeBase::kFewFixedOutOf < b.tested))
        return;
    const NRECT bounds(0, 0, b.picture.width, b.picture.height);
    const std::vector<NRECT> runs = StrokeCellRuns(r, bounds, [&](size_t i) { return !b.testedCells[i]; });
    if (runs.empty()) return;
    TComposeArea whole = TComposeArea::Whole(scene, false);
    whole.partial = true;
    for (const NRECT& run : runs) NoteFixedCells(run, whole.MovedTo(run.x, run.y));
    for (const NRECT& run : runs)
        for (int y = run.y / kCell; y <= (run.y + run.height - 1) / kCell; ++y)
            for (int x = run.x / kCell; x <= (run.x + run.width - 1) / kCell; ++x) {
                const size_t i = static_cast<size_t>(y) * b.columns + x;
                ++b.tested;
                b.fixedCount += b.fixed[i];
                b.testedCells[i] = 1;
            }
}

void CCanvasCompositor::NoteFixedCells(const NRECT& run, const TComposeArea& area)
{
    // The layer modes but inverting act on each colour channel alone, keep
    // an opaque pixel opaque and are monotonic in the pixel under them, so
    // layers in them map each channel monotonically: where black and white
    // under them come out alike, every colour does, and the pixel is fixed.
    TStrokeBase& b = strokeBase_;
    constexpr int kCell = TStrokeBase::kCellSide;
    constexpr TBpp32 kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
    CImage32 black(run.width, run.height), white(run.width, run.height);
    black.Fill(kBlack);
    white.Fill(kWhite);
    const int end = area.scene.document->layers.count;
    for (CImage32* under : {&black, &white}) {
        CLevelSpace space;
        CLevelSpace* level = LevelSpaceFor(area, space);
        DrawLayers(*under, area, b.layer + 1, end, level);
        if (level) level->Leave(*under);
    }
    for (int y = run.y; y < run.y + run.height; y += kCell)
        for (int x = run.x; x < run.x + run.width; x += kCell) {
            const int w = std::min(kCell, run.x + run.width - x), h = std::min(kCell, run.y + run.height - y);
            bool same = true;
            for (int k = 0; k < h && same; ++k) {
                const TBpp32* dark = black.GetPixelAddress(x - run.x, y - run.y + k);
                same = std::equal(dark, dark + w, white.GetPixelAddress(x - run.x, y - run.y + k));
            }
            b.fixed[static_cast<size_t>(y / kCell) * b.columns + x / kCell] = same;
            if (same) CopyImage32Rect(b.above, x, y, black, x - run.x, y - run.y, w, h);
        }
}

void CCanvasCompositor::DrawStrokeLayers(CImage32& target, const TComposeArea& area, CLevelSpace* level)
{
    const TStrokeBase& b = strokeBase_;
    const int first = b.layer + 1, end = area.scene.document->layers.count;
    const NRECT r(area.x, area.y, target.width, target.height);
    const std::vector<NRECT> open = b.keepsAbove && first < end
                                        ? StrokeCellRuns(r, r, [&](size_t i) { return !b.fixed[i]; })
                                        : std::vector<NRECT>{r};
    if (open.size() == 1 && open[0].width == r.width && open[0].height == r.height) {
        DrawLayers(target, area, b.layer, end, level);
        return;
    }
    DrawLayers(target, area, b.layer, first, level);
    if (level) level->Leave(target);
    for (const NRECT& run : StrokeCellRuns(r, r, [&](size_t i) { return b.fixed[i] != 0; }))
        CopyImage32Rect(target, run.x - r.x, run.y - r.y, b.above, run.x, run.y, run.width, run.height);
    for (const NRECT& run : open) {
        CImage32 piece(run.width, run.height);
        CopyImage32Rect(piece, 0, 0, target, run.x - r.x, run.y - r.y, run.width, run.height);
        CLevelSpace space;
        CLevelSpace* pieceLevel = level ? &space : nullptr;
        DrawLayers(piece, area.MovedTo(run.x, run.y), first, end, pieceLevel);
        if (pieceLevel) pieceLevel->Leave(piece);
        CopyImage32At(target, run.x - r.x, run.y - r.y, piece);
    }
}

void CCanvasCompositor::DrawLayer(CImage32& target, const TComposeArea& area, const CMangaLayer& layer, bool active,
                                  TLayerPass& pass, CLevelSpace* level)
{
    bool visible = layer.prop.visible;
    int opacity = layer.prop.alpha;
    const CMangaSystem* system = area.scene.system;
    if (!area.partial && system && system->emphasizeActiveLayer && (area.margin || !area.full)) {
        if (active)
            visible = true;
        else
            opacity /= kEmphasisDivisor;
    }
    if (!visible) return;
    TBltDesc desc;
    desc.mode = static_cast<uint8_t>(layer.GetViewBlendOp());
    desc.opacity = static_cast<uint8_t>(opacity);
    desc.paintColor = layer.prop.color;
    desc.scaleBias = true;
    if (layer.kind == kLayerVector) {
        if (!area.full) return;
        // Only the cells the objects drew into: blending empty pixels
        // changes nothing, and where there are none the level space keeps
        // the target's pixels.
        if (const COccupiedCells* cells = FindVectorCells(layer)) {
            cells->ForEachRun(NRECT(area.x, area.y, target.width, target.height), [&](const NRECT& r) {
                if (level) level->Leave(target);
                BlendImage32(target, desc, r.x - area.x, r.y - area.y, layer.viewImage, r.x, r.y, r.width, r.height);
            });
            return;
        }
        if (level) level->Leave(target);
        BlendImage32(target, desc, -area.x, -area.y, layer.viewImage);
        return;
    }
    if (!pass.drawn) return;
    const TViewLevel& lv = pass.level;
    pass.Place(area, layer.prop);
    const int x = pass.x, y = pass.y;
    auto draw = [&](const auto& image, bool forceScaled, const CFinerTiles& finer = {}) {
        DrawLevelImage(desc, target, area.window, x, y, image, lv.remainder, forceScaled, level, finer);
    };
    if (area.scene.previewing && active && !area.partial) {
        area.scene.overlays->DrawLayerPreview(target, area, layer, desc, x, y, level);
        return;
    }
    const bool pending = !area.partial && (area.scene.previewing || area.scene.transforming);
    const bool halftone = layer.ShowsHalftoneDots() && !pending;
    if (layer.kind == kLayer32)
        WithLevel(layer.image32, layer.mipmap32, lv.level, draw);
    else if (layer.kind == kLayer1 || halftone)
        WithLevel(layer.image1, layer.mipmap1, lv.level, draw);
    else
        WithLevel(layer.image8, layer.mipmap8, lv.level, draw);
}

void CCanvasCompositor::DrawSelectionTint(CImage32& target, const TComposeArea& area, CLevelSpace* level)
{
    const CMangaSystem* system = area.scene.system;
    const CMangaSelect* selection = area.scene.document->GetActiveSelection();
    if (!system || !(system->selectionDisplay & kSelectionTint) || !selection || !selection->IsPresent()) return;
    TViewLevel lv;
    if (!ChooseViewLevel(area.scene.zoom, lv)) return;
    TBltDesc desc;
    desc.mode = kBlitPaintOutside;
    desc.paintColor = system->maskColor;
    desc.opacity = system->maskOpacity;
    desc.scaleBias = true;
    WithLevel(selection->mask, selection->mipmap, lv.level,
              [&](const CImageTile8& image, bool forceScaled, const CFinerTiles& finer) {
                  DrawLevelImage(desc, target, area.window, area.X(0), area.Y(0), image, lv.remainder, forceScaled,
                                 level, finer);
              });
}

void CCanvasCompositor::RenderVectorLayers(const TCanvasScene& scene, bool margin, int layer)
{
    if (!scene.document) return;
    if (layer >= 0) {
        RenderVectorLayer(scene, layer, margin);
        return;
    }
    for (int i = 0; i < scene.document->layers.count; ++i) RenderVectorLayer(scene, i, margin);
}

void GetSelectedObjectsFollow(const CMangaLayer& layer, double& dx, double& dy)
{
    dx = std::floor(layer.prop.moveX + 0.5);
    dy = std::floor(layer.prop.moveY + 0.5);
}

void CCanvasCompositor::RenderVectorLayer(const TCanvasScene& scene, int index, bool margin)
{
    CMangaLayer* layer = scene.document->GetLayer(index);
    if (!layer || layer->kind != kLayerVector || !layer->prop.visible) return;
    constexpr uint8_t kAntialiasOff = 2;
    // Window buffers: without memory they stay 0 x 0 and draw nothing.
    static_cast<void>(layer->viewImage.Create(scene.canvas->width, scene.canvas->height));
    layer->viewImage.Fill(0);
    TVectorDrawParam param;
    param.offsetX = scene.shiftX;
    param.offsetY = scene.shiftY;
    param.scaleX = param.scaleY = scene.zoom;
    param.antialias = margin ? kAntialiasOff : layer->prop.aa;
    param.viewFlag = 1;
    double followX, followY;
    GetSelectedObjectsFollow(*layer, followX, followY);
    followX *= scene.zoom;
    followY *= scene.zoom;
    for (int i = 0; i < layer->objects.count; ++i) {
        CMangaVector* object = layer->objects.Get(i);
        if (!object->prop.visible) continue;
        TVectorDrawParam p = param;
        if (layer->objects.IsSelected(i)) {
            p.offsetX += followX;
            p.offsetY += followY;
        }
        object->Draw(layer->viewImage, p);
    }
    NoteVectorCells(*layer);
}

void CCanvasCompositor::NoteVectorCells(const CMangaLayer& layer)
{
    auto it = std::find_if(vectorCells_.begin(), vectorCells_.end(),
                           [&](const TVectorCells& v) { return v.layer == &layer; });
    if (it == vectorCells_.end()) it = vectorCells_.insert(vectorCells_.end(), TVectorCells());
    it->layer = &layer;
    it->pixels = layer.viewImage.pixels;
    it->width = layer.viewImage.width;
    it->height = layer.viewImage.height;
    it->cells.Build(layer.viewImage);
}

const COccupiedCells* CCanvasCompositor::FindVectorCells(const CMangaLayer& layer) const
{
    for (const TVectorCells& v : vectorCells_)
        if (v.layer == &layer)
            return v.pixels == layer.viewImage.pixels && v.width == layer.viewImage.width &&
                           v.height == layer.viewImage.height
                       ? &v.cells
                       : nullptr;
    return nullptr;
}

}  // namespace vorn
