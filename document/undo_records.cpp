/*
 * Builds, checks and applies the undo records of pixel, selection, layer, canvas, whole-document
 * and resolution steps. A rule holds three functions per kind: one tells whether a record still
 * fits the document, one builds the record for the opposite direction from the present state, and
 * one writes a record into the document; FindUndoRule picks the rule. The last two look up layers
 * and copies without checking them, so the first must have passed, and the opposite record must be
 * built before the write replaces what it copies. The push operations fill a record between
 * BeginRecord and EndStep, while PutPixelsBackInPlace writes pixel and mask records straight into
 * the image.
 */
#include <algorithm>
#include <memory>

#include "document/document_client.h"
#include "document/edit_change.h"
#include "document/layer_image.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/object_copies.h"
#include "document/undo_history.h"
#include "document/undo_rules.h"
#include "document/whole_document_change.h"
#include "foundation/image_transform.h"
#include "foundation/progress_window.h"

namespace vorn {

namespace {

// ---- Copies ----------------------------------------------------------------

// A record whose copy could not be had (null) is reported as stale and
// never applied.

// As CopyLayer, for a selection mask.
std::unique_ptr<CImageTile8> CopyMask(const CImageTile8& mask)
{
    // A failed CopyFrom drops the copy with the return, so a caller sees a whole mask or null, and
    // passes null on as a lack of memory.
    auto copy = std::make_unique<CImageTile8>();
    if (!copy->CopyFrom(mask)) return nullptr;
    return copy;
}

// Null when memory for the packed stream ran out.
template <class TTiled>
std::unique_ptr<CTilePacker<TTiled>> Pack(const TTiled& image, const NRECT& rect, int32_t method)
{
    // The rectangle limits what is packed; the method is the history's tileMethod, handed through
    // by the push and Reverse functions.
    auto packer = std::make_unique<CTilePacker<TTiled>>(method);
    if (!packer->Pack(image, rect)) return nullptr;
    return packer;
}

// Writes a packed record back all or nothing: its tiles are unpacked into
// new storage of the image's size and then take the places of the image's
// tiles under the record's rectangle. False, with the image as it was, when
// memory ran out or the stream does not fit the image.
template <class TTiled>
bool UnpackAside(const CTilePacker<TTiled>& packer, const NRECT& rect, TTiled& image)
{
    // The image is touched only after the whole stream has been unpacked here. Callers turn a
    // false into kApplyNoMemory, for a stream that does not fit as well as for missing memory.
    TTiled aside;
    // The same width and height give both images the same tile grid, so one slot number means the
    // same place in each.
    if (!aside.Resize(image.width, image.height) || !packer.Unpack(aside)) return false;
    // From here the rectangle counts tiles instead of pixels, to match the grid that the loop
    // walks.
    NRECT tiles = rect;
    tiles.AlignToGrid(kTileSide);
    tiles.Divide(kTileSide);
    // The rectangle may reach past the image; cut to the grid, it gives no slot outside the tile
    // array. If nothing is left, the loop does not run and the image stays as it is.
    const int32_t x0 = std::max(tiles.x, 0), y0 = std::max(tiles.y, 0);
    const int32_t x1 = std::min(tiles.x + tiles.width, image.gridColumns);
    const int32_t y1 = std::min(tiles.y + tiles.height, image.gridRows);
    for (int32_t row = y0; row < y1; ++row)
        for (int32_t column = x0; column < x1; ++column) {
            // Tiles lie row by row: with 5 columns, column 2 of row 3 is slot 2 + 3 * 5 = 17.
            const int32_t slot = column + row * image.gridColumns;
            // A slot that is empty in the unpacked image empties the one in the document too,
            // which brings back areas that had no pixels. No step of the loop can fail, so the
            // write back is not left half done.
            image.tiles[slot].swap(aside.tiles[slot]);
        }
    return true;
}

// The pixels of an image under a rectangle, the rectangle's top-left at the
// copy's origin; null when memory ran out.
template <class TTiled>
std::unique_ptr<TTiled> CopyUnderRect(const TTiled& image, const NRECT& rect)
{
    // The negative offset moves the rectangle's corner to the origin: for a rectangle at (100,
    // 40), the image pixel (100, 40) lands on (0, 0) of the copy. ApplySelected adds the corner
    // again when it writes the copy back.
    auto copy = std::make_unique<TTiled>();
    if (!copy->Resize(rect.width, rect.height) ||
        !copy->BlendTile(TileBlitDesc<TTiled>(kBlitCopy), -rect.x, -rect.y, image))
        return nullptr;
    return copy;
}

// The record's pixel copy of an image's depth.
std::unique_ptr<CImageTile32>& PixelCopy(TUndoData& r, const CImageTile32&) { return r.pixels32; }
// The image argument is not read; its type alone picks the field. That lets one generic lambda
// under WithLayerImage reach the copy that matches the layer's depth.
std::unique_ptr<CImageTile8>& PixelCopy(TUndoData& r, const CImageTile8&) { return r.pixels8; }
std::unique_ptr<CImageTile1>& PixelCopy(TUndoData& r, const CImageTile1&) { return r.pixels1; }
const CImageTile32* PixelCopy(const TUndoData& r, const CImageTile32&) { return r.pixels32.get(); }
const CImageTile8* PixelCopy(const TUndoData& r, const CImageTile8&) { return r.pixels8.get(); }
const CImageTile1* PixelCopy(const TUndoData& r, const CImageTile1&) { return r.pixels1.get(); }

// Reports nothing itself: without memory the field for the layer's depth stays null, and the
// callers ask HasPixelCopy afterwards.
void CopyLayerPixels(TUndoData& r, const CMangaLayer& layer, const NRECT& rect)
{
    WithLayerImage(layer, [&](const auto& image) {
        PixelCopy(r, image) = CopyUnderRect(image, rect);
    });
}

// Hands the pixel copy of a record made aside to the record of its step.
void MovePixelCopy(TUndoData& from, TUndoData& to)
{
    // All three fields are moved, so the depth need not be known here; those not in use just hand
    // over null.
    to.pixels32 = std::move(from.pixels32);
    to.pixels8 = std::move(from.pixels8);
    to.pixels1 = std::move(from.pixels1);
}

// Looks only at the field of the layer's present depth, so a copy made at another depth counts as
// none. The result stays false unless an image is visited.
bool HasPixelCopy(const TUndoData& r, const CMangaLayer& layer)
{
    bool has = false;
    WithLayerImage(layer, [&](const auto& image) { has = PixelCopy(r, image) != nullptr; });
    return has;
}

// ---- Document access --------------------------------------------------------

CMangaLayer* LayerAt(const CMangaEngine& e, int index) { return e.layers.Get(index); }

// An index equal to the count is allowed and puts the layer on top: with 3 layers, 0 to 3 are
// valid places. A full list refuses every index.
bool CanInsertLayer(const CMangaEngine& e, int index)
{
    return index >= 0 && index <= e.layers.count && e.layers.count < kMaxLayers;
}

// The depth of each pixel kind's layers.
constexpr uint8_t kPixelLayerKind[3] = {kLayer32, kLayer8, kLayer1};

// The layer under the removed one becomes active, so removing layer 3 activates layer 2. When the
// last layer goes, there is none to activate.
void RemoveLayer(CMangaEngine& e, int index)
{
    RemoveListItem(e.layers, index);
    if (e.layers.count > 0) e.SetActiveLayer(index - 1);
}

// Inserts a layer made apart at an index and makes it current and the only
// one selected.
CMangaLayer* InsertLayer(CMangaEngine& e, int index, std::unique_ptr<CMangaLayer> layer)
{
    InsertListItem(e.layers, index);
    // The slot and the parameter trade pointers; whatever the slot held goes away with the
    // parameter on return.
    e.layers.items[index].swap(layer);
    if (e.layers.items[index]->kind == kLayerVector) e.SetThumbnailSize(e.thumbnail->width, e.thumbnail->height);
    return e.layers.Get(index);
}

// Gives a layer the content of a copy made for a record. A layer copy
// carries no rendering of its objects: a vector layer draws its picture
// anew.
void TakeLayerContent(CMangaLayer& layer, CMangaLayer& copy)
{
    // The layer object keeps its place in the list and only its content changes hands. The old
    // content leaves in the copy, which the caller then frees.
    layer.SwapContent(copy);
    layer.UpdateVectorImage();
}

// The common ending of whole-layer steps. It belongs after the layers have their new content,
// because the snapshot is taken of the active layer as it stands at the call.
void RefreshAfterLayerChange(const TUndoContext& c)
{
    // A pre-edit copy that cannot be had now is taken before the next stroke.
    static_cast<void>(c.engine.SnapshotActiveLayer());
    c.engine.InvalidateAll();
    RerenderVectorLayers(c);
    RedrawView(c);
}

// ---- Pixels: kinds 0, 1 and 2 ------------------------------------------------

bool FitsPixels(const TUndoData& r, int, const CMangaEngine& e)
{
    // The kind serves as an index into kPixelLayerKind, so this may be called only for kinds 0 to
    // 2. A layer converted to another depth since the step no longer fits.
    const CMangaLayer* layer = LayerAt(e, r.value1);
    if (!layer || layer->kind != kPixelLayerKind[r.kind]) return false;
    // Besides being there, the packed tiles must match the layer's tile grid, as the layer may
    // have been resized by a change that moved its extent.
    if (r.kind == kUndoPixels32) return r.packer32 && r.packer32->FitsGrid(layer->image32);
    if (r.kind == kUndoPixels8) return r.packer8 && r.packer8->FitsGrid(layer->image8);
    return r.packer1 && r.packer1->FitsGrid(layer->image1);
}

// Packs the present pixels under the record's own rectangle, so that the two records cover the
// same area and each can overwrite the other's result.
bool ReversePixels(const TUndoData& r, TUndoData& out, const TUndoContext& c)
{
    const CMangaLayer* layer = LayerAt(c.engine, r.value1);
    out.rect = r.rect;
    out.value1 = r.value1;
    if (r.kind == kUndoPixels32) return (out.packer32 = Pack(layer->image32, r.rect, c.tileMethod)) != nullptr;
    if (r.kind == kUndoPixels8) return (out.packer8 = Pack(layer->image8, r.rect, c.tileMethod)) != nullptr;
    return (out.packer1 = Pack(layer->image1, r.rect, c.tileMethod)) != nullptr;
}

// Tells the document and its views that a pixel record was written back.
uint32_t NotifyPixelsPutBack(const TUndoData& r, CMangaEngine& engine, CMangaLayer* layer)
{
    // The tiles went back whole, so the area reported is brought to the tile grid instead of being
    // the painted rectangle itself.
    NRECT g = r.rect;
    g.AlignToGrid(128);
    NotifyLayerRectChanged(&engine, layer, g.x, g.y, g.width, g.height);
    // The layer notice takes layer coordinates, but the views want canvas ones. With the layer at
    // offset (-20, 10), an area starting at (128, 0) in the layer is shown from (108, 10).
    const NRECT shown(g.x + layer->prop.ofsx, g.y + layer->prop.ofsy, g.width, g.height);
    engine.TellClients([&](CDocumentClient& v) { v.LayerRectChanged(r.value1, shown); });
    return kChangeLayerPixels;
}

// The packers are used without a check because FitsPixels has found the one for this kind. Nothing
// is announced unless the tiles went in.
uint32_t ApplyPixels(const TUndoData& r, int, const TUndoContext& c)
{
    CMangaLayer* layer = LayerAt(c.engine, r.value1);
    const bool restored = r.kind == kUndoPixels32  ? UnpackAside(*r.packer32, r.rect, layer->image32)
                          : r.kind == kUndoPixels8 ? UnpackAside(*r.packer8, r.rect, layer->image8)
                                                   : UnpackAside(*r.packer1, r.rect, layer->image1);
    return restored ? NotifyPixelsPutBack(r, c.engine, layer) : kApplyNoMemory;
}

// ---- Selection: kind 3 -------------------------------------------------------

bool FitsSelection(const TUndoData& r, int, const CMangaEngine& e)
{
    // Only the presence of selection and stream is tested; whether the stream suits the mask comes
    // out when it is unpacked.
    return e.selections.Get(r.value1) && r.packer8;
}

// The state is kept beside the mask, because NotifySelectionPutBack takes it from the record and
// does not work it out from the pixels.
bool ReverseSelection(const TUndoData& r, TUndoData& out, const TUndoContext& c)
{
    const CMangaSelect* selection = c.engine.selections.Get(r.value1);
    out.rect = r.rect;
    out.value1 = r.value1;
    out.selectState = static_cast<int8_t>(selection->state);
    out.packer8 = Pack(selection->mask, r.rect, c.tileMethod);
    return out.packer8 != nullptr;
}

// After a selection record's pixels went back into the mask: the kind goes
// back exactly as recorded; the caches and the outline follow the mask.
uint32_t NotifySelectionPutBack(const TUndoData& r, const CMangaEngine& engine, CMangaSelect& selection)
{
    // Must run after the mask has its recorded pixels: the branches below choose by the mask's
    // tiles and build the outline from them.
    CImageTile8& mask = selection.mask;
    selection.state = static_cast<uint8_t>(r.selectState);
    // A mask without tiles selects nothing, so there is no outline to trace. This is tested first,
    // and so wins over the recorded state.
    if (mask.CountTiles() == 0) {
        selection.ants.Clear();
        selection.ClearCaches();
    } else if (r.selectState == kSelectAll) {
        // With everything selected the outline is simply the mask's border and the caches can be
        // filled, with no need to look at pixels.
        selection.ants.BuildRect(mask, 0, 0, mask.width, mask.height);
        selection.FillCaches();
    } else if (r.rect == NRECT(0, 0, engine.width, engine.height)) {
        // A record over the whole canvas rebuilds the caches, but only across the tiles in use. On
        // a 1000 by 800 canvas that takes exactly the rectangle (0, 0, 1000, 800); one row less
        // goes to the partial update below.
        const NRECT b = mask.GetTileBounds();
        selection.RebuildCachesRect(b.x, b.y, b.width, b.height);
        selection.ants.Build(mask);
    } else {
        // Outside the rectangle the mask did not change, so its caches still hold there. The
        // outline is built from the whole mask all the same.
        selection.UpdateCachesRect(r.rect.x, r.rect.y, r.rect.width, r.rect.height);
        selection.ants.Build(mask);
    }
    selection.MarkChanged();
    return kChangeSelection;
}

// The mask goes back before its state and caches are touched, so a failed unpacking leaves the
// selection consistent.
uint32_t ApplySelection(const TUndoData& r, int, const TUndoContext& c)
{
    CMangaSelect* selection = c.engine.selections.Get(r.value1);
    if (!UnpackAside(*r.packer8, r.rect, selection->mask)) return kApplyNoMemory;
    return NotifySelectionPutBack(r, c.engine, *selection);
}

// ---- Whole layers: kinds 4, 5, 6, 9 and 13 -------------------------------------

bool FitsLayer(const TUndoData& r, int, const CMangaEngine& e) { return LayerAt(e, r.value1) && r.layer1; }

// Keeps the whole layer as it is now, whatever part of it the step had changed.
bool ReverseLayer(const TUndoData& r, TUndoData& out, const TUndoContext& c)
{
    out.value1 = r.value1;
    out.layer1 = CopyLayer(*LayerAt(c.engine, r.value1));
    return out.layer1 != nullptr;
}

uint32_t ApplyLayer(const TUndoData& r, int, const TUndoContext& c)
{
    // The record is not used up: a second copy goes into the document and the record keeps its
    // own, so the step can be undone again after a redo.
    std::unique_ptr<CMangaLayer> restored = CopyLayer(*r.layer1, &c.engine);
    if (!restored) return kApplyNoMemory;
    TakeLayerContent(*LayerAt(c.engine, r.value1), *restored);
    RefreshAfterLayerChange(c);
    return kChangeLayerStack;
}

// Whether the add (kind 5) or delete (kind 6) record inserts in this mode.
bool Inserts(const TUndoData& r, int mode) { return (r.kind == kUndoLayerAdd) == (mode == kDirectionRedo); }

// Undoing a delete and redoing an add insert; undoing an add and redoing a delete remove.
// Inserting needs room in the list and a stored layer, while removing needs only a layer at the
// index.
bool FitsAddDelete(const TUndoData& r, int mode, const CMangaEngine& e)
{
    return Inserts(r, mode) ? CanInsertLayer(e, r.value1) && r.layer1 : LayerAt(e, r.value1) != nullptr;
}

// Undoing an add takes the layer away, so it is copied now for the redo; PushLayerAdd stored none.
// The redo of a delete only removes again and needs just the index.
bool ReverseAddDelete(const TUndoData& r, TUndoData& out, const TUndoContext& c)
{
    out.value1 = r.value1;
    if (r.kind == kUndoLayerAdd) out.layer1 = CopyLayer(*LayerAt(c.engine, r.value1));
    return r.kind != kUndoLayerAdd || out.layer1;
}

uint32_t ApplyAddDelete(const TUndoData& r, int mode, const TUndoContext& c)
{
    if (Inserts(r, mode)) {
        // The copy is made before the list is touched, so a lack of memory leaves the layers as
        // they were.
        std::unique_ptr<CMangaLayer> layer = CopyLayer(*r.layer1, &c.engine);
        if (!layer) return kApplyNoMemory;
        InsertLayer(c.engine, r.value1, std::move(layer));
        c.engine.SetActiveLayer(r.value1);
    } else {
        RemoveLayer(c.engine, r.value1);
    }
    RefreshAfterLayerChange(c);
    return kChangeLayerStack;
}

// The two layers must be neighbours. For layers 4 and 3, the undo needs the merged layer at 3,
// room to insert at 4 and both copies; the redo needs layers at 3 and 4 and no copies.
bool FitsCombine(const TUndoData& r, int mode, const CMangaEngine& e)
{
    if (r.value2 != r.value1 - 1 || !LayerAt(e, r.value2)) return false;
    return mode == kDirectionUndo ? CanInsertLayer(e, r.value1) && r.layer1 && r.layer2 : LayerAt(e, r.value1) != nullptr;
}

uint32_t ApplyCombine(const TUndoData& r, int mode, const TUndoContext& c)
{
    if (mode == kDirectionUndo) {
        // Both layers are copied first, so that running out of memory there
        // leaves the document as it was.
        std::unique_ptr<CMangaLayer> upperCopy = CopyLayer(*r.layer1, &c.engine);
        std::unique_ptr<CMangaLayer> lowerCopy = upperCopy ? CopyLayer(*r.layer2, &c.engine) : nullptr;
        if (!lowerCopy) return kApplyNoMemory;
        // The list holds pointers and the insertion happens above this layer, so both the pointer
        // and its index stay good across InsertLayer.
        CMangaLayer* lower = LayerAt(c.engine, r.value2);
        lower->SwapContent(*lowerCopy);
        CMangaLayer* upper = InsertLayer(c.engine, r.value1, std::move(upperCopy));
        // Both layers are updated only once each has its content and its place in the list.
        lower->Update();
        upper->Update();
        c.engine.SetActiveLayer(r.value1);
    } else {
        // The upper layer is made active first: the user may have picked
        // another layer since the step was undone.
        c.engine.SetActiveLayer(r.value1);
        // The redo merges again instead of storing the merged layer, which is why the reverse
        // record of this kind carries only values.
        if (!c.engine.CombineDown()) return kApplyNoMemory;
    }
    RedrawView(c);
    return kChangeLayerStack;
}

bool FitsPair(const TUndoData& r, int, const CMangaEngine& e)
{
    return LayerAt(e, r.value1) && LayerAt(e, r.value2) && r.layer1 && r.layer2;
}

// The two indices travel with the values; the copies show both layers as they are now. If either
// copy is missing the reverse counts as failed, since half a pair is of no use.
bool ReversePair(const TUndoData& r, TUndoData& out, const TUndoContext& c)
{
    CopyRecordValues(r, out);
    out.layer1 = CopyLayer(*LayerAt(c.engine, r.value1));
    out.layer2 = CopyLayer(*LayerAt(c.engine, r.value2));
    return out.layer1 && out.layer2;
}

uint32_t ApplyPair(const TUndoData& r, int, const TUndoContext& c)
{
    // Both copies exist before the first swap, so the pair is never left with one layer restored
    // and the other not.
    std::unique_ptr<CMangaLayer> first = CopyLayer(*r.layer1, &c.engine);
    std::unique_ptr<CMangaLayer> second = first ? CopyLayer(*r.layer2, &c.engine) : nullptr;
    if (!second) return kApplyNoMemory;
    TakeLayerContent(*LayerAt(c.engine, r.value1), *first);
    TakeLayerContent(*LayerAt(c.engine, r.value2), *second);
    RefreshAfterLayerChange(c);
    return kChangeLayerStack;
}

// ---- Order, properties and moves: kinds 7, 8, 10, 11 and 12 -------------------

bool FitsOrder(const TUndoData& r, int, const CMangaEngine& e) { return LayerAt(e, r.value1) && LayerAt(e, r.value2); }

// For steps whose two directions read the same numbers: the apply function tells by the mode which
// one is the source and which the target.
bool ReverseValues(const TUndoData& r, TUndoData& out, const TUndoContext&)
{
    CopyRecordValues(r, out);
    return true;
}

uint32_t ApplyOrder(const TUndoData& r, int mode, const TUndoContext& c)
{
    auto& list = c.engine.layers;
    // value1 is the place after the step and value2 the one before. For a layer moved from 2 to 5,
    // the undo moves 5 to 2 and the redo 2 to 5.
    const int to = mode == kDirectionUndo ? r.value2 : r.value1, from = mode == kDirectionUndo ? r.value1 : r.value2;
    // The flags lie beside the items in the same order, so both need the same move; otherwise a
    // layer would end up with another one's flags.
    list.flags.MoveItem(to, from);
    list.MoveItem(to, from);
    // Asked after both moves, so that the index is one of the new order.
    c.engine.SetActiveLayer(list.GetCurrentIndex());
    RedrawView(c);
    return kChangeLayerList;
}

bool FitsIndex(const TUndoData& r, int, const CMangaEngine& e) { return LayerAt(e, r.value1) != nullptr; }

// Properties are held by value, so no memory can be missing here and the reverse does not fail.
bool ReverseProp(const TUndoData& r, TUndoData& out, const TUndoContext& c)
{
    out.value1 = r.value1;
    out.layerProp = LayerAt(c.engine, r.value1)->prop;
    return true;
}

uint32_t ApplyProp(const TUndoData& r, int, const TUndoContext& c)
{
    CMangaLayer* layer = LayerAt(c.engine, r.value1);
    layer->prop = r.layerProp;
    // The halftone follows the assignment, so that it is redone under the restored properties.
    layer->ReapplyHalftone();
    layer->UpdateHalftone();
    c.engine.TellClients([&](CDocumentClient& v) { v.VectorLayersNeedRender(r.value1); });
    RedrawView(c);
    return kChangeLayerProps;
}

// The pixels shifted by (dx, dy) into an image of a recorded extent, at its
// offset; what falls outside it (pixels that do not show) is dropped. Built
// apart and swapped in, so that without memory the layer stays as it was.
template <class TTiled>
bool MoveInto(CMangaLayer& layer, TTiled& image, const NRECT& extent, int dx, int dy)
{
    TTiled moved;
    if (!moved.Resize(extent.width, extent.height)) return false;
    // Only the part with content is moved. If it starts at 10 in a layer at offset 50, moves by
    // -30 and the extent starts at 20, then x = 10 + 50 - 30 - 20 = 10: canvas position 30,
    // counted from the extent's edge.
    const NRECT b = ContentBounds(image);
    // The content's place in the new image, cut to it.
    const int32_t x = b.x + layer.prop.ofsx + dx - extent.x, y = b.y + layer.prop.ofsy + dy - extent.y;
    NRECT to;
    // What sticks out is cut off, and the source start moves along with it. For x = -4 and a width
    // of 20, the target starts at 0 with a width of 16, and the source is read from b.x + 0 + 4.
    to.Intersect(NRECT(x, y, b.width, b.height), NRECT(0, 0, extent.width, extent.height));
    // With no content, or none inside the extent, nothing is copied, but the layer still takes the
    // recorded size and offset.
    if (!b.IsEmpty() && !to.IsEmpty() &&
        !moved.BlendTile(TileBlitDesc<TTiled>(kBlitCopy), to.x, to.y, image, b.x + to.x - x, b.y + to.y - y, to.width,
                         to.height))
        return false;
    moved.ReleaseEmptyTiles();
    // Image and offset change together from here on; the new image would show in the wrong place
    // under the old offset.
    image.Swap(moved);
    layer.prop.ofsx = extent.x;
    layer.prop.ofsy = extent.y;
    // The reduced levels and the halftone rendering are caches, left empty
    // where memory for their size runs out.
    static_cast<void>(layer.ResizeMipmapLevels());
    static_cast<void>(ResizeHalftoneImage(layer));
    return true;
}

// Each direction puts the layer into the exact extent it had there (the
// record keeps the one from before the move, its reverse the one after), so
// that the pixel steps around the move fit the layer, whatever pixels that
// do not show a trim would have kept.
uint32_t ApplyMove(const TUndoData& r, int mode, const TUndoContext& c)
{
    // The record holds the distance of the original move and the mode gives the sign: for a dx of
    // 30, the undo shifts by -30 and the redo by 30.
    CMangaLayer* layer = LayerAt(c.engine, r.value1);
    const int sign = mode == kDirectionUndo ? -1 : 1;
    bool moved = true;
    WithLayerImage(*layer,
                   [&](auto& image) { moved = MoveInto(*layer, image, r.rect, sign * r.value2, sign * r.value3); });
    if (!moved) return kApplyNoMemory;
    NotifyLayerChanged(&c.engine, layer);
    RedrawView(c);
    return kChangeLayerContent;
}

// MoveInto creates an image of the recorded size, so the size must be within the limit for images.
bool FitsMove(const TUndoData& r, int, const CMangaEngine& e)
{
    return LayerAt(e, r.value1) && FitsImageLimit(r.rect.width, r.rect.height);
}

// The distance is taken over unchanged, as ApplyMove chooses its sign. Only the extent differs: it
// is the layer's present one, which the redo must reach again.
bool ReverseMove(const TUndoData& r, TUndoData& out, const TUndoContext& c)
{
    CopyRecordValues(r, out);
    out.rect = LayerExtent(*LayerAt(c.engine, r.value1));
    return true;
}

// The pixel copy must be of the layer's present depth. Only a move changed the selection as well,
// so only that kind needs selection 0 and a stored mask.
bool FitsSelected(const TUndoData& r, int, const CMangaEngine& e)
{
    const CMangaLayer* layer = LayerAt(e, r.value1);
    if (!layer || !HasPixelCopy(r, *layer)) return false;
    return r.kind != kUndoMoveSelected || (e.selections.Get(0) && r.mask);
}

// Copies the layer under the same rectangle, and for a move also the present mask and its state. A
// copy step leaves before the mask part.
bool ReverseSelected(const TUndoData& r, TUndoData& out, const TUndoContext& c)
{
    ReverseValues(r, out, c);
    out.rect = r.rect;
    const CMangaLayer& layer = *LayerAt(c.engine, r.value1);
    CopyLayerPixels(out, layer, r.rect);
    if (r.kind != kUndoMoveSelected) return HasPixelCopy(out, layer);
    const CMangaSelect* selection = c.engine.selections.Get(0);
    out.selectState = static_cast<int8_t>(selection->state);
    out.mask = CopyMask(selection->mask);
    return out.mask && HasPixelCopy(out, layer);
}

uint32_t ApplySelected(const TUndoData& r, int, const TUndoContext& c)
{
    // The mask and the layer's image are made apart first and swapped in:
    // without memory for them nothing changes.
    CImageTile8 mask;
    // For a copy step this mask stays empty and is not used further down.
    if (r.kind == kUndoMoveSelected && !mask.CopyFrom(*r.mask)) return kApplyNoMemory;
    CMangaLayer* layer = LayerAt(c.engine, r.value1);
    bool restored = true;
    WithLayerImage(*layer, [&](auto& image) {
        using TTiled = std::remove_reference_t<decltype(image)>;
        // Works on a full copy of the layer's image, because writing the rectangle may need new
        // tiles and could stop part way. The cost is a second image for a moment.
        TTiled aside;
        restored = aside.CopyFrom(image) &&
                   aside.BlendTile(TileBlitDesc<TTiled>(kBlitCopy), r.rect.x, r.rect.y, *PixelCopy(r, image));
        // This leaves only the lambda; the check after WithLayerImage ends the function before the
        // selection is touched.
        if (!restored) return;
        aside.ReleaseEmptyTiles();
        image.Swap(aside);
    });
    if (!restored) return kApplyNoMemory;
    if (r.kind == kUndoMoveSelected) {
        CMangaSelect* selection = c.engine.selections.Get(0);
        // The mask goes in first, since the bounds, the caches and the outline below are all taken
        // from it.
        selection->mask.Swap(mask);
        selection->state = static_cast<uint8_t>(r.selectState);
        const NRECT b = selection->mask.GetTileBounds();
        selection->RebuildCachesRect(b.x, b.y, b.width, b.height);
        selection->ants.Build(selection->mask);
    }
    NRECT g = r.rect;
    g.AlignToGrid(128);
    NotifyLayerRectChanged(&c.engine, layer, g.x, g.y, g.width, g.height);
    RedrawView(c);
    return r.kind == kUndoMoveSelected ? kChangeLayerPixels | kChangeSelection : kChangeLayerPixels;
}

// ---- Canvas and document: kinds 24, 25 and 26 ---------------------------------

// The canvas operation that undoes or redoes each recorded transform code,
// by direction.
constexpr TTurnOp kTransformOps[5][2] = {
    {kTurnLeft, kTurnRight},            // kTransformRotateRight
    {kTurnRight, kTurnLeft},            // kTransformRotateLeft
    {kTurnHalf, kTurnHalf},             // kTransformRotate180
    {kTurnMirror, kTurnMirror},         // kTransformMirror
    {kTurnUpsideDown, kTurnUpsideDown}, // kTransformUpsideDown
};

// The code is the row number in kTransformOps, which has five rows, so anything outside 0 to
// kTransformUpsideDown must stop here.
bool FitsTransform(const TUndoData& r, int, const CMangaEngine& e)
{
    return r.transformCode >= 0 && r.transformCode <= kTransformUpsideDown && FitsObjectCopies(r.objects, e);
}

// The objects are kept whole for the other direction: a turn of a box whose
// drawn size is not whole, turned back, lands a pixel off.
bool ReverseTransform(const TUndoData& r, TUndoData& out, const TUndoContext& c)
{
    CopyRecordValues(r, out);
    return CopyEveryObject(c.engine, out.objects);
}

// The pixels turn back exactly; the objects are put back as they were.
uint32_t ApplyTransform(const TUndoData& r, int mode, const TUndoContext& c)
{
    // The objects are copied before the canvas turns, so that after the turn only a swap is left
    // to do.
    std::vector<TObjectCopy> objects;
    if (!CopyObjectCopies(r.objects, c.engine, objects)) return kApplyNoMemory;
    // The size is noted before the turn for TellWhenCanvasResized; a quarter turn exchanges width
    // and height.
    const int width = c.engine.width, height = c.engine.height;
    BeginProgress(false);
    const TProgressProc progress = GetProgressCallback();
    // The mode is the column of the table: a recorded rotate right is undone by kTurnLeft and
    // redone by kTurnRight. The earlier document that comes back serves only as the sign of
    // success, as the record can already turn both ways.
    const bool done = ChangeWholeDocument(c.engine, progress, [&] {
                          return c.engine.RotateCanvas(kTransformOps[r.transformCode][mode], progress);
                      }) != nullptr;
    // Stands before the check, so that the progress display ends after a failed turn as well.
    EndProgress();
    if (!done) return kApplyNoMemory;
    // Replaces the objects as the turn left them with the recorded ones; the vector pictures are
    // drawn after this so that they show the latter.
    SwapObjectCopies(objects, c.engine);
    c.engine.RedrawVectorPictures();
    RerenderVectorLayers(c);
    RedrawView(c);
    TellWhenCanvasResized(c.engine, width, height);
    return kChangeCanvasSize;
}

bool FitsDocument(const TUndoData& r, int, const CMangaEngine&) { return r.document != nullptr; }

bool ReverseDocument(const TUndoData&, TUndoData& out, const TUndoContext& c)
{
    // Copies the entire document as it is now. If that fails, the partly filled one is let go, so
    // that a document in the record means a whole one.
    out.document = std::make_unique<CMangaEngine>();
    if (!out.document->Assign(c.engine, nullptr)) out.document.reset();
    return out.document != nullptr;
}

uint32_t ApplyDocument(const TUndoData& r, int, const TUndoContext& c)
{
    CMangaEngine& e = c.engine;
    // Noted before the content is exchanged, for the comparison with the new size at the end.
    const int width = e.width, height = e.height;
    // The record keeps its copy for the other direction, so the document
    // takes the content of a fresh copy of it, made whole before.
    CMangaEngine copy;
    if (!copy.Assign(*r.document, nullptr)) return kApplyNoMemory;
    // The content goes back; where the document lives on disk stays.
    const std::string path = e.filePath;
    const int32_t createTime = e.createTime, revision = e.revision;
    e.TakeContent(copy);
    e.CopyProperties(*r.document);
    // Set only after both calls that bring in the record's content, so that its own path, creation
    // time and revision do not remain.
    e.filePath = path;
    e.createTime = createTime;
    e.revision = revision;
    // Set whatever the recorded document had here, as its content has just been replaced.
    e.modified = true;
    RerenderVectorLayers(c);
    TellWhenCanvasResized(e, width, height);
    return kChangeCanvasSize;
}

bool FitsResolution(const TUndoData& r, int, const CMangaEngine&) { return r.value1 > 0; }

// Takes the other value from the record, not from the document. For a change from 300 to 600 the
// record holds 300 and 600, the undo sets 300, and the reverse carries 600 in value1.
bool ReverseResolution(const TUndoData& r, TUndoData& out, const TUndoContext&)
{
    out.value1 = r.value2;
    return true;
}

// Sets value1 without asking for the direction, because each of the two records has its own target
// there.
uint32_t ApplyResolution(const TUndoData& r, int, const TUndoContext& c)
{
    c.engine.dpi = r.value1;
    c.engine.RefreshForResolution();
    return kChangeCanvasSize;
}

// The order in every rule is fit, reverse, apply. Where one rule serves several kinds, its
// functions tell them apart by the record's kind.
const TUndoRule kPixelRule{FitsPixels, ReversePixels, ApplyPixels};
const TUndoRule kSelectionRule{FitsSelection, ReverseSelection, ApplySelection};
const TUndoRule kLayerRule{FitsLayer, ReverseLayer, ApplyLayer};
const TUndoRule kAddDeleteRule{FitsAddDelete, ReverseAddDelete, ApplyAddDelete};
const TUndoRule kOrderRule{FitsOrder, ReverseValues, ApplyOrder};
const TUndoRule kPropRule{FitsIndex, ReverseProp, ApplyProp};
const TUndoRule kCombineRule{FitsCombine, ReverseValues, ApplyCombine};
const TUndoRule kMoveRule{FitsMove, ReverseMove, ApplyMove};
const TUndoRule kSelectedRule{FitsSelected, ReverseSelected, ApplySelected};
const TUndoRule kPairRule{FitsPair, ReversePair, ApplyPair};
const TUndoRule kTransformRule{FitsTransform, ReverseTransform, ApplyTransform};
const TUndoRule kDocumentRule{FitsDocument, ReverseDocument, ApplyDocument};
const TUndoRule kResolutionRule{FitsResolution, ReverseResolution, ApplyResolution};

}  // namespace

// Gives null for a kind not listed, so the result has to be tested before use.
const TUndoRule* FindUndoRule(int kind)
{
    switch (kind) {
    case kUndoPixels32:
    case kUndoPixels8:
    case kUndoPixels1: return &kPixelRule;
    case kUndoSelection: return &kSelectionRule;
    case kUndoLayer: return &kLayerRule;
    case kUndoLayerAdd:
    case kUndoLayerDelete: return &kAddDeleteRule;
    case kUndoLayerOrder: return &kOrderRule;
    case kUndoLayerProp: return &kPropRule;
    case kUndoLayerCombine: return &kCombineRule;
    case kUndoLayerMove: return &kMoveRule;
    case kUndoMoveSelected:
    case kUndoCopySelected: return &kSelectedRule;
    case kUndoLayerPair: return &kPairRule;
    case kUndoCanvasTransform: return &kTransformRule;
    case kUndoDocument: return &kDocumentRule;
    case kUndoResolution: return &kResolutionRule;
    default: return nullptr;
    }
}

void RedrawView(const TUndoContext& c)
{
    c.engine.TellClients([](CDocumentClient& v) { v.ViewNeedsRedraw(); });
}

// Passes -1 in place of a layer index, where ApplyProp names the one layer it changed.
void RerenderVectorLayers(const TUndoContext& c)
{
    c.engine.TellClients([](CDocumentClient& v) { v.VectorLayersNeedRender(-1); });
}

// ---- Push operations ------------------------------------------------------------

namespace {

// The member pointer names the record field for this depth, so that the three pixel kinds share
// one body.
template <class TTiled>
void PushPixels(CMangaUndo& undo, TUndoKind kind, const TTiled& image, const NRECT& rect, int layer,
                const std::string& label, std::unique_ptr<CTilePacker<TTiled>> TUndoData::*packer)
{
    // Returning before BeginRecord also spares the undone steps, which a new step would drop.
    if (rect.IsEmpty()) return;  // nothing changed: no step
    TUndoData& r = BeginRecord(undo, kind, label);
    r.rect = rect;
    r.value1 = layer;
    // Reads the image as it is now, so the call must come before the painting it records.
    r.*packer = Pack(image, rect, undo.tileMethod);
    undo.EndStep(r.*packer != nullptr);
}

}  // namespace

void CMangaUndo::PushLayerPixels32(const CImageTile32& image, const NRECT& rect, int layer, const std::string& label)
{
    PushPixels(*this, kUndoPixels32, image, rect, layer, label, &TUndoData::packer32);
}

void CMangaUndo::PushLayerPixels8(const CImageTile8& image, const NRECT& rect, int layer, const std::string& label)
{
    PushPixels(*this, kUndoPixels8, image, rect, layer, label, &TUndoData::packer8);
}

void CMangaUndo::PushLayerPixels1(const CImageTile1& image, const NRECT& rect, int layer, const std::string& label)
{
    PushPixels(*this, kUndoPixels1, image, rect, layer, label, &TUndoData::packer1);
}

// The state passed in is the one from before the change, as the undo puts it back unaltered. An
// empty rectangle is not turned away here, unlike in PushPixels.
void CMangaUndo::PushSelection(const CImageTile8& mask, const NRECT& rect, int selection, int state,
                               const std::string& label)
{
    TUndoData& r = BeginRecord(*this, kUndoSelection, label);
    r.rect = rect;
    r.value1 = selection;
    r.selectState = static_cast<int8_t>(state);
    r.packer8 = Pack(mask, rect, tileMethod);
    EndStep(r.packer8 != nullptr);
}

// A copy that failed arrives as null in the overload below, which reports it through EndStep.
void CMangaUndo::PushLayer(const CMangaLayer& layer, int index, const std::string& label)
{
    PushLayer(CopyLayer(layer), index, label);
}

void CMangaUndo::PushLayer(std::unique_ptr<CMangaLayer> before, int index, const std::string& label)
{
    TUndoData& r = BeginRecord(*this, kUndoLayer, label);
    r.value1 = index;
    r.layer1 = std::move(before);
    EndStep(r.layer1 != nullptr);
}

// No layer is stored: the undo needs only the index, and the copy for a redo is made when the step
// is undone.
void CMangaUndo::PushLayerAdd(int index, const std::string& label)
{
    TUndoData& r = BeginRecord(*this, kUndoLayerAdd, label);
    r.value1 = index;
    EndStep();
}

void CMangaUndo::PushLayerDelete(const CMangaLayer& layer, int index, const std::string& label)
{
    PushLayerDelete(CopyLayer(layer), index, label);
}

// The record takes over the copy, which an undo inserts again at this index.
void CMangaUndo::PushLayerDelete(std::unique_ptr<CMangaLayer> copy, int index, const std::string& label)
{
    TUndoData& r = BeginRecord(*this, kUndoLayerDelete, label);
    r.value1 = index;
    r.layer1 = std::move(copy);
    EndStep(r.layer1 != nullptr);
}

// The new place goes into value1 and the old one into value2; ApplyOrder relies on this order to
// tell undo from redo.
void CMangaUndo::PushLayerOrder(int newIndex, int oldIndex, const std::string& label)
{
    TUndoData& r = BeginRecord(*this, kUndoLayerOrder, label);
    r.value1 = newIndex;
    r.value2 = oldIndex;
    EndStep();
}

// The properties must be those from before the change, because ApplyProp writes them back as they
// stand.
void CMangaUndo::PushLayerProp(int index, const TMangaLayerProp& prop, const std::string& label)
{
    TUndoData& r = BeginRecord(*this, kUndoLayerProp, label);
    r.value1 = index;
    r.layerProp = prop;
    EndStep();
}

void CMangaUndo::PushLayerCombine(const CMangaLayer& upper, int upperIndex, const CMangaLayer& lower, int lowerIndex,
                                  const std::string& label)
{
    PushLayerCombine(CopyLayer(upper), upperIndex, CopyLayer(lower), lowerIndex, label);
}

// The lower index has to be the upper one minus 1, such as 4 and 3, or FitsCombine will refuse the
// step.
void CMangaUndo::PushLayerCombine(std::unique_ptr<CMangaLayer> upper, int upperIndex,
                                  std::unique_ptr<CMangaLayer> lower, int lowerIndex, const std::string& label)
{
    TUndoData& r = BeginRecord(*this, kUndoLayerCombine, label);
    r.value1 = upperIndex;
    r.value2 = lowerIndex;
    r.layer1 = std::move(upper);
    r.layer2 = std::move(lower);
    EndStep(r.layer1 && r.layer2);
}

// Stores no pixels: distance and extent are enough to shift the content back.
void CMangaUndo::PushLayerMove(int index, int dx, int dy, const NRECT& extent, const std::string& label)
{
    TUndoData& r = BeginRecord(*this, kUndoLayerMove, label);
    r.rect = extent;
    r.value1 = index;
    r.value2 = dx;
    r.value3 = dy;
    EndStep();
}

bool CMangaUndo::PushMoveSelected(const CMangaLayer& layer, int index, const CMangaSelect& selection, const NRECT& rect,
                                  const std::string& label)
{
    // A record outside the history collects the copies first. BeginRecord is reached only when all
    // are there, so a failure leaves the steps held untouched and EndStep has nothing to report.
    TUndoData copies;
    copies.mask = CopyMask(selection.mask);
    CopyLayerPixels(copies, layer, rect);
    if (!copies.mask || !HasPixelCopy(copies, layer)) return false;
    TUndoData& r = BeginRecord(*this, kUndoMoveSelected, label);
    r.rect = rect;
    r.value1 = index;
    r.selectState = static_cast<int8_t>(selection.state);
    r.mask = std::move(copies.mask);
    MovePixelCopy(copies, r);
    EndStep();
    return true;
}

bool CMangaUndo::PushCopySelected(const CMangaLayer& layer, int index, const NRECT& rect, const std::string& label)
{
    // As in PushMoveSelected, but without a mask, because this step does not change the selection.
    TUndoData copies;
    CopyLayerPixels(copies, layer, rect);
    if (!HasPixelCopy(copies, layer)) return false;
    TUndoData& r = BeginRecord(*this, kUndoCopySelected, label);
    r.rect = rect;
    r.value1 = index;
    MovePixelCopy(copies, r);
    EndStep();
    return true;
}

void CMangaUndo::PushLayerPair(const CMangaLayer& first, const CMangaLayer& second, int firstIndex, int secondIndex,
                               const std::string& label)
{
    // The step begins before the copies are made, so a failed copy is reported through EndStep and
    // not by a return value.
    TUndoData& r = BeginRecord(*this, kUndoLayerPair, label);
    r.value1 = firstIndex;
    r.value2 = secondIndex;
    r.layer1 = CopyLayer(first);
    r.layer2 = CopyLayer(second);
    EndStep(r.layer1 && r.layer2);
}

// The code is stored unchecked; FitsTransform tests its range before it is used. The list may be
// empty when there are no objects to put back.
void CMangaUndo::PushCanvasTransform(int code, std::vector<TObjectCopy> objects, const std::string& label)
{
    TUndoData& r = BeginRecord(*this, kUndoCanvasTransform, label);
    r.transformCode = static_cast<int8_t>(code);
    r.objects = std::move(objects);
    EndStep();
}

// Takes ownership of the earlier document. Null means that it could not be had, and the step is
// not kept.
void CMangaUndo::PushDocument(std::unique_ptr<CMangaEngine> before, const std::string& label)
{
    TUndoData& r = BeginRecord(*this, kUndoDocument, label);
    r.document = std::move(before);
    EndStep(r.document != nullptr);
}

void CMangaUndo::PushResolution(int before, int after, const std::string& label)
{
    TUndoData& r = BeginRecord(*this, kUndoResolution, label);
    r.value1 = before;
    r.value2 = after;
    EndStep();
}

// Writes into the present images without storage aside, so it can succeed where the apply
// functions run out of memory. The price is that a failure may leave part of the tiles written.
// kApplyNoMemory also answers for a record that does not fit or is of another kind.
uint32_t PutPixelsBackInPlace(const TUndoData& r, CMangaEngine& engine)
{
    if (r.kind == kUndoMoveSelected || r.kind == kUndoCopySelected) {
        // Only the pixels: the mask of a move is taken back before it moves.
        if (!FitsSelected(r, kDirectionUndo, engine)) return kApplyNoMemory;
        CMangaLayer* layer = LayerAt(engine, r.value1);
        bool restored = true;
        WithLayerImage(*layer, [&](auto& image) {
            using TTiled = std::remove_reference_t<decltype(image)>;
            // The stored copy begins at the rectangle's corner, so it is placed at that corner and
            // covers just the recorded area.
            restored = image.BlendTile(TileBlitDesc<TTiled>(kBlitCopy), r.rect.x, r.rect.y, *PixelCopy(r, image));
        });
        return restored ? NotifyPixelsPutBack(r, engine, layer) : kApplyNoMemory;
    }
    if (r.kind == kUndoSelection) {
        if (!FitsSelection(r, kDirectionUndo, engine)) return kApplyNoMemory;
        CMangaSelect* selection = engine.selections.Get(r.value1);
        // State, caches and outline are brought in line only once the mask has been unpacked in
        // full.
        return r.packer8->Unpack(selection->mask) ? NotifySelectionPutBack(r, engine, *selection) : kApplyNoMemory;
    }
    const bool pixels = r.kind == kUndoPixels32 || r.kind == kUndoPixels8 || r.kind == kUndoPixels1;
    // The kind is tested first, because FitsPixels uses it as an index that is valid only for the
    // three pixel kinds.
    if (!pixels || !FitsPixels(r, kDirectionUndo, engine)) return kApplyNoMemory;
    CMangaLayer* layer = LayerAt(engine, r.value1);
    const bool restored = r.kind == kUndoPixels32  ? r.packer32->Unpack(layer->image32)
                          : r.kind == kUndoPixels8 ? r.packer8->Unpack(layer->image8)
                                                   : r.packer1->Unpack(layer->image1);
    return restored ? NotifyPixelsPutBack(r, engine, layer) : kApplyNoMemory;
}

}  // namespace vorn
