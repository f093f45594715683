#include <algorithm>
#include <cmath>

#include "document/layer_image.h"
#include "document/manga_engine.h"
#include "document/rotated_blit.h"

namespace vorn {

namespace {

bool DrawRotatedTiled(CImageTile32& dst, const CImageTile32& src, const TRotation& r, const TProgressProc& p)
{
    return DrawRotated32(dst, src, r, NRECT(0, 0, dst.width, dst.height), p);
}
bool DrawRotatedTiled(CImageTile8& dst, const CImageTile8& src, const TRotation& r, const TProgressProc& p)
{
    return DrawRotated8(dst, src, r, NRECT(0, 0, dst.width, dst.height), p);
}
bool DrawRotatedTiled(CImageTile1& dst, const CImageTile1& src, const TRotation& r, const TProgressProc& p)
{
    return DrawRotated1(dst, src, r, NRECT(0, 0, dst.width, dst.height), p);
}

// Cuts the empty margin left of and above the canvas and fits the right and
// bottom edges to the farther of the canvas edge and the content edge.
// False, with the image and offsets as they were, when the result would pass
// the limits or memory ran out.
template <class TTiled>
bool TrimImage(CMangaLayer& layer, TTiled& image, int64_t cw, int64_t ch)
{
    const NRECT b = ContentBounds(image);
    if (b.IsEmpty()) {
        TTiled blank;
        if (!FitsImageLimit(cw, ch) || !blank.Resize(static_cast<int32_t>(cw), static_cast<int32_t>(ch))) return false;
        image.Swap(blank);
        layer.prop.ofsx = layer.prop.ofsy = 0;
        return true;
    }
    int64_t ox = layer.prop.ofsx, oy = layer.prop.ofsy, cutL = 0, cutT = 0;
    if (ox < 0) {
        cutL = std::min<int64_t>(-ox, b.x);
        ox += cutL;
    }
    if (oy < 0) {
        cutT = std::min<int64_t>(-oy, b.y);
        oy += cutT;
    }
    int64_t w = image.width - cutL, h = image.height - cutT;
    const int64_t right = b.x + b.width - cutL, bottom = b.y + b.height - cutT;
    if (w > right) w = std::max(right, cw - ox);
    if (h > bottom) h = std::max(bottom, ch - oy);
    if (!FitsImageLimit(w, h)) return false;
    TTiled trimmed;
    if (!trimmed.Resize(static_cast<int32_t>(w), static_cast<int32_t>(h)) ||
        !trimmed.BlendTile(TileBlitDesc<TTiled>(kBlitOr), static_cast<int32_t>(-cutL), static_cast<int32_t>(-cutT),
                           image))
        return false;
    trimmed.ReleaseEmptyTiles();
    image.Swap(trimmed);
    layer.prop.ofsx = static_cast<int32_t>(ox);
    layer.prop.ofsy = static_cast<int32_t>(oy);
    return true;
}

// The pixels by which a square of `side` must grow on each side to take in
// the whole image of w x h turned by `angle`: 0 whenever it has room. The
// square's side comes from the integer halves of the image, and a sample
// lands up to a pixel off the exact turn, so a layer much longer than wide
// (a strip page) or of a few pixels would otherwise lose its edge to the
// square's border. Destination pixel (x, y) of a square with half side hs
// reads the image where (x - hs, y - hs) turned by the angle falls; the
// image spans [-w / 2 - 0.5, w - w / 2 - 0.5) about the turn's centre, and
// likewise in y.
int32_t SquareMargin(int32_t w, int32_t h, int32_t side, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const double left = -(w / 2) - 0.5, top = -(h / 2) - 0.5;
    const double half = side / 2, rest = side - side / 2;
    double need = 0;
    for (const double x : {left, left + w})
        for (const double y : {top, top + h}) {
            // The inverse turn: where on the square this corner of the image lands.
            const double u = x * c + y * s, v = y * c - x * s;
            need = std::max(
                {need, -std::floor(u) - half, std::ceil(u) - rest, -std::floor(v) - half, std::ceil(v) - rest});
        }
    return static_cast<int32_t>(need);
}

}  // namespace

bool CMangaLayer::Rotate(double angle, bool bilinear, const TProgressProc& progress)
{
    if (kind == kLayerVector) return true;
    const int32_t w = GetWidth(), h = GetHeight();
    const double halfW = w / 2, halfH = h / 2;
    const double d = 2.0 * std::sqrt(halfW * halfW + halfH * halfH);
    // A one-pixel layer still gets a one-pixel square to turn into. A margin
    // added on every side moves the square's centre with it, so the content
    // lands on the canvas where it would without one.
    const int32_t square = std::max(static_cast<int32_t>(d), 1);
    const int32_t margin = SquareMargin(w, h, square, angle);
    const int32_t side = square + 2 * margin;
    // The blit turns the image about its pixel (w / 2, h / 2) and puts that
    // pixel on the square's pixel (side / 2, side / 2); the image moves by
    // their difference so that the pixel keeps its place on the canvas. Half
    // the growth of the sides, (d - w) / 2 truncated, falls a pixel short of
    // it when a side is odd and the square's is even, and every turn, by
    // any angle, would carry the picture a pixel right or down.
    const int64_t shiftX = side / 2 - w / 2, shiftY = side / 2 - h / 2;
    const int32_t oldX = prop.ofsx, oldY = prop.ofsy;
    bool done = true;
    WithLayerImage(*this, [&](auto& image) {
        using TTiled = std::remove_reference_t<decltype(image)>;
        // The source moves aside whole and comes back unless the turn
        // completes: without memory, or when the turned content would not fit
        // any image, the layer stays as it was.
        TTiled source;
        source.Swap(image);
        done = image.Resize(side, side);
        if (done) {
            TRotation r;
            r.angle = angle;
            r.bilinear = bilinear;
            r.cx = source.width / 2;
            r.cy = source.height / 2;
            DrawRotatedTiled(image, source, r, progress);
            image.ReleaseEmptyTiles();
            prop.ofsx = static_cast<int32_t>(oldX - shiftX);
            prop.ofsy = static_cast<int32_t>(oldY - shiftY);
            done = TrimImage(*this, image, GetCanvasWidth(), GetCanvasHeight());
        }
        if (!done) {
            image.Swap(source);
            prop.ofsx = oldX;
            prop.ofsy = oldY;
        }
    });
    if (!done) return false;
    // The trim may leave the image's corner off the canvas's tile grid, where
    // the document reader would refit it. The refit comes now, before the
    // halftone is rendered: the screen is laid from that corner, and its dots
    // would otherwise move when the document is opened again. Without memory
    // for it the layer stays turned, off the grid.
    static_cast<void>(RefitToTileGrid());
    // The turn is done whatever follows: the reduced levels and the halftone
    // rendering are caches, left empty where memory for them runs out.
    static_cast<void>(ResizeMipmapLevels());
    ReapplyHalftone();
    static_cast<void>(ResizeHalftoneImage(*this));
    ResizeThumbnail();
    Update();
    return true;
}

}  // namespace vorn
