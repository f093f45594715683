#include "commands/layer_stack.h"

#include <cmath>
#include <memory>
#include <utility>

#include "commands/whole_edit.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"
#include "foundation/numeric.h"

namespace vorn {

namespace {

constexpr const char* kAddLabel[] = {"Layer Add (1bpp)", "Layer Add (8bpp)", "Layer Add (32bpp)",
                                     "Layer Add (Vector)"};
constexpr const char* kConvertLabel[] = {"Layer (to 1bpp)", "Layer (to 8bpp)", "Layer (to 32bpp)"};

// Why an insertion above the active layer failed.
TLayerResult InsertFailure(const CMangaEngine& document)
{
    return document.layers.count >= kMaxLayers ? TLayerResult::kFull : TLayerResult::kNoMemory;
}

CMangaLayer* AddLayerOfKind(CMangaEngine& document, uint8_t kind, int32_t* index)
{
    switch (kind) {
    case kLayer1: return document.AddLayer1(index);
    case kLayer8: return document.AddLayer8(index);
    case kLayer32: return document.AddLayer32(index);
    default: return document.AddLayerVector(index);
    }
}

// Runs a change of the active layer all or nothing: the copy for the step
// is had first and recorded only after the change succeeded; a change that
// fails part way gives the copy its place back.
template <class TChange>
TLayerResult ChangeActiveLayer(CMangaEngine& document, CMangaUndo& undo, const char* label, TChange change)
{
    const int index = document.layers.GetCurrentIndex();
    CMangaLayer* layer = document.GetActiveLayer();
    if (!layer) return TLayerResult::kUnchanged;
    std::unique_ptr<CMangaLayer> before = CopyLayer(*layer);
    if (!before) return TLayerResult::kNoMemory;
    if (!change(*layer)) {
        std::swap(document.layers.items[index], before);
        static_cast<void>(document.SnapshotActiveLayer());  // else taken by the next stroke
        document.InvalidateAll();
        return TLayerResult::kNoMemory;
    }
    undo.PushLayer(std::move(before), index, label);
    document.modified = true;
    layer->MarkChanged();  // the watch timer recounts its histograms
    return TLayerResult::kDone;
}

}  // namespace

TLayerResult AddLayer(CMangaEngine& document, CMangaUndo& undo, uint8_t kind)
{
    int32_t index = 0;
    if (!AddLayerOfKind(document, kind, &index)) return InsertFailure(document);
    undo.PushLayerAdd(index, kAddLabel[kind & 3]);
    document.modified = true;
    return TLayerResult::kDone;
}

TLayerResult CopyActiveLayer(CMangaEngine& document, CMangaUndo& undo)
{
    if (!document.GetActiveLayer()) return TLayerResult::kUnchanged;
    int32_t index = 0;
    if (!document.DuplicateLayer(&index)) return InsertFailure(document);
    undo.PushLayerAdd(index, "Layer (Copy)");
    document.modified = true;
    return TLayerResult::kDone;
}

TLayerResult RasterizeActiveLayer(CMangaEngine& document, CMangaUndo& undo)
{
    CMangaLayer* vector = document.GetActiveLayer();
    if (!vector || vector->kind != kLayerVector) return TLayerResult::kUnchanged;
    if (document.layers.count >= kMaxLayers) return TLayerResult::kFull;
    CImageTile32 rendering;
    if (!rendering.Resize(document.width, document.height)) return TLayerResult::kNoMemory;
    if (!RunWhole([&] { vector->Rasterize(rendering, TProgressProc()); })) return TLayerResult::kNoMemory;
    int32_t index = 0;
    CMangaLayer* layer = document.AddLayer32(&index);
    if (!layer) return InsertFailure(document);
    undo.PushLayerAdd(index, "Layer (Rasterize)");
    layer->image32.Swap(rendering);
    static_cast<void>(document.SnapshotActiveLayer());  // else taken by the next stroke
    NotifyLayerChanged(&document, layer);
    return TLayerResult::kDone;
}

TLayerResult DeleteActiveLayer(CMangaEngine& document, CMangaUndo& undo)
{
    const int index = document.layers.GetCurrentIndex();
    CMangaLayer* layer = document.GetActiveLayer();
    if (!layer || document.layers.count < 2) return TLayerResult::kUnchanged;
    std::unique_ptr<CMangaLayer> copy = CopyLayer(*layer);
    if (!copy) return TLayerResult::kNoMemory;
    undo.PushLayerDelete(std::move(copy), index, "Layer (Delete)");
    RemoveListItem(document.layers, index);
    // The layer that was above takes the index; the top layer's place goes
    // to the new top layer.
    document.SetActiveLayer(std::min(index, document.layers.count - 1));
    document.modified = true;
    document.InvalidateAll();
    return TLayerResult::kDone;
}

TLayerResult MergeActiveLayerDown(CMangaEngine& document, CMangaUndo& undo)
{
    if (!document.CanCombineDown()) return TLayerResult::kUnchanged;
    const int index = document.layers.GetCurrentIndex();
    std::unique_ptr<CMangaLayer> upper = CopyLayer(*document.GetLayer(index));
    std::unique_ptr<CMangaLayer> lower = upper ? CopyLayer(*document.GetLayer(index - 1)) : nullptr;
    if (!lower) return TLayerResult::kNoMemory;
    // The copies are from before the change; the step is recorded once the
    // layers are combined, which happens whole or not at all.
    if (!document.CombineDown()) return TLayerResult::kNoMemory;
    document.GetActiveLayer()->MarkChanged();  // the merged layer, for its histograms
    undo.PushLayerCombine(std::move(upper), index, std::move(lower), index - 1, "Layer (Combine)");
    return TLayerResult::kDone;
}

TLayerResult ConvertActiveLayer(CMangaEngine& document, CMangaUndo& undo, uint8_t toKind,
                                const TProgressProc& progress)
{
    const CMangaLayer* layer = document.GetActiveLayer();
    if (!layer || layer->kind == kLayerVector || toKind > kLayer32 || layer->kind == toKind)
        return TLayerResult::kUnchanged;
    return ChangeActiveLayer(document, undo, kConvertLabel[toKind], [&](CMangaLayer&) {
        switch (toKind) {
        case kLayer1: return document.ConvertTo1(progress);
        case kLayer8: return document.ConvertTo8(progress);
        default: return document.ConvertTo32(progress);
        }
    });
}

TLayerResult MakeActiveLayerOpaque(CMangaEngine& document, CMangaUndo& undo, const TProgressProc& progress)
{
    const CMangaLayer* layer = document.GetActiveLayer();
    if (!layer || layer->kind != kLayer32) return TLayerResult::kUnchanged;
    return ChangeActiveLayer(document, undo, "Layer (Opaque)",
                             [&](CMangaLayer&) { return document.MakeOpaque(progress); });
}

TLayerResult ActiveLayerToLine(CMangaEngine& document, CMangaUndo& undo, TBpp32 colour,
                               const TProgressProc& progress)
{
    const CMangaLayer* layer = document.GetActiveLayer();
    if (!layer || layer->kind != kLayer32) return TLayerResult::kUnchanged;
    return ChangeActiveLayer(document, undo, "Layer (Line)",
                             [&](CMangaLayer&) { return document.ToLineArt(colour, progress); });
}

int32_t LayerResizeSide(double value)
{
    const double rounded = RoundHalfAway(value);
    if (!(rounded >= kMinCanvasSide)) return kMinCanvasSide;  // also a value that is no number
    return rounded > kMaxCanvasSide ? kMaxCanvasSide : static_cast<int32_t>(rounded);
}

bool LayerResizeEnlarges(const CMangaEngine& document, int32_t w, int32_t h)
{
    return int64_t{w} * h > int64_t{document.width} * document.height;
}

TLayerResult ResizeActiveLayer(CMangaEngine& document, CMangaUndo& undo, int32_t w, int32_t h,
                               const TProgressProc& progress)
{
    CMangaLayer* layer = document.GetActiveLayer();
    if (!layer) return TLayerResult::kUnchanged;
    const int ow = layer->GetWidth(), oh = layer->GetHeight();
    if ((w == ow && h == oh) || ow < 1 || oh < 1) return TLayerResult::kUnchanged;
    // The image keeps at least its size, the stretched picture at its
    // top-left, so that the canvas stays paintable on the whole layer.
    const TLayerResult result = ChangeActiveLayer(document, undo, "Layer (Resize)", [&](CMangaLayer& changed) {
        if (!changed.Scale(static_cast<double>(w) / ow, static_cast<double>(h) / oh, false, progress)) return false;
        // Where the document reader would put the scaled image, so that its
        // halftone dots stay put when the document is opened again.
        changed.RefitDrawnLayerToTileGrid();
        return true;
    });
    if (result == TLayerResult::kDone) NotifyLayerChanged(&document, layer);
    return result;
}

}  // namespace vorn
