#include "commands/copy_paste.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "commands/clipboard_exchange.h"
#include "commands/command_frame.h"
#include "commands/edit_change.h"
#include "commands/layer_pixels.h"
#include "commands/whole_edit.h"
#include "document/composite_options.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"
#include "foundation/clip.h"
#include "foundation/dib.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "foundation/pixel.h"
#include "foundation/tile_shortage.h"
#include "foundation/ui_text_id.h"
#include "platform/parallel_jobs.h"
#include "platform/system_hooks.h"

namespace vorn {

namespace {

constexpr uint32_t kOpaqueAlpha = 0xFF000000u;

// The hourglass for the life of a command.
class CWaitCursorScope {
public:
    explicit CWaitCursorScope(CEditContext& context) : context_(context) { context_.BeginWaitCursor(); }
    ~CWaitCursorScope() { context_.EndWaitCursor(); }
    CWaitCursorScope(const CWaitCursorScope&) = delete;
    CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;

private:
    CEditContext& context_;
};

// Tells the user why a copy did not reach the clipboard; true when it did.
bool ReportPut(CEditContext& context, TClipPutResult result)
{
    if (result == kClipPutDone) return true;
    const uint8_t text = result == kClipPutTooLarge ? kTextClipboardTooLarge : kTextClipboardFailed;
    context.ShowMessageBox(context.GetUIText(text), kMbIconWarning, kMbOk);
    return false;
}

// The selected part of a layer image in a temporary image of the bounds'
// size: the layer copied in at its place, then kept only through the mask.
template <class TTiled>
bool CutOut(const TTiled& layer, int32_t ofsx, int32_t ofsy, const CImageTile8& mask, const NRECT& bounds,
            TTiled& out)
{
    if (!out.Resize(bounds.width, bounds.height)) return false;
    typename TTiled::TDesc copy;
    out.BlendTile(copy, ofsx - bounds.x, ofsy - bounds.y, layer);
    KeepThroughMask(out, -bounds.x, -bounds.y, mask);
    return true;
}

// Puts the selected part of a layer image (or all of it without a
// selection) on the clipboard; the copy's corner goes to `corner`.
template <class TTiled>
TClipPutResult PutSelected(const TTiled& image, const CMangaLayer& layer, const CMangaSelect* selection,
                           NRECT& corner)
{
    if (!IsSelectionActive(selection)) {
        corner = NRECT();
        return PutImageOnClipboard(image);
    }
    corner = selection->mask.GetOpaqueBounds8();
    TTiled part;
    if (!CutOut(image, layer.prop.ofsx, layer.prop.ofsy, selection->mask, corner, part)) return kClipPutTooLarge;
    return PutImageOnClipboard(part);
}

// The copy of a raster layer by its depth; kClipPutDone also for a vector
// layer, which copies nothing.
TClipPutResult PutLayerSelection(const CMangaLayer& layer, const CMangaSelect* selection, NRECT& corner)
{
    switch (layer.kind) {
    case kLayer32: return PutSelected(layer.image32, layer, selection, corner);
    case kLayer8: return PutSelected(layer.image8, layer, selection, corner);
    case kLayer1: return PutSelected(layer.image1, layer, selection, corner);
    default: corner = NRECT(); return kClipPutDone;
    }
}

// Cut of one raster depth: the copy first, and only once the clipboard
// holds it the undo step and the erase.
template <class TTiled>
bool CutLayer(CEditContext& context, CMangaUndo& undo, const TEditTarget& target, TTiled& image)
{
    CMangaLayer& layer = *target.layer;
    NRECT bounds;
    if (!ReportPut(context, PutSelected(image, layer, target.selection, bounds))) return false;
    const NRECT changed(bounds.x - layer.prop.ofsx, bounds.y - layer.prop.ofsy, bounds.width, bounds.height);
    PushLayerPixels(undo, image, changed, target.layerIndex, "Cut");
    EraseThroughMask(image, -layer.prop.ofsx, -layer.prop.ofsy, target.selection->mask);
    layer.MarkChanged();
    NotifyLayerRectChanged(target.document, &layer, changed.x, changed.y, changed.width, changed.height);
    return true;
}

// The paste of a raster image of width x height: a new layer of the kind
// above the active one with its undo step, grown to hold the image at the
// paste position but never past the largest canvas side, and the image put
// in by `put(layer image, x, y)`. Nothing but a message when the layer list
// is full or memory for the layer or any of its tiles runs out.
template <class TTiled, class TPut>
void PasteAsLayer(CEditContext& context, uint8_t kind, int32_t width, int32_t height, TTiled CMangaLayer::*tiled,
                  const std::string& label, TPut put)
{
    CMangaEngine& document = *context.GetDocument();
    int32_t index = 0;
    CMangaLayer* layer = nullptr;
    switch (kind) {
    case kLayer32: layer = document.AddLayer32(&index); break;
    case kLayer8: layer = document.AddLayer8(&index); break;
    default: layer = document.AddLayer1(&index); break;
    }
    if (!layer) {
        ReportLayerNotAdded(context, document);
        return;
    }
    int32_t x = 0, y = 0;
    context.GetPastePosition(&document, x, y);
    TTiled& target = layer->*tiled;
    const int64_t wantW = std::max<int64_t>(target.width, int64_t(width) + x);
    const int64_t wantH = std::max<int64_t>(target.height, int64_t(height) + y);
    const int32_t w = static_cast<int32_t>(std::min<int64_t>(wantW, kMaxCanvasSide));
    const int32_t h = static_cast<int32_t>(std::min<int64_t>(wantH, kMaxCanvasSide));
    auto refuse = [&] {
        RemoveListItem(document.layers, index);
        document.SetActiveLayer(index - 1);
        ReportNoMemory(context);
    };
    if ((w != target.width || h != target.height) && !target.Resize(w, h)) {
        refuse();
        return;
    }
    static_cast<void>(document.PrepareActiveLayer());  // else taken by the next stroke
    // A layer that holds only part of the image goes again unrecorded.
    if (!RunWhole([&] { put(target, x, y); })) {
        refuse();
        return;
    }
    context.GetUndo()->PushLayerAdd(index, label);
    NotifyLayerChanged(&document, layer);
}

// PasteAsLayer of a plain image, copied in.
template <class TPlain, class TTiled>
void PasteImageAsLayer(CEditContext& context, uint8_t kind, const TPlain& image, TTiled CMangaLayer::*tiled,
                       const std::string& label)
{
    PasteAsLayer(context, kind, image.width, image.height, tiled, label, [&](TTiled& target, int32_t x, int32_t y) {
        typename TTiled::TDesc copy;
        target.BlendImage(copy, x, y, image);
    });
}

// The rows of a 16-, 24- or 32-bit packed bitmap copied into a 32-bit
// tiled image with their top-left corner at (x, y), as a plain image of the
// bitmap would be; `opaque` sets every alpha to 255. The tiles under the
// bitmap are shared out among the workers. A present tile takes the rows
// under the bitmap; a tile made for them is written once, the bitmap's rows
// and zeros beside them, and let go again when it holds nothing. False when
// a tile cannot be allocated.
bool StoreDibRows(CImageTile32& target, const CDIB& dib, int32_t x, int32_t y, bool opaque)
{
    constexpr int32_t kSide = CImageTile32::kSide, kShift = CImageTile32::kShift;
    TBlitRect r{0, 0, dib.width, dib.height, x, y};
    if (!ClipBlitRects(TClipSize{dib.width, dib.height}, TClipSize{target.width, target.height}, r)) return true;
    const int32_t c0 = r.dx >> kShift, r0 = r.dy >> kShift;
    const int32_t columns = ((r.dx + r.width - 1) >> kShift) - c0 + 1;
    const int32_t rows = ((r.dy + r.height - 1) >> kShift) - r0 + 1;
    std::atomic<bool> stored{true};
    ParallelFor(columns * rows, [&](int32_t job) {
        const int32_t column = c0 + job % columns, row = r0 + job / columns;
        const int32_t tx = column << kShift, ty = row << kShift;
        // The part of the tile under the bitmap, in tile pixels.
        const int32_t left = std::max(r.dx, tx) - tx, right = std::min(r.dx + r.width, tx + kSide) - tx;
        const int32_t top = std::max(r.dy, ty) - ty, bottom = std::min(r.dy + r.height, ty + kSide) - ty;
        auto readRow = [&](int32_t j, TBpp32* out) {
            dib.ReadRow32(r.sy + ty + j - r.dy, r.sx + tx + left - r.dx, right - left, out + left);
            if (opaque)
                for (int32_t i = left; i < right; ++i) out[i] |= kOpaqueAlpha;
        };
        auto rowOf = [](CImage32* tile, int32_t j) {
            return reinterpret_cast<TBpp32*>(CImageTile32::TileRow(tile, j));
        };
        if (CImage32* tile = target.PeekTile(column, row)) {
            for (int32_t j = top; j < bottom; ++j) readRow(j, rowOf(tile, j));
            return;
        }
        bool any = false;
        CImage32* made = target.FillTile(column, row, [&](uint8_t* bytes) {
            auto* pixels = reinterpret_cast<TBpp32*>(bytes);
            for (int32_t j = 0; j < kSide; ++j) {
                TBpp32* out = pixels + j * kSide;
                if (j < top || j >= bottom) {
                    std::fill_n(out, kSide, 0u);
                    continue;
                }
                std::fill_n(out, left, 0u);
                std::fill_n(out + right, kSide - right, 0u);
                readRow(j, out);
                for (int32_t i = left; i < right; ++i) any |= out[i] != 0;
            }
        });
        if (!made) {
            stored = false;
        } else if (!any) {
            target.FreeTile(column, row);
        }
    });
    return stored;
}

// The clipboard's 16-, 24- or 32-bit bitmap pasted as a new 32-bit layer
// straight from its rows, without a plain image between: beside the layer
// only the block lives (the clipboard's own, unless another program's was
// copied), and it is let go before the layer builds its reduced levels.
void PasteDibAsLayer32(CEditContext& context, TSharedClipBytes& block, bool opaque, const std::string& label)
{
    CWaitCursorScope wait(context);
    const CDIB dib(block->data(), block->size());
    PasteAsLayer(context, kLayer32, dib.width, dib.height, &CMangaLayer::image32, label,
                 [&](CImageTile32& target, int32_t x, int32_t y) {
                     StoreDibRows(target, dib, x, y, opaque);
                     block.reset();
                 });
}

bool CanPaste(CEditContext& context, TEditTarget& target)
{
    return !IsEngineBusy() && LookUpEditTarget(context, target) && target.layer && context.GetUndo();
}

}  // namespace

bool EditCopy(CEditContext& context)
{
    TEditTarget target;
    if (IsEngineBusy() || !LookUpEditTarget(context, target) || !target.layer) return true;
    CWaitCursorScope wait(context);
    context.SetCopyDpi(target.document->dpi);
    NRECT corner;
    const bool put = ReportPut(context, PutLayerSelection(*target.layer, target.selection, corner));
    if (target.layer->kind != kLayerVector) context.SetCopyPosition(corner.x, corner.y);
    context.SetCopySource(target.document);
    return put;
}

bool EditCopyCombined(CEditContext& context)
{
    TEditTarget target;
    if (IsEngineBusy() || !LookUpEditTarget(context, target)) return true;
    CWaitCursorScope wait(context);
    CMangaEngine& document = *target.document;
    context.SetCopyDpi(document.dpi);
    bool put = true;
    if (IsSelectionActive(target.selection)) {
        const NRECT bounds = target.selection->mask.GetOpaqueBounds8();
        // A render or cut-out short of tiles would be a picture with holes
        // or none, put on the clipboard as if it were the copy.
        const uint64_t shortages = TileShortageCount();
        CImageTile32 composite;
        put = composite.Resize(document.width, document.height);
        if (put) {
            TCompositeOptions options;
            options.background = 0;
            CImageTile32 part;
            put = document.RenderToTileImage(composite, options, bounds.y, bounds.height, TProgressProc()) &&
                  CutOut(composite, 0, 0, target.selection->mask, bounds, part) &&
                  TileShortageCount() == shortages && ReportPut(context, PutImageOnClipboard(part));
        }
        if (!put) context.ShowMessageBox(context.GetUIText(kTextClipboardTooLarge), kMbIconWarning, kMbOk);
    }
    context.SetCopySource(&document);
    return put;
}

uint32_t EditCut(CEditContext& context)
{
    TEditTarget target;
    CMangaUndo* undo = context.GetUndo();
    if (IsEngineBusy() || !LookUpEditTarget(context, target) || !target.layer || !undo) return 0;
    if (!IsLayerEditable(*target.layer)) return 0;
    CWaitCursorScope wait(context);
    uint32_t change = kChangeNone;
    if (IsSelectionActive(target.selection) && target.layer->kind != kLayerVector) {
        CMangaLayer& layer = *target.layer;
        bool cut = false;
        switch (layer.kind) {
        case kLayer32: cut = CutLayer(context, *undo, target, layer.image32); break;
        case kLayer8: cut = CutLayer(context, *undo, target, layer.image8); break;
        default: cut = CutLayer(context, *undo, target, layer.image1); break;
        }
        if (cut) {
            // What went to the clipboard keeps this document's resolution,
            // as a copy does, for a new image made from it.
            context.SetCopyDpi(target.document->dpi);
            const NRECT bounds = target.selection->mask.GetOpaqueBounds8();
            context.SetCopyPosition(bounds.x, bounds.y);
            change = kChangeLayerContent;
        }
    }
    context.SetCopySource(target.document);
    return change;
}

uint32_t EditPaste(CEditContext& context)
{
    TEditTarget target;
    if (!CanPaste(context, target)) return 0;
    TSharedClipBytes block;
    switch (GetClipboardDib(block)) {
    case TClipRead::kDone: break;
    case TClipRead::kNoMemory: ReportNoMemory(context); return 0;
    case TClipRead::kRefused:
        context.ShowMessageBox(context.GetUIText(kTextUnsupportedColours), kMbIconWarning, kMbOk);
        return 0;
    }
    // Transparency is kept for our own image, or when the user says so.
    auto keepAlpha = [&context] {
        return ClipboardHasOwnImage() ||
               context.ShowMessageBox(context.GetUIText(kTextKeepTransparency), kMbIconInformation, kMbYesNo) ==
                   kAnswerYes;
    };
    // A deep bitmap becomes a layer straight from its rows: a full page
    // would otherwise stand three times in memory at once.
    if (CDIB(block->data(), block->size()).bitCount > 8 && target.layer->kind != kLayerVector) {
        PasteDibAsLayer32(context, block, !keepAlpha(), "Paste (32bpp)");
        return kChangeLayerStack;
    }
    CImage32 i32;
    CImage8 i8;
    CImage1 i1;
    int depth = 0;
    // The bitmap passed its checks above: only memory can fail it here.
    if (!DibToImage(*block, &i32, &i8, &i1, depth)) {
        ReportNoMemory(context);
        return 0;
    }
    block.reset();
    switch (depth) {
    case 32:
        if (!keepAlpha()) i32.ApplyPixelOp(kPixelOpOr, kOpaqueAlpha);
        PasteImage32(context, i32, "Paste (32bpp)");
        break;
    case 8: PasteImage8(context, i8, "Paste (8bpp)"); break;
    default: PasteImage1(context, i1, "Paste (1bpp)"); break;
    }
    return depth == 32 && target.layer->kind == kLayerVector ? kChangeObjects : kChangeLayerStack;
}

void PasteImage32(CEditContext& context, const CImage32& image, const std::string& label)
{
    TEditTarget target;
    if (!CanPaste(context, target)) return;
    CWaitCursorScope wait(context);
    CMangaLayer* layer = target.layer;
    if (layer->kind != kLayerVector) {
        PasteImageAsLayer(context, kLayer32, image, &CMangaLayer::image32, label);
        return;
    }
    const int index = layer->GetInsertIndex();
    CMangaVector* object = target.document->AddVectorObject(layer, index);
    if (!object) return;
    context.GetUndo()->PushVectorAdd(target.layerIndex, index, label);
    int32_t x = 0, y = 0;
    context.GetPastePosition(target.document, x, y);
    object->SetImage32(image, kVectorImage);
    object->SetName(context.GetUIText(kTextPaste));
    object->SetPosition(x, y);
    object->prop.dpi = target.document->dpi;
    object->UpdateThumbnail();
    // The layer's picture, thumbnail and the composite show the new object.
    NotifyVectorLayerChanged(target.document, layer, object);
}

void PasteImage8(CEditContext& context, const CImage8& image, const std::string& label)
{
    TEditTarget target;
    if (!CanPaste(context, target)) return;
    CWaitCursorScope wait(context);
    PasteImageAsLayer(context, kLayer8, image, &CMangaLayer::image8, label);
}

void PasteImage1(CEditContext& context, const CImage1& image, const std::string& label)
{
    TEditTarget target;
    if (!CanPaste(context, target)) return;
    CWaitCursorScope wait(context);
    PasteImageAsLayer(context, kLayer1, image, &CMangaLayer::image1, label);
}

}  // namespace vorn
