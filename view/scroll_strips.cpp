#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "document/manga_engine.h"
#include "foundation/clip.h"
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
        if (!DrawsShiftedAlike(layer)) return false;
    }
    const int dx = static_cast<int>(info.scrollX) - lastScrollX, dy = static_cast<int>(info.scrollY) - lastScrollY;
    const NRECT buffer(0, 0, scrollBuffer.width, scrollBuffer.height);
    NRECT kept;
    kept.Intersect(buffer, NRECT(dx, dy, buffer.width, buffer.height));
    if (kept.width <= 0 || kept.height <= 0) return false;

    ShiftPixels(scrollBuffer, dx, dy);
    // The vector layers' images are drawn afresh whole: moving them and
    // drawing the strips alone costs more.
    UpdateViewport(true, true, -1);
    const NRECT canvas = canvasShown ? NRECT(visibleX, visibleY, canvasImage.width, canvasImage.height) : NRECT();
    // The strips' canvas parts in canvasImage pixels, cut into bands for the
    // workers.
    std::vector<NRECT> bands;
    for (const NRECT& strip : Uncovered(buffer, kept)) {
        scrollBuffer.FillRect(strip.x, strip.y, strip.width, strip.height, kGroundColour);
        NRECT part;
        part.Intersect(strip, canvas);
        for (int y = 0; y < part.height; y += kStripBandRows)
            bands.push_back(
                NRECT(part.x - visibleX, part.y - visibleY + y, part.width, std::min(kStripBandRows, part.height - y)));
    }
    TComposeArea whole = ComposeArea(true);
    whole.full = full;
    compositor.ComposePieces(bands, whole, [&](CImage32& piece, const TComposeArea& area, const NRECT& r) {
        compositor.ComposeLayersAndGrid(piece, area);
        CopyImage32At(scrollBuffer, visibleX + r.x, visibleY + r.y, piece);
    });
    // canvasImage holds the canvas as a whole render leaves it.
    CopyImage32Rect(canvasImage, 0, 0, scrollBuffer, visibleX, visibleY, canvasImage.width, canvasImage.height);
    compositor.ForgetStrokeBase();
    return true;
}

}  // namespace vorn
