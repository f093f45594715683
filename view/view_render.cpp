#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "document/manga_engine.h"
#include "document/rotated_blit.h"
#include "foundation/clip.h"
#include "foundation/image_band.h"
#include "platform/parallel_jobs.h"
#include "view/level_draw.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/turned_reach.h"

namespace vorn {

namespace {

constexpr TBpp32 kPaperLight = 0xFFF8F8F8, kPaperDark = 0xFFE8E8E8, kPaperWhite = 0xFFFFFFFF;
constexpr int kPaperPeriod = 16;  // cells of 8 x 8
constexpr int kEmphasisDivisor = 8;
constexpr int kRulerCornerOpacity = 127;
// The canvas is composed in bands of rows through every layer, the bands
// shared out among the worker threads. A band of 32 rows of a 1920-pixel
// view (240 KB) stays in the second-level cache from the paper to the grid,
// where a pass of each layer over the whole canvas goes to memory and back;
// beside a turned view's edges it wastes little, and it keeps the blits per
// band few.
constexpr int kComposeBandRows = 32;

// Fills `outer` except where it meets `hole`: the bands above and below the
// overlap and those left and right of it.
void FillAround(CImage32& image, const NRECT& outer, const NRECT& hole, TBpp32 colour)
{
    NRECT inner;
    inner.Intersect(outer, hole);
    if (inner.width <= 0) {
        image.FillRect(outer.x, outer.y, outer.width, outer.height, colour);
        return;
    }
    const int innerRight = inner.x + inner.width, innerBottom = inner.y + inner.height;
    image.FillRect(outer.x, outer.y, outer.width, inner.y - outer.y, colour);
    image.FillRect(outer.x, innerBottom, outer.width, outer.y + outer.height - innerBottom, colour);
    image.FillRect(outer.x, inner.y, inner.x - outer.x, inner.height, colour);
    image.FillRect(innerRight, inner.y, outer.x + outer.width - innerRight, inner.height, colour);
}

}  // namespace


void CMangaView::Render(CDeviceContext* dc, bool full, bool margin, bool force)
{
    if (!margin) {
        RenderFrame(dc, full, false);
        return;
    }
    if (KeepsLastPicture(dc)) return;
    const int dx = static_cast<int>(lastScrollX - info.scrollX), dy = static_cast<int>(lastScrollY - info.scrollY);
    if (std::abs(dx) < kScrollMargin && std::abs(dy) < kScrollMargin && !force) {
        PresentScrolled(dc);
        return;
    }
    if (force || !ScrollMarginBuffer(full)) {
        UpdateViewport(true, true, -1);
        DrawCanvas(scrollBuffer, full, true, false);
    }
    lastScrollX = static_cast<int>(info.scrollX);
    lastScrollY = static_cast<int>(info.scrollY);
    PresentScrolled(dc);
}

bool CMangaView::KeepsLastPicture(CDeviceContext* dc)
{
    if (!engine) return true;
    if (!engine->layerOpActive) return false;
    PaintBuffer(dc);
    return true;
}

void CMangaView::RenderFrame(CDeviceContext* dc, bool full, bool anyTurn)
{
    if (KeepsLastPicture(dc)) return;
    DrawCanvas(backBuffer, full, false, anyTurn);
    composedForAnyTurn = anyTurn;
    Present(dc, full);
}

void CMangaView::DrawCanvas(CImage32& target, bool full, bool margin, bool anyTurn)
{
    if (!viewportValid) return;
    if (&target == &backBuffer) scrollPresented = false;  // drawn afresh whole
    strokeBase.valid = false;  // whatever changed, the stroke's next redraw composes it afresh
    const NRECT shown = ShownRegion(margin);
    // The ground only where the canvas copied over it leaves it showing.
    const NRECT canvas = canvasShown ? NRECT(visibleX, visibleY, canvasImage.width, canvasImage.height) : NRECT();
    FillAround(target, shown, canvas, kGroundColour);
    if (canvasShown) {
        TComposeArea area = ComposeArea(margin);
        area.full = full;
        // The transform preview's quad is drawn whole: a band would round
        // its edges afresh.
        if (transforming) {
            ComposeCanvas(canvasImage, area);
            CopyImage32At(target, visibleX, visibleY, canvasImage);
        } else if (!margin && info.angle != 0) {
            ComposeTurned(area, anyTurn);
        } else {
            ComposeInBands(target, area);
        }
    }
    DrawHandles(full);
}

void CMangaView::PrepareLevels()
{
    TViewLevel lv;
    if (!ChooseViewLevel(info.zoom, lv) || lv.level == 0) return;
    const int active = engine->layers.GetCurrentIndex();
    for (int i = 0; i < engine->layers.count; ++i) {
        CMangaLayer* layer = engine->layers.Get(i);
        if (layer->prop.visible || i == active) layer->EnsureLevels();  // the emphasis shows the active one
    }
}

void CMangaView::ComposeInBands(CImage32& target, const TComposeArea& whole)
{
    PrepareLevels();
    const bool guides = ShowsSnapGuides(whole.margin);
    const int bands = (canvasImage.height + kComposeBandRows - 1) / kComposeBandRows;
    ParallelFor(bands, [&](int32_t i) {
        const int y = i * kComposeBandRows;
        CImageBand32 band(canvasImage, y, kComposeBandRows);
        TComposeArea area = whole;
        area.y = area.window.y = y;
        ComposeLayersAndGrid(band, area);
        if (!guides) CopyImage32Rect(target, visibleX, visibleY + y, canvasImage, 0, y, band.width, band.height);
    });
    if (!guides) return;
    // The guides' slanted lines are drawn over the whole canvas image, as a
    // compose in one piece draws them.
    DrawSnapGuides(canvasImage, NRECT(0, 0, canvasImage.width, canvasImage.height), whole.margin);
    CopyImage32At(target, visibleX, visibleY, canvasImage);
}

void CMangaView::ComposeTurned(const TComposeArea& whole, bool anyTurn)
{
    // Room for rounding and a bilinear neighbour around the turned window.
    constexpr double kReachSlack = 4;
    TTurnedReach reach;
    reach.cx = backBuffer.width / 2 - visibleX;
    reach.cy = backBuffer.height / 2 - visibleY;
    reach.halfW = GetClientWidth() / 2.0 + kReachSlack;
    reach.halfH = GetClientHeight() / 2.0 + kReachSlack;
    reach.angle = info.angle;
    reach.anyTurn = anyTurn;
    std::vector<NRECT> bands;
    for (int y = 0; y < canvasImage.height; y += kComposeBandRows) {
        const int rows = std::min(kComposeBandRows, canvasImage.height - y);
        const TColumnSpan span = reach.RowSpan(y, y + rows);
        const int x0 = std::max(span.x0, 0), x1 = std::min(span.x1, canvasImage.width);
        if (x1 > x0) bands.push_back(NRECT(x0, y, x1 - x0, rows));
    }
    // The turn reads the back buffer; the canvas image takes the bands only
    // for the guides to be drawn over (a band is copied once either way).
    const bool guides = ShowsSnapGuides(whole.margin);
    ComposePieces(bands, whole, [&](CImage32& band, const TComposeArea& area, const NRECT& r) {
        ComposeLayersAndGrid(band, area);
        if (guides)
            CopyImage32At(canvasImage, r.x, r.y, band);
        else
            CopyImage32At(backBuffer, visibleX + r.x, visibleY + r.y, band);
    });
    if (!guides) return;
    // The guides over the whole canvas image, as a plain compose draws
    // them, so that their slanted lines keep every pixel (the grid's lines
    // are whole rows and columns, which a band clips exactly).
    DrawSnapGuides(canvasImage, NRECT(0, 0, canvasImage.width, canvasImage.height), whole.margin);
    for (const NRECT& r : bands)
        CopyImage32Rect(backBuffer, visibleX + r.x, visibleY + r.y, canvasImage, r.x, r.y, r.width, r.height);
}

CMangaView::TComposeArea CMangaView::ComposeArea(bool margin) const
{
    TComposeArea area;
    area.shiftX = canvasShiftX;
    area.shiftY = canvasShiftY;
    area.margin = margin;
    area.window.whole = canvasImage.Size();
    return area;
}

void CMangaView::ComposeCanvas(CImage32& target, const TComposeArea& area)
{
    PrepareLevels();
    ComposeLayersAndGrid(target, area);
    DrawSnapGuides(target, NRECT(area.x, area.y, target.width, target.height), area.margin);
}

void CMangaView::ComposeLayersAndGrid(CImage32& target, const TComposeArea& area)
{
    if (area.fromStrokeBase) {
        CopyImage32Rect(target, 0, 0, strokeBase.picture, area.x, area.y, target.width, target.height);
        DrawLayers(target, area, strokeBase.layer, strokeBase.layer + 1);
        DrawLayersAbove(target, area);
        if (area.partial || !transforming) DrawSelectionTint(target, area);
    } else {
        DrawPaper(target, area);
        // The layers are blended at the level's resolution and the frame
        // gathered once: a reduction reads each level pixel once at most, an
        // enlargement shows it many times over.
        TViewLevel lv;
        CLevelSpace space(PaperCells(area));
        CLevelSpace* level =
            composeAtLevel && ChooseViewLevel(info.zoom, lv) && lv.remainder != 1 ? &space : nullptr;
        DrawLayers(target, area, 0, engine->layers.count, level);
        // Over a vector layer on top, the tint is cheaper gathered alone
        // than with the frame moved back into the space and out again.
        if (level && !level->IsHolding()) level = nullptr;
        if (area.partial || !transforming) DrawSelectionTint(target, area, level);
        if (level) level->Leave(target);
    }
    DrawGrid(target, NRECT(area.x, area.y, target.width, target.height), area.margin);
}

TUnderCells CMangaView::PaperCells(const TComposeArea& area) const
{
    TUnderCells cells;
    if (!system || system->checkerBackground) {
        cells.side = kPaperPeriod / 2;
        cells.x = area.X(info, 0);
        cells.y = area.Y(info, 0);
    }
    return cells;
}

void CMangaView::DrawPaper(CImage32& target, const TComposeArea& area)
{
    if (!system || system->checkerBackground)
        target.FillChecker(kPaperLight, kPaperDark, kPaperPeriod, area.X(info, 0), area.Y(info, 0));
    else
        target.Fill(kPaperWhite);
}

void CMangaView::DrawLayers(CImage32& target, const TComposeArea& area, int first, int end, CLevelSpace* level)
{
    const int active = engine->layers.GetCurrentIndex();
    for (int i = first; i < end; ++i) {
        const CMangaLayer& layer = *engine->layers.Get(i);
        DrawLayer(target, area, layer, i == active, level);
        if (i != active || area.partial) continue;
        DrawFloating(target, area, layer, level);
    }
}

void CMangaView::BeginStrokeRedraws()
{
    strokeBase.armed = true;
    strokeBase.valid = false;
}

void CMangaView::EndStrokeRedraws()
{
    strokeBase.armed = strokeBase.valid = false;
    static_cast<void>(strokeBase.picture.Create(1, 1));  // lets its memory go
    static_cast<void>(strokeBase.above.Create(1, 1));
    strokeBase.composed.clear();
    strokeBase.fixed.clear();
}

template <class TTake>
std::vector<NRECT> CMangaView::StrokeCellRuns(const NRECT& r, const NRECT& clip, TTake take) const
{
    const TStrokeBase& b = strokeBase;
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

bool CMangaView::RestartStrokeBase(int active, bool checker)
{
    TStrokeBase& b = strokeBase;
    constexpr int kCell = TStrokeBase::kCellSide;
    b.valid = false;
    if (!b.picture.Create(canvasImage.width, canvasImage.height)) return false;
    // Without layers above, with an inverting one among them or without the
    // memory, every cell is composed through the layers above.
    bool monotonic = active + 1 < engine->layers.count;
    for (int i = active + 1; i < engine->layers.count; ++i)
        monotonic = monotonic && engine->layers.Get(i)->GetViewBlendOp() != kBlitInverse;
    b.keepsAbove = monotonic && b.above.Create(canvasImage.width, canvasImage.height);
    if (!b.keepsAbove) static_cast<void>(b.above.Create(1, 1));
    b.tested = b.fixedCount = 0;
    b.columns = (b.picture.width + kCell - 1) / kCell;
    b.rows = (b.picture.height + kCell - 1) / kCell;
    b.composed.assign(static_cast<size_t>(b.columns) * b.rows, 0);
    b.fixed.assign(b.composed.size(), 0);
    b.layer = active;
    b.layerCount = engine->layers.count;
    b.shiftX = canvasShiftX;
    b.shiftY = canvasShiftY;
    b.zoom = info.zoom;
    b.checker = checker;
    return b.valid = true;
}

bool CMangaView::PrepareStrokeBase(const NRECT& r)
{
    TStrokeBase& b = strokeBase;
    constexpr int kCell = TStrokeBase::kCellSide;
    const int active = engine->layers.GetCurrentIndex();
    const bool checker = !system || system->checkerBackground;
    if (!b.armed || active < 0) return b.valid = false;
    if ((!b.valid || b.layer != active || b.layerCount != engine->layers.count || b.shiftX != canvasShiftX ||
         b.shiftY != canvasShiftY || b.zoom != info.zoom || b.checker != checker ||
         b.picture.width != canvasImage.width || b.picture.height != canvasImage.height) &&
        !RestartStrokeBase(active, checker))
        return false;
    // A redraw starts from the kept canvas where more than half its cells were
    // reached before; over fresh ground (a fast stroke, which seldom comes
    // back) it composes every layer, and only marks its cells reached.
    const int c0 = std::max(r.x / kCell, 0), c1 = std::min((r.x + r.width - 1) / kCell, b.columns - 1);
    const int r0 = std::max(r.y / kCell, 0), r1 = std::min((r.y + r.height - 1) / kCell, b.rows - 1);
    int cells = 0, reached = 0;
    for (int row = r0; row <= r1; ++row)
        for (int c = c0; c <= c1; ++c) {
            uint8_t& state = b.composed[static_cast<size_t>(row) * b.columns + c];
            ++cells;
            reached += state != TStrokeBase::kFresh;
            state = std::max<uint8_t>(state, TStrokeBase::kReached);
        }
    if (2 * reached <= cells) return false;
    // The cells under r not kept yet, in blocks, so that the layers are
    // blitted once over a block of cells, not once per row of them.
    const std::vector<NRECT> runs = StrokeCellRuns(r, NRECT(0, 0, b.picture.width, b.picture.height),
                                                   [&](size_t i) { return b.composed[i] != TStrokeBase::kKept; });
    auto forCells = [&](auto f) {
        for (const NRECT& run : runs)
            for (int y = run.y / kCell; y <= (run.y + run.height - 1) / kCell; ++y)
                for (int x = run.x / kCell; x <= (run.x + run.width - 1) / kCell; ++x)
                    f(static_cast<size_t>(y) * b.columns + x);
    };
    forCells([&](size_t i) { b.composed[i] = TStrokeBase::kKept; });
    // Testing a cell composes the layers above it twice: where few cells
    // were fixed (layers above that seldom cover whole cells) the cells
    // are left open.
    const bool test = b.keepsAbove && (b.tested < TStrokeBase::kTestedBeforeGivingUp ||
                                       b.fixedCount * TStrokeBase::kFewFixedOutOf >= b.tested);
    TComposeArea whole = ComposeArea(false);
    whole.partial = true;
    ComposePieces(runs, whole, [&](CImage32& part, const TComposeArea& area, const NRECT& run) {
        DrawPaper(part, area);
        DrawLayers(part, area, 0, active);
        CopyImage32At(b.picture, run.x, run.y, part);
        if (test) NoteFixedCells(run, area);
    });
    if (test)
        forCells([&](size_t i) {
            ++b.tested;
            b.fixedCount += b.fixed[i];
        });
    return true;
}

void CMangaView::NoteFixedCells(const NRECT& run, const TComposeArea& area)
{
    // The layer modes but inverting act on each colour channel alone, keep
    // an opaque pixel opaque and are monotonic in the pixel under them, so
    // layers in them map each channel monotonically: where black and white
    // under them come out alike, every colour does, and the pixel is fixed.
    TStrokeBase& b = strokeBase;
    constexpr int kCell = TStrokeBase::kCellSide;
    constexpr TBpp32 kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
    CImage32 black(run.width, run.height), white(run.width, run.height);
    black.Fill(kBlack);
    white.Fill(kWhite);
    const int end = engine->layers.count;
    DrawLayers(black, area, b.layer + 1, end);
    DrawLayers(white, area, b.layer + 1, end);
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

void CMangaView::DrawLayersAbove(CImage32& target, const TComposeArea& area)
{
    const TStrokeBase& b = strokeBase;
    const int first = b.layer + 1, end = engine->layers.count;
    if (first >= end) return;
    const NRECT r(area.x, area.y, target.width, target.height);
    const std::vector<NRECT> open =
        b.keepsAbove ? StrokeCellRuns(r, r, [&](size_t i) { return !b.fixed[i]; }) : std::vector<NRECT>{r};
    if (open.size() == 1 && open[0].width == r.width && open[0].height == r.height) {
        DrawLayers(target, area, first, end);
        return;
    }
    for (const NRECT& run : StrokeCellRuns(r, r, [&](size_t i) { return b.fixed[i] != 0; }))
        CopyImage32Rect(target, run.x - r.x, run.y - r.y, b.above, run.x, run.y, run.width, run.height);
    for (const NRECT& run : open) {
        CImage32 piece(run.width, run.height);
        CopyImage32Rect(piece, 0, 0, target, run.x - r.x, run.y - r.y, run.width, run.height);
        TComposeArea part = area;
        part.x = part.window.x = run.x;
        part.y = part.window.y = run.y;
        DrawLayers(piece, part, first, end);
        CopyImage32At(target, run.x - r.x, run.y - r.y, piece);
    }
}

void CMangaView::DrawLayer(CImage32& target, const TComposeArea& area, const CMangaLayer& layer, bool active,
                           CLevelSpace* level)
{
    bool visible = layer.prop.visible;
    int opacity = layer.prop.alpha;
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
    TViewLevel lv;
    if (!ChooseViewLevel(info.zoom, lv)) return;
    const int x = area.X(info, std::floor(layer.prop.moveX) + layer.prop.ofsx);
    const int y = area.Y(info, std::floor(layer.prop.moveY) + layer.prop.ofsy);
    auto draw = [&](const auto& image, bool forceScaled, const CFinerTiles& finer = {}) {
        DrawLevelImage(desc, target, area.window, x, y, image, lv.remainder, forceScaled, level, finer);
    };
    const bool preview = previewActive && active && !area.partial;
    if (preview) {
        if (layer.kind == kLayer32)
            draw(preview32, false);
        else if (layer.kind == kLayer1 && lv.level == 0)
            draw(preview1, false);
        else if (lv.level == 0 && ScreenPreview(layer))
            draw(preview1, false);
        else
            draw(preview8, layer.kind == kLayer1);
        return;
    }
    const bool pending = !area.partial && (previewActive || transforming);
    const bool halftone = layer.kind == kLayer8 && layer.prop.halftoneType != kHalftoneNone && !pending;
    if (layer.kind == kLayer32)
        WithLevel(layer.image32, layer.mipmap32, lv.level, draw);
    else if (layer.kind == kLayer1 || halftone)
        WithLevel(layer.image1, layer.mipmap1, lv.level, draw);
    else
        WithLevel(layer.image8, layer.mipmap8, lv.level, draw);
}

bool CMangaView::ScreenPreview(const CMangaLayer& layer)
{
    if (!layer.HasHalftoneImage() || !layer.halftone.HasPatterns()) return false;
    if (preview1.width != preview8.width || preview1.height != preview8.height) {
        if (!preview1.Resize(preview8.width, preview8.height)) return false;
    }
    ScreenCoverageTiles(preview8, layer.halftone, NRECT(0, 0, preview8.width, preview8.height), preview1);
    return true;
}

void CMangaView::DrawSelectionTint(CImage32& target, const TComposeArea& area, CLevelSpace* level)
{
    const CMangaSelect* selection = engine->GetActiveSelection();
    if (!system || !(system->selectionDisplay & kSelectionTint) || !selection || !selection->IsPresent()) return;
    TViewLevel lv;
    if (!ChooseViewLevel(info.zoom, lv)) return;
    TBltDesc desc;
    desc.mode = kBlitPaintOutside;
    desc.paintColor = system->maskColor;
    desc.opacity = system->maskOpacity;
    desc.scaleBias = true;
    WithLevel(selection->mask, selection->mipmap, lv.level,
              [&](const CImageTile8& image, bool forceScaled, const CFinerTiles& finer) {
                  DrawLevelImage(desc, target, area.window, area.X(info, 0), area.Y(info, 0), image, lv.remainder,
                                 forceScaled, level, finer);
              });
}

void CMangaView::RenderRect(CDeviceContext* dc, int x, int y, int w, int h)
{
    if (!engine || !viewportValid || !canvasShown || w <= 0 || h <= 0) return;
    TComposeArea area = ComposeArea(false);
    area.partial = true;
    // The rectangle's pixels in canvasImage, its far edge rounded outward so
    // that a fractional zoom leaves no column undrawn.
    const int x0 = area.X(info, x), y0 = area.Y(info, y);
    const int x1 = static_cast<int>(std::ceil(info.zoom * (double(x) + w) + area.shiftX));
    const int y1 = static_cast<int>(std::ceil(info.zoom * (double(y) + h) + area.shiftY));
    NRECT r(x0, y0, x1 - x0, y1 - y0);
    if (!ClipRectToSize(canvasImage.Size(), r)) return;
    if (scrollPresented) CatchUpScrolledPresent();  // the part joins the rest
    area.fromStrokeBase = PrepareStrokeBase(r);
    CImage32 part(r.width, r.height);
    // The scaled blits are planned against the whole canvasImage, as a full
    // compose plans them, so that the part gets the same pixels at any zoom.
    area.x = area.window.x = r.x;
    area.y = area.window.y = r.y;
    ComposeCanvas(part, area);
    CopyImage32At(canvasImage, r.x, r.y, part);
    NRECT shown(r.x + visibleX, r.y + visibleY, r.width, r.height);
    CopyImage32At(backBuffer, shown.x, shown.y, part);
    if (info.IsTransformed()) {
        double cx, cy;
        ImageToScreen(x + w / 2, y + h / 2, cx, cy);
        const int half = static_cast<int>(std::hypot(w * info.zoom, h * info.zoom) / 2);
        shown = NRECT(static_cast<int>(cx) - half, static_cast<int>(cy) - half, 2 * half, 2 * half);
        TRotation rot;
        rot.angle = info.angle;
        rot.bilinear = system && system->rotationAntialias;
        rot.f1 = info.flipX;
        rot.f2 = info.flipY;
        rot.cx = backBuffer.width / 2;
        rot.cy = backBuffer.height / 2;
        DrawRotated(rotatedBuffer, backBuffer, rot, shown);
    }
    CImageView& display = DisplayImage();
    if (system && system->showRulers) {
        CopyImage32At(display, 0, 0, rulerH);
        CopyImage32At(display, 0, 0, rulerV);
    }
    if (ClipRectToSize(display.Size(), shown))
        display.PaintRectToDC(dc, paintX + shown.x, paintY + shown.y, shown.x, shown.y, shown.width, shown.height);
}

void CMangaView::PaintBuffer(CDeviceContext* dc) { DisplayImage().PaintToDC(dc, paintX, paintY); }

void CMangaView::Present(CDeviceContext* dc, bool full)
{
    if (info.IsTransformed()) {
        TRotation rot;
        rot.angle = info.angle;
        rot.bilinear = full && system && system->rotationAntialias;
        rot.f1 = info.flipX;
        rot.f2 = info.flipY;
        rot.cx = backBuffer.width / 2;
        rot.cy = backBuffer.height / 2;
        DrawRotated(rotatedBuffer, backBuffer, rot, NRECT(0, 0, rotatedBuffer.width, rotatedBuffer.height));
    }
    CImageView& display = DisplayImage();
    if (system && system->showRulers) {
        PrepareRulers();
        CopyImage32At(display, 0, 0, rulerH);
        CopyImage32At(display, 0, 0, rulerV);
    }
    display.PaintToDC(dc, paintX, paintY);
    if (cursorEnabled) CopyImage32At(overlayBuffer, 0, 0, display);
}

void CMangaView::PrepareRulers()
{
    DrawRulers();
    rulerV.FillRect(0, 0, kRulerSize - 1, kRulerSize - 1, kPaperWhite);
    DrawRectOutline32(rulerV, 0, 0, kRulerSize - 2, kRulerSize - 2, 0xFF000000, kRulerCornerOpacity);
}

void CMangaView::PresentScrolled(CDeviceContext* dc)
{
    const int dx = static_cast<int>(info.scrollX - lastScrollX), dy = static_cast<int>(info.scrollY - lastScrollY);
    composedForAnyTurn = false;
    if (!info.IsTransformed()) {
        // Copying the scroll buffer's part into the back buffer and that
        // into the window was most of a move: the window takes the part
        // straight, the rulers over it.
        scrollPresented = true;
        scrollPresentX = kScrollMargin - dx;
        scrollPresentY = kScrollMargin - dy;
        scrollBuffer.PaintRectToDC(dc, paintX, paintY, scrollPresentX, scrollPresentY, backBuffer.width,
                                   backBuffer.height);
        if (system && system->showRulers) {
            PrepareRulers();
            rulerH.PaintToDC(dc, paintX, paintY);
            rulerV.PaintToDC(dc, paintX, paintY);
        }
        return;
    }
    scrollPresented = false;
    CopyImage32At(backBuffer, dx - kScrollMargin, dy - kScrollMargin, scrollBuffer);
    const bool keepCursor = cursorEnabled;
    cursorEnabled = false;  // the overlay keeps the last full frame
    Present(dc, false);
    cursorEnabled = keepCursor;
}

void CMangaView::CatchUpScrolledPresent()
{
    scrollPresented = false;
    CopyImage32Rect(backBuffer, 0, 0, scrollBuffer, scrollPresentX, scrollPresentY, backBuffer.width,
                    backBuffer.height);
    if (system && system->showRulers) {
        CopyImage32At(backBuffer, 0, 0, rulerH);
        CopyImage32At(backBuffer, 0, 0, rulerV);
    }
}

void CMangaView::RenderVectorLayers(bool margin, int layer)
{
    if (!engine) return;
    if (layer >= 0) {
        RenderVectorLayer(layer, margin);
        return;
    }
    for (int i = 0; i < engine->layers.count; ++i) RenderVectorLayer(i, margin);
}

void CMangaView::RenderVectorLayer(int index, bool margin)
{
    CMangaLayer* layer = engine ? engine->GetLayer(index) : nullptr;
    if (!layer || layer->kind != kLayerVector || !layer->prop.visible) return;
    constexpr uint8_t kAntialiasOff = 2;
    // Window buffers: without memory they stay 0 x 0 and draw nothing.
    static_cast<void>(layer->viewImage.Create(canvasImage.width, canvasImage.height));
    layer->viewImage.Fill(0);
    TVectorDrawParam param;
    param.offsetX = canvasShiftX;
    param.offsetY = canvasShiftY;
    param.scaleX = param.scaleY = info.zoom;
    param.antialias = margin ? kAntialiasOff : layer->prop.aa;
    param.viewFlag = 1;
    // Selected objects follow a move drag by whole pixels.
    const double followX = info.zoom * std::floor(layer->prop.moveX + 0.5);
    const double followY = info.zoom * std::floor(layer->prop.moveY + 0.5);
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

void CMangaView::NoteVectorCells(const CMangaLayer& layer)
{
    auto it =
        std::find_if(vectorCells.begin(), vectorCells.end(), [&](const TVectorCells& v) { return v.layer == &layer; });
    if (it == vectorCells.end()) it = vectorCells.insert(vectorCells.end(), TVectorCells());
    it->layer = &layer;
    it->pixels = layer.viewImage.pixels;
    it->width = layer.viewImage.width;
    it->height = layer.viewImage.height;
    it->cells.Build(layer.viewImage);
}

const COccupiedCells* CMangaView::FindVectorCells(const CMangaLayer& layer) const
{
    for (const TVectorCells& v : vectorCells)
        if (v.layer == &layer)
            return v.pixels == layer.viewImage.pixels && v.width == layer.viewImage.width &&
                           v.height == layer.viewImage.height
                       ? &v.cells
                       : nullptr;
    return nullptr;
}

void CMangaView::BuildCanvasOutlines(int layer)
{
    if (!engine) return;
    const int first = layer >= 0 ? layer : 0;
    const int last = layer >= 0 ? layer : engine->layers.count - 1;
    const TClipSize canvas{engine->width, engine->height};
    const TVectorDrawParam atCanvas;
    for (int i = first; i <= last; ++i) {
        CMangaLayer* l = engine->GetLayer(i);
        if (!l || l->kind != kLayerVector) continue;
        for (int o = 0; o < l->objects.count; ++o) {
            CMangaVector* object = l->objects.Get(o);
            if (l->prop.visible && object->prop.visible)
                object->BuildOutline(canvas, atCanvas);
            else
                object->outline.points.clear();
        }
    }
}

void CMangaView::DrawHandles(bool full)
{
    const CMangaLayer* layer = engine->GetActiveLayer();
    if (full && layer && layer->kind == kLayerVector) {
        DrawSelectedObjectHandles(backBuffer, *layer);
        if (const CMangaVector* current = layer->objects.Get(layer->objects.GetCurrentIndex()))
            DrawGradientHandles(backBuffer, *current);
    }
    if (transforming) DrawTransformFrame(backBuffer);
}

}  // namespace vorn
