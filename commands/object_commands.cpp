/*
 * Adds, copies, deletes, scales, converts and replaces the objects of a vector layer, and keeps
 * the undo history in step. Commands find their layer first, mostly through GetActiveVectorLayer,
 * and refuse before they touch anything. Work that can run out of memory is done on a separate
 * object or backed by a copy, so that a failure can be undone on the spot. A step is pushed before
 * the change from the live object or layer, or after it from a copy taken earlier; an add is
 * pushed once the object has its slot.
 */
#include "commands/object_commands.h"

#include <utility>
#include <vector>

#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"

namespace vorn {

namespace {

// Shared ending of the commands that change what the layer shows. AddObjectStep and
// ReviseTextObjects do not call it: they set the modified flag themselves and leave the redraw to
// whoever called them.
void RedrawLayer(CMangaEngine& document, CMangaLayer& layer)
{
    layer.UpdateVectorImage();
    layer.UpdateThumbnail();
    document.InvalidateAll();
    document.modified = true;
}

// Puts every selected object of `layer` back from its copy in `before`.
void PutSelectedBack(CMangaLayer& layer, CMangaLayer& before)
{
    // Indices must still match between the two layers, so no object may be added, removed or moved
    // after the copy was taken. The swap leaves the rejected content in `before`, which is no
    // backup afterwards.
    for (int32_t i = 0; i < layer.objects.count; ++i)
        if (layer.objects.IsSelected(i)) layer.objects.Get(i)->SwapContent(*before.objects.Get(i));
}

// The selected text objects of the layer revised; false, with all of them
// put back, when a render ran out of memory.
bool ReviseSelectedTexts(CMangaLayer& layer, CMangaLayer& before, const std::function<void(CMangaVector&)>& apply)
{
    for (int32_t i = 0; i < layer.objects.count; ++i) {
        CMangaVector& each = *layer.objects.Get(i);
        if (!layer.objects.IsSelected(i) || each.prop.kind != kVectorText) continue;
        apply(each);
        if (each.RenderText(each.balloon)) continue;
        // Every selected object is swapped, reached or not. With three texts selected and the
        // second failing, the first two lose their new settings and the third trades content with
        // an identical copy.
        PutSelectedBack(layer, before);
        return false;
    }
    return true;
}

}  // namespace

CMangaLayer* GetActiveVectorLayer(const CMangaEngine& document, int* index)
{
    CMangaLayer* layer = document.GetActiveLayer();
    if (!layer || layer->kind != kLayerVector) return nullptr;
    // Written only on success: on null the caller's variable keeps its old value, which is why
    // callers test the layer before they read the index.
    if (index) *index = document.layers.GetCurrentIndex();
    return layer;
}

CMangaVector* AddObjectStep(CMangaEngine& document, CMangaUndo& undo, const std::string& label,
                            std::unique_ptr<CMangaVector> made)
{
    int layerIndex;
    CMangaLayer* layer = GetActiveVectorLayer(document, &layerIndex);
    if (!layer || layer->objects.count >= kMaxVectorObjects) return nullptr;
    // Asked before the add, which changes the selection this position is worked out from.
    const int index = layer->GetInsertIndex();
    CMangaVector* object = document.AddVectorObject(layer, index);
    if (!object) return nullptr;
    if (made) {
        // The object made aside takes the new slot; the empty one goes.
        made->SetDocument(&document);
        layer->objects.items[index] = std::move(made);
        // The assignment destroyed the empty object that `object` pointed to, so the pointer has
        // to be fetched again.
        object = layer->objects.Get(index);
    }
    undo.PushVectorAdd(layerIndex, index, label);
    document.modified = true;
    return object;
}

TObjectResult DuplicateCurrentObject(CMangaEngine& document, CMangaUndo& undo)
{
    int layerIndex;
    CMangaLayer* layer = GetActiveVectorLayer(document, &layerIndex);
    if (!layer || layer->objects.count == 0) return kObjectNothing;
    if (layer->objects.count >= kMaxVectorObjects) return kObjectFull;
    // The copy goes right behind its source: with object 2 current it lands at 3, and the source
    // is read at index - 1 = 2 before the insertion.
    const int index = layer->objects.GetCurrentIndex() + 1;
    // The copy is made aside first: a picture or text without memory for
    // it adds nothing rather than a blank object.
    CMangaVector copy;
    if (!copy.Assign(*layer->objects.Get(index - 1), &document)) return kObjectNoMemory;
    CMangaVector* added = document.AddVectorObject(layer, index);
    if (!added) return kObjectFull;
    undo.PushVectorAdd(layerIndex, index, "Vector (Copy)");
    // The new slot takes the finished content, and its own blank content moves into the local
    // `copy`, to be freed on return.
    added->SwapContent(copy);
    added->prop.cutMark = false;  // the copy is not on the object clipboard
    RedrawLayer(document, *layer);
    return kObjectDone;
}

TObjectResult DeleteSelectedObjects(CMangaEngine& document, CMangaUndo& undo)
{
    int layerIndex;
    CMangaLayer* layer = GetActiveVectorLayer(document, &layerIndex);
    // The Delete key reaches here without the menu's test of the lock.
    if (!layer || layer->prop.locked || layer->objects.count == 0) return kObjectNothing;
    auto& objects = layer->objects;
    // With one object selected, the current object is taken to be that one, and the step needs
    // only it. Any other count saves the whole layer.
    if (objects.CountSelected() == 1) {
        const int index = objects.GetCurrentIndex();
        undo.PushVectorDelete(*objects.Get(index), layerIndex, index, "Vector (Delete)");
        RemoveListItem(objects, index);
    } else {
        undo.PushLayer(*layer, layerIndex, "Vector (Deletes)");
        layer->DeleteSelected();
    }
    layer->MarkChanged();
    RedrawLayer(document, *layer);
    return kObjectDone;
}

bool SelectAllObjects(CMangaEngine& document)
{
    CMangaLayer* layer = GetActiveVectorLayer(document);
    if (!layer) return false;
    for (int32_t i = 0; i < layer->objects.count; ++i) layer->objects.flags.SetAt(i, true);
    return true;
}

bool InvertObjectSelection(CMangaEngine& document)
{
    CMangaLayer* layer = GetActiveVectorLayer(document);
    if (!layer) return false;
    auto& objects = layer->objects;
    for (int32_t i = 0; i < objects.count; ++i) objects.flags.SetAt(i, !objects.IsSelected(i));
    // Inverting a full selection clears every flag; this gives the current object its selection
    // back.
    objects.ValidateSelection();
    return true;
}

TObjectResult ScaleSelectedObjects(CMangaEngine& document, CMangaUndo& undo, double sx, double sy, bool keepPosition)
{
    int layerIndex;
    CMangaLayer* layer = GetActiveVectorLayer(document, &layerIndex);
    if (!layer) return kObjectNothing;
    // Text is rendered anew at its new size: without memory for it the
    // objects are put back from a copy and nothing is recorded.
    std::unique_ptr<CMangaLayer> before = CopyLayer(*layer, &document);
    if (!before) return kObjectNoMemory;
    if (!layer->ScaleObjects(sx, sy, true, keepPosition)) {
        // A failed scaling can leave some objects already changed, so all the selected ones are
        // put back, not just the one that failed.
        PutSelectedBack(*layer, *before);
        return kObjectNoMemory;
    }
    // Pushed after the scaling, yet it holds the old state, because the copy was taken before it.
    undo.PushLayer(std::move(before), layerIndex, "Transform Vector");
    RedrawLayer(document, *layer);
    return kObjectDone;
}

TObjectResult ReviseTextObjects(CMangaEngine& document, CMangaUndo& undo, int layerIndex, int objectIndex, bool several,
                                const std::string& label, const std::function<void(CMangaVector&)>& apply)
{
    CMangaLayer* layer = document.GetLayer(layerIndex);
    CMangaVector* object = layer && layer->kind == kLayerVector ? layer->objects.Get(objectIndex) : nullptr;
    if (!object) return kObjectNothing;
    // With `several`, `objectIndex` has served only as a check that the object exists: the
    // selection flags decide which texts are revised, and the named one is left alone unless it is
    // selected too.
    if (several) {
        std::unique_ptr<CMangaLayer> before = CopyLayer(*layer, &document);
        if (!before || !ReviseSelectedTexts(*layer, *before, apply)) return kObjectNoMemory;
        undo.PushLayer(std::move(before), layerIndex, label);
    } else {
        auto before = std::make_unique<CMangaVector>();
        if (!before->Assign(*object, &document)) return kObjectNoMemory;
        apply(*object);
        if (!object->RenderText(object->balloon)) {
            object->SwapContent(*before);
            return kObjectNoMemory;
        }
        undo.PushVectorChange(std::move(before), layerIndex, objectIndex, label);
    }
    document.modified = true;
    return kObjectDone;
}

TObjectResult AddImageObject(CMangaEngine& document, CMangaUndo& undo, const CImage32& picture, const std::string& name)
{
    // Depth 32 makes AddScannedObject read only `picture`; the two empty images just fill the
    // parameters.
    return AddScannedObject(document, undo, picture, CImage8(), CImage1(), 32, document.dpi, name);
}

TObjectResult AddScannedObject(CMangaEngine& document, CMangaUndo& undo, const CImage32& image32, const CImage8& image8,
                               const CImage1& image1, int depth, int dpi, const std::string& name)
{
    CMangaLayer* layer = GetActiveVectorLayer(document);
    if (!layer) return kObjectNothing;
    // AddObjectStep tests this too; testing first spares the picture copy on a full layer and
    // tells kObjectFull from kObjectNoMemory.
    if (layer->objects.count >= kMaxVectorObjects) return kObjectFull;
    // The object is made whole aside, so that a picture without memory for
    // its copy leaves the layer and the history as they were.
    auto made = std::make_unique<CMangaVector>();
    made->SetDocument(&document);  // its picture's size on the page
    bool pictured = false;
    switch (depth) {
    case 1: pictured = made->SetImage1(image1, kVectorImage); break;
    case 8: pictured = made->SetImage8(image8, kVectorImage); break;
    default: pictured = made->SetImage32(image32, kVectorImage); break;
    }
    if (!pictured) return kObjectNoMemory;
    made->SetName(name);
    made->prop.dpi = dpi;
    if (!AddObjectStep(document, undo, "Vector (Add)", std::move(made))) return kObjectFull;
    RedrawLayer(document, *layer);
    return kObjectDone;
}

// `text` must hold an object, as it is rendered and placed before AddObjectStep, which alone
// accepts an empty pointer.
TObjectResult AddTextObject(CMangaEngine& document, CMangaUndo& undo, std::unique_ptr<CMangaVector> text, int32_t x,
                            int32_t y)
{
    CMangaLayer* layer = GetActiveVectorLayer(document);
    if (!layer) return kObjectNothing;
    if (layer->objects.count >= kMaxVectorObjects) return kObjectFull;
    text->SetDocument(&document);  // the resolution it renders at
    if (!text->RenderText(text->balloon)) return kObjectNoMemory;
    text->SetPosition(x, y);
    if (!AddObjectStep(document, undo, "Vector (Add Text)", std::move(text))) return kObjectFull;
    RedrawLayer(document, *layer);
    return kObjectDone;
}

// The pairs run both ways, so converting twice returns to the first kind: a stroke gives a line
// and a line gives a stroke. Kinds outside the two pairs give kVectorNone.
TVectorKind ConversionTarget(int8_t kind)
{
    switch (kind) {
    case kVectorStroke: return kVectorLine;
    case kVectorLine: return kVectorStroke;
    case kVectorFrame: return kVectorPolygon;
    case kVectorPolygon: return kVectorFrame;
    default: return kVectorNone;
    }
}

TObjectResult ConvertCurrentObject(CMangaEngine& document, CMangaUndo& undo, TVectorKind to, double frameWidth)
{
    int layerIndex;
    CMangaLayer* layer = GetActiveVectorLayer(document, &layerIndex);
    if (!layer || layer->objects.CountSelected() != 1) return kObjectNothing;
    const int index = layer->objects.GetCurrentIndex();
    CMangaVector& object = *layer->objects.Get(index);
    if (ConversionTarget(object.prop.kind) != to) return kObjectNothing;
    // A frame below zero wide draws nothing: the polygon would vanish.
    if (to == kVectorFrame && frameWidth < 0) return kObjectNothing;
    undo.PushVectorChange(object, layerIndex, index, "Vector Convert");
    switch (to) {
    case kVectorLine: {
        TPointList points;
        points.reserve(object.strokePoints.size());
        // Only the positions are carried over. The pressures are dropped here, so converting the
        // line back gives 1.0 at each point, not the old stroke; only the undo step still has
        // them.
        for (const CStrokePoint& p : object.strokePoints) points.emplace_back(p.x, p.y);
        object.SetLine(points, false, 1.0, object.prop.lineWidth);
        break;
    }
    case kVectorStroke: {
        std::vector<CStrokePoint> points;
        points.reserve(object.vertices.size());
        for (const CVector2<double>& v : object.vertices) points.push_back({v.x, v.y, 1.0});
        object.SetStroke(points, object.prop.lineWidth, object.prop.minRatio, true);
        break;
    }
    case kVectorPolygon: object.SetPolygon(TPointList(object.vertices), false, 1.0); break;
    default: object.SetFrame(TPointList(object.vertices), frameWidth); break;
    }
    object.UpdateThumbnail();
    RedrawLayer(document, *layer);
    return kObjectDone;
}

TObjectResult ReplaceVectorLayerObjects(CMangaEngine& document, CMangaUndo& undo, CMangaLayer& read)
{
    CMangaLayer* layer = GetActiveVectorLayer(document);
    if (!layer) return kObjectNothing;
    layer->objects.Swap(read.objects);
    // The counter goes with the objects it named: the next object drawn is
    // not given a number one of the read ones already carries.
    std::swap(layer->vectorCount, read.vectorCount);
    for (int32_t i = 0; i < layer->objects.count; ++i) {
        CMangaVector* object = layer->objects.Get(i);
        object->SetDocument(&document);
        object->RedrawThumbnail();
    }
    // Steps name objects by layer and position, and after the swap those positions hold other
    // objects, so the old steps cannot be replayed.
    undo.Clear(true);
    layer->MarkChanged();
    RedrawLayer(document, *layer);
    return kObjectDone;
}

}  // namespace vorn
