#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/manga_engine.h"
#include "foundation/clip.h"
#include "platform/parallel_jobs.h"
#include "vector/vector_kind.h"
#include "view/level_draw.h"
#include "view/manga_view.h"

namespace vorn {

namespace {

// Rows of a strip composed as one job.
constexpr int kStripBandRows = 32;

// Moves the pixels of an image by (dx, dy) in place; what moves in from
// outside is left as it was.
void ShiftPixels(CImage32& image, int dx, int dy)
{
    const int w = image.width - std::abs(dx), h = image.height - std::abs(dy);
    if (w <= 0 || h <= 0) return;
    const int fromX = std::max(-dx, 0), toX = std::max(dx, 0);
    auto move = [&](int y) {
        std::memmove(image.pixels + static_cast<size_t>(y + dy) * image.width + toX,
                     image.pixels + static_cast<size_t>(y) * image.width + fromX, size_t(w) * sizeof(TBpp32));
    };
    // Rows are walked against the move, so that none is overwritten before
    // it has moved.
    if (dy > 0)
        for (int y = image.height - 1 - dy; y >= 0; --y) move(y);
    else
        for (int y = -dy; y < image.height; ++y) move(y);
}

// The objects a vector layer draws the same wherever the target begins:
// shapes at whole-pixel offsets. Images and text are resampled from where
// their target is cut, and the page guide from the page's centre.
bool DrawsShiftedAlike(const CMangaLayer& layer)
{
    for (int i = 0; i < layer.objects.count; ++i) {
        const CMangaVector* o = layer.objects.Get(i);
        if (o->prop.visible &&
            (o->prop.kind == kVectorImage || o->prop.kind == kVectorText || o->prop.kind == kVectorComicGuide))
            return false;
    }
    return true;
}

// The rectangles of `whole` that `kept` does not cover, as at most two: a
// full-height strip at the side and a strip at the top or bottom between.
std::vector<NRECT> Uncovered(const NRECT& whole, const NRECT& kept)
{
    std::vector<NRECT> out;
    const int keptRight = kept.x + kept.width, keptBottom = kept.y + kept.height;
    if (kept.x > whole.x) out.push_back(NRECT(whole.x, whole.y, kept.x - whole.x, whole.height));
    if (keptRight < whole.x + whole.width)
        out.push_back(NRECT(keptRight, whole.y, whole.x + whole.width - keptRight, whole.height));
    if (kept.y > whole.y) out.push_back(NRECT(kept.x, whole.y, kept.width, kept.y - whole.y));
    if (keptBottom < whole.y + whole.height)
        out.push_back(NRECT(kept.x, keptBottom, kept.width, whole.y + whole.height - keptBottom));
    return out;
}

}  // namespace

bool CMangaView::ScrollMarginBuffer(bool full)
{
    if (lastScrollX == kNoScroll || lastScrollY == kNoScroll || !viewportValid || transforming || info.IsTransformed())
        return false;
    // Unscaled levels only: their blits and the paper, grid and shapes move
    // by whole pixels, so that the kept pixels are the ones a fresh render
    // gives. A fractional scale plans its blits from where the canvas is cut.
    TViewLevel lv;
    if (!ChooseViewLevel(info.zoom, lv) || lv.remainder != 1) return false;
    for (int i = 0; i < engine->layers.count; ++i) {
        const CMangaLayer& layer = *engine->layers.Get(i);
        if (layer.kind != kLayerVector || !layer.prop.visible) continue;
        if (!DrawsShiftedAlike(layer) || layer.viewImage.width != canvasImage.width ||
            layer.viewImage.height != canvasImage.height)
            return false;
    }
    const int dx = static_cast<int>(info.scrollX) - lastScrollX, dy = static_cast<int>(info.scrollY) - lastScrollY;
    const NRECT buffer(0, 0, scrollBuffer.width, scrollBuffer.height);
    NRECT kept;
    kept.Intersect(buffer, NRECT(dx, dy, buffer.width, buffer.height));
    if (kept.width <= 0 || kept.height <= 0) return false;

    const int oldVisibleX = visibleX, oldVisibleY = visibleY;
    ShiftPixels(scrollBuffer, dx, dy);
    UpdateViewport(false, true, -1);
    const NRECT canvas = canvasShown ? NRECT(visibleX, visibleY, canvasImage.width, canvasImage.height) : NRECT();
    // The strips' canvas parts in canvasImage pixels, and those cut into
    // bands for the workers.
    std::vector<NRECT> parts, bands;
    for (const NRECT& strip : Uncovered(buffer, kept)) {
        scrollBuffer.FillRect(strip.x, strip.y, strip.width, strip.height, kGroundColour);
        NRECT part;
        part.Intersect(strip, canvas);
        if (part.width <= 0 || part.height <= 0) continue;
        parts.push_back(NRECT(part.x - visibleX, part.y - visibleY, part.width, part.height));
        for (int y = 0; y < part.height; y += kStripBandRows)
            bands.push_back(
                NRECT(parts.back().x, parts.back().y + y, part.width, std::min(kStripBandRows, part.height - y)));
    }
    // The vector layers' images move along and get the new parts drawn, on
    // this thread (drawing sets the objects' outlines); the outlines are
    // then left as a whole render leaves them.
    const int fromX = visibleX - dx - oldVisibleX, fromY = visibleY - dy - oldVisibleY;
    for (int i = 0; i < engine->layers.count; ++i) {
        CMangaLayer& layer = *engine->layers.Get(i);
        if (layer.kind != kLayerVector || !layer.prop.visible) continue;
        CImage32 moved(canvasImage.width, canvasImage.height);
        moved.Fill(0);
        CopyImage32Rect(moved, 0, 0, layer.viewImage, fromX, fromY, moved.width, moved.height);
        for (const NRECT& r : parts) {
            CImage32 piece(r.width, r.height);
            piece.Fill(0);
            DrawVectorObjects(layer, piece, r.x, r.y, true);
            CopyImage32At(moved, r.x, r.y, piece);
        }
        for (int o = 0; o < layer.objects.count; ++o) {
            CMangaVector* object = layer.objects.Get(o);
            if (object->prop.visible) object->BuildOutline(canvasImage.Size(), VectorObjectParam(layer, o, 0, 0, true));
        }
        // Window buffers: without memory they stay 0 x 0 and draw nothing.
        static_cast<void>(layer.viewImage.Create(moved.width, moved.height));
        CopyImage32At(layer.viewImage, 0, 0, moved);
        NoteVectorCells(layer);
    }
    TComposeArea whole = ComposeArea(true);
    whole.full = full;
    ParallelFor(static_cast<int32_t>(bands.size()), [&](int32_t k) {
        const NRECT& r = bands[static_cast<size_t>(k)];
        CImage32 piece(r.width, r.height);
        TComposeArea area = whole;
        area.x = area.window.x = r.x;
        area.y = area.window.y = r.y;
        ComposeLayersAndGrid(piece, area);
        CopyImage32At(scrollBuffer, visibleX + r.x, visibleY + r.y, piece);
    });
    // canvasImage holds the canvas as a whole render leaves it.
    CopyImage32Rect(canvasImage, 0, 0, scrollBuffer, visibleX, visibleY, canvasImage.width, canvasImage.height);
    strokeBase.valid = false;
    return true;
}

}  // namespace vorn
