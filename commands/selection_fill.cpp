/*
 * Fills or clears the active raster layer, through the selection mask where one is active and over
 * the whole layer otherwise. BeginSelectionFill checks the target, PushLayerStep records the old
 * pixels, and ActThroughMask or a whole-layer helper then changes them according to the layer's
 * depth. The border fill first derives a band from the selection and paints through that band like
 * any other mask. Masks are in canvas pixels, while undo steps and notifications use layer pixels;
 * LessOffset converts between the two.
 */
#include "commands/selection_fill.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "commands/command_frame.h"
#include "commands/edit_change.h"
#include "commands/tile_morphology.h"
#include "commands/whole_edit.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"
#include "foundation/row_ops32.h"
#include "foundation/tile_blit.h"

namespace vorn {

namespace {

enum TBorderKind : int32_t { kBorderInside = 0, kBorderOutside = 1, kBorderCentred = 2 };

// What the fills work on; false when they are refused.
struct TSelectionFill {
    // After BeginSelectionFill has returned true, the target's layer and `undo` are non-null. The
    // selection may still be missing or inactive, so users test it with IsSelectionActive.
    TEditTarget target;
    CMangaUndo* undo = nullptr;
};

// A missing undo history is a reason to refuse, so the code after it can record steps without
// testing the pointer.
bool BeginSelectionFill(CEditContext& context, TSelectionFill& fill)
{
    if (IsEngineBusy()) return false;
    fill.undo = context.GetUndo();
    if (!LookUpEditTarget(context, fill.target) || !fill.target.layer || !fill.undo) return false;
    return IsLayerEditable(*fill.target.layer);
}

// Turns canvas pixels into layer pixels: with a layer offset of (30, 10), a rectangle at (100, 50)
// moves to (70, 40). An empty rectangle is returned unchanged, so it stays recognisably empty.
NRECT LessOffset(NRECT r, const CMangaLayer& layer)
{
    if (r.IsEmpty()) return r;
    r.x -= layer.prop.ofsx;
    r.y -= layer.prop.ofsy;
    return r;
}

// Must run before the pixels change, with `r` in layer pixels. A layer kind without pixels records
// nothing.
void PushLayerStep(const TSelectionFill& fill, const NRECT& r, const std::string& label)
{
    const CMangaLayer& layer = *fill.target.layer;
    switch (layer.kind) {
    case kLayer32: fill.undo->PushLayerPixels32(layer.image32, r, fill.target.layerIndex, label); break;
    case kLayer8: fill.undo->PushLayerPixels8(layer.image8, r, fill.target.layerIndex, label); break;
    case kLayer1: fill.undo->PushLayerPixels1(layer.image1, r, fill.target.layerIndex, label); break;
    default: break;
    }
}

// The ways a mask acts on a raster layer, by depth.
enum TMaskAction : uint8_t { kActionPaint, kActionErase };

// Paint goes over a 32-bit pixel, or under transparency protection only
// recolours it and keeps its alpha, like every other fill.
uint8_t PaintMode32(const CMangaLayer& layer)
{
    return layer.prop.protectAlpha ? kBlitMixByAlpha : kBlitOver;
}

// `r` is the part of the mask to use, in canvas pixels; only the destination corner is shifted by
// the layer offset. With r.x = 64 and ofsx = 10, mask column 64 acts on layer column 54.
void ActThroughMask(CMangaLayer& layer, const CImageTile8& mask, const NRECT& r, TMaskAction action,
                    uint32_t colour)
{
    const int32_t dx = r.x - layer.prop.ofsx, dy = r.y - layer.prop.ofsy;
    if (layer.kind == kLayer32) {
        TBltDesc desc;
        desc.mode = action == kActionPaint ? PaintMode32(layer) : uint8_t{kBlitErase};
        desc.paintColor = colour;
        BlendTile8IntoTile32(desc, layer.image32, dx, dy, mask, r.x, r.y, r.width, r.height);
    } else if (layer.kind == kLayer8) {
        TBltDesc8 desc;
        desc.mode = action == kActionPaint ? kBlitPaintValue : kBlitSubtract;
        // An 8-bit layer stores darkness: black has luminance 0 and paints 255, white has 255 and
        // paints 0.
        desc.paintValue = static_cast<uint8_t>(255 - RgbLuminance(colour));
        BlendTileTile8(desc, layer.image8, dx, dy, mask, r.x, r.y, r.width, r.height);
    } else if (layer.kind == kLayer1) {
        TBltDesc8 desc;
        // One bit has no room for a colour, so painting sets pixels whatever `colour` is.
        desc.mode = action == kActionPaint ? kBlitOr : kBlitSubtract;
        layer.image1.CompositeMask(desc, dx, dy, mask, r.x, r.y, r.width, r.height);
    }
}

// Gives back the tiles an erase has emptied, so that later tile bounds do not count them. `r` is
// in layer pixels.
void ReleaseEmptyTiles(CMangaLayer& layer, const NRECT& r)
{
    switch (layer.kind) {
    case kLayer32: layer.image32.ReleaseEmptyTilesInRect(r.x, r.y, r.width, r.height); break;
    case kLayer8: layer.image8.ReleaseEmptyTilesInRect(r.x, r.y, r.width, r.height); break;
    case kLayer1: layer.image1.ReleaseEmptyTilesInRect(r.x, r.y, r.width, r.height); break;
    default: break;
    }
}

// Records the layer under `r` (layer pixels) as the step `label`, then
// changes it whole or not at all (ChangeWholeOrTakeBack) and tells what
// changed.
template <class TChange>
void RecordAndChange(CEditContext& context, const TSelectionFill& fill, const NRECT& r, const std::string& label,
                     TChange change)
{
    PushLayerStep(fill, r, label);
    // Listeners hear only of a change that held; one taken back sends no notification from here.
    if (ChangeWholeOrTakeBack(context, *fill.target.document, change))
        NotifyLayerRectChanged(fill.target.document, fill.target.layer, r.x, r.y, r.width, r.height);
}

// Paints the colour through the mask as one step over the mask's tile
// bounds.
void PaintThroughMask(CEditContext& context, const TSelectionFill& fill, const CImageTile8& mask, uint32_t colour,
                      const std::string& label)
{
    CMangaLayer& layer = *fill.target.layer;
    const NRECT bounds = mask.GetTileBounds();
    const NRECT r = LessOffset(bounds, layer);
    // An empty mask still leaves a step with an empty rectangle, but paints nothing and notifies
    // nobody.
    if (bounds.IsEmpty()) {
        PushLayerStep(fill, r, label);
        return;
    }
    RecordAndChange(context, fill, r, label, [&] { ActThroughMask(layer, mask, bounds, kActionPaint, colour); });
}

// Recolours every present tile of a transparency-protected 32-bit layer,
// each pixel keeping its alpha; absent tiles stay absent.
void RecolourTiles(CImageTile32& image, uint32_t colour)
{
    // One row of the plain colour serves as the source for every row of every tile.
    TBpp32 source[kTileSide];
    std::fill(std::begin(source), std::end(source), colour);
    TBltDesc desc;
    desc.mode = kBlitMixByAlpha;
    for (int32_t row = 0; row < image.gridRows; ++row) {
        for (int32_t column = 0; column < image.gridColumns; ++column) {
            // HasTile is asked first, so GetTile is called only for tiles that are present; a null
            // tile skips the row loop.
            CImage32* tile = image.HasTile(column, row) ? image.GetTile(column, row) : nullptr;
            for (int32_t y = 0; tile && y < kTileSide; ++y)
                BlendRow32(&desc, source, 0, tile->pixels + y * kTileSide, 0, kTileSide);
        }
    }
}

// Unlike the recolouring of a protected layer, the plain fills also cover areas that had no tiles,
// and so may need memory. Callers therefore run this through RecordAndChange.
void FillWholeLayer(CMangaLayer& layer, uint32_t colour)
{
    switch (layer.kind) {
    case kLayer32:
        if (layer.prop.protectAlpha)
            RecolourTiles(layer.image32, colour);
        else
            layer.image32.Fill(colour);
        break;
    case kLayer8: layer.image8.Fill(static_cast<TBpp8>(255 - RgbLuminance(colour))); break;
    case kLayer1: layer.image1.Fill(1); break;
    default: break;
    }
}

void FreeWholeLayer(CMangaLayer& layer)
{
    switch (layer.kind) {
    case kLayer32: layer.image32.FreeAllTiles(); break;
    case kLayer8: layer.image8.FreeAllTiles(); break;
    case kLayer1: layer.image1.FreeAllTiles(); break;
    default: break;
    }
}

// Covers just the present tiles, in layer pixels; a kind without tiles gives an empty rectangle.
NRECT LayerTileBounds(const CMangaLayer& layer)
{
    switch (layer.kind) {
    case kLayer32: return layer.image32.GetTileBounds();
    case kLayer8: return layer.image8.GetTileBounds();
    case kLayer1: return layer.image1.GetTileBounds();
    default: return NRECT();
    }
}

bool IsRaster(const CMangaLayer& layer) { return layer.kind != kLayerVector; }

// The band of the border fill: the grown copy less the shrunk one. False
// when the grow or shrink was cancelled or memory ran out.
bool MakeBorderBand(const CImageTile8& selection, int32_t kind, int32_t width, const TProgressProc& progress,
                    CImageTile8& band)
{
    CImageTile8 inner;
    // `band` becomes the outer edge and `inner` the part to take away. Each kind moves only the
    // copies it needs, and the other keeps the selection's own edge.
    if (!band.CopyFrom(selection) || !inner.CopyFrom(selection)) return false;
    switch (kind) {
    case kBorderInside:
        if (!Shrink(inner, width, progress)) return false;
        break;
    case kBorderOutside:
        if (!Grow(band, width, progress)) return false;
        break;
    case kBorderCentred:
        // The odd pixel goes outside: width 5 grows by 3 and shrinks by 2, and width 1 grows by 1
        // and shrinks by 0.
        if (!Grow(band, width - width / 2, progress) || !Shrink(inner, width / 2, progress)) return false;
        break;
    // An unknown kind gives an empty band and counts as success, so the caller records a step but
    // paints nothing.
    default: band.FreeAllTiles(); return true;
    }
    TBltDesc8 subtract;
    subtract.mode = kBlitSubtract;
    BlendTileTile8(subtract, band, 0, 0, inner);
    // Tiles wholly inside `inner` are now empty. Without this they would count in the tile bounds,
    // and a band with nothing in it would not be recognised as empty.
    band.ReleaseEmptyTiles();
    return true;
}

}  // namespace

uint32_t EditFillSelected(CEditContext& context, uint32_t colour)
{
    TSelectionFill fill;
    if (!BeginSelectionFill(context, fill)) return 0;
    CMangaLayer& layer = *fill.target.layer;
    if (!IsRaster(layer)) return kChangeNone;
    const char* label = "Fill (Selected)";
    if (IsSelectionActive(fill.target.selection)) {
        PaintThroughMask(context, fill, fill.target.selection->mask, colour, label);
        return kChangeLayerContent;
    }
    // Already in layer pixels, so the offset is not taken off.
    const NRECT r(0, 0, layer.GetWidth(), layer.GetHeight());
    RecordAndChange(context, fill, r, label, [&] { FillWholeLayer(layer, colour); });
    return kChangeLayerContent;
}

uint32_t EditFillBorder(CEditContext& context, uint32_t colour, int32_t kind, int32_t width,
                        const TProgressProc& progress)
{
    TSelectionFill fill;
    if (!BeginSelectionFill(context, fill) || !IsSelectionActive(fill.target.selection)) return 0;
    if (!IsRaster(*fill.target.layer)) return kChangeNone;
    CImageTile8 band;
    bool cancelled = false;
    // The band is complete before anything is recorded, so a cancel or a shortage leaves both
    // layer and history as they were. `cancelled` separates the two, as only a shortage is
    // reported.
    if (!MakeBorderBand(fill.target.selection->mask, kind, width, WatchCancel(progress, cancelled), band)) {
        if (!cancelled) ReportNoMemory(context);
        return 0;
    }
    PaintThroughMask(context, fill, band, colour, "Fill (Border)");
    return kChangeLayerContent;
}

uint32_t EditClearSelected(CEditContext& context)
{
    TSelectionFill fill;
    if (!BeginSelectionFill(context, fill)) return 0;
    CMangaLayer& layer = *fill.target.layer;
    if (!IsRaster(layer)) return kChangeNone;
    const char* label = "Clear (Selected)";
    if (!IsSelectionActive(fill.target.selection)) {
        // The tile bounds are enough for the step, since areas without tiles hold nothing to
        // restore. They must be read before the tiles are freed.
        PushLayerStep(fill, LayerTileBounds(layer), label);
        FreeWholeLayer(layer);
        NotifyLayerCleared(fill.target.document, &layer);
        return kChangeLayerContent;
    }
    const CImageTile8& mask = fill.target.selection->mask;
    const NRECT bounds = mask.GetTileBounds();
    const NRECT r = LessOffset(bounds, layer);
    PushLayerStep(fill, r, label);
    if (bounds.IsEmpty()) return kChangeLayerContent;
    // The mask is addressed by `bounds` in canvas pixels, and the clean-up and notification after
    // it by `r`, the same area in layer pixels.
    ActThroughMask(layer, mask, bounds, kActionErase, 0);
    ReleaseEmptyTiles(layer, r);
    NotifyLayerRectChanged(fill.target.document, &layer, r.x, r.y, r.width, r.height);
    return kChangeLayerContent;
}

}  // namespace vorn
