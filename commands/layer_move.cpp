#include "commands/layer_move.h"

#include <cmath>

#include "commands/command_frame.h"
#include "commands/edit_change.h"
#include "commands/whole_edit.h"
#include "document/layer_image.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/object_copies.h"
#include "document/undo_history.h"
#include "foundation/debug_assert.h"
#include "vector/manga_vector.h"
#include "vector/object_coordinates.h"

namespace vorn {

namespace {

bool IsBoxKind(int8_t kind)
{
    return kind == kVectorRect || kind == kVectorEllipse || kind == kVectorImage || kind == kVectorText;
}

bool IsVertexKind(int8_t kind) { return kind == kVectorPolygon || kind == kVectorFrame || kind == kVectorLine; }

}  // namespace

int32_t RoundOffset(double d) { return static_cast<int32_t>(std::floor(BoundCoordinate(d) + 0.5)); }

void SnapObjectToGrid(CMangaVector& object, const TSnapPoint& snap)
{
    if (!snap) return;
    if (IsBoxKind(object.prop.kind)) {
        double x = object.box.x, y = object.box.y;
        snap(x, y);
        object.box.x = static_cast<int32_t>(x);
        object.box.y = static_cast<int32_t>(y);
    } else if (IsVertexKind(object.prop.kind)) {
        for (CVector2<double>& p : object.vertices) snap(p.x, p.y);
    }
}

uint32_t EditMoveLayer(CEditContext& context, const TSnapPoint& snap)
{
    TEditTarget target;
    CMangaUndo* undo = context.GetUndo();
    if (IsEngineBusy() || !LookUpEditTarget(context, target) || !target.layer || !undo) return 0;
    CMangaLayer& layer = *target.layer;
    if (!IsLayerEditable(layer)) {
        // A move a hidden or locked layer refuses is dropped, not kept
        // pending: the view would show it and the next drag carry it along.
        layer.SetMoveOffset(0, 0);
        return 0;
    }
    const int32_t dx = RoundOffset(layer.prop.moveX), dy = RoundOffset(layer.prop.moveY);
    if (layer.kind == kLayerVector) {
        // Dropped on a layer with no objects too: the first object drawn
        // there would show moved by it, and the next drag carry it along.
        layer.SetMoveOffset(0, 0);
        if (layer.objects.GetCurrentIndex() < 0) return kChangeObjects;
        if ((dx == 0 && dy == 0) || !layer.IsMovable()) return 0;
        if (layer.objects.CountSelected() > 0) {
            // Without memory for the step's copies the objects stay.
            std::vector<TObjectCopy> before;
            if (!CopySelectedObjects(layer, target.layerIndex, before)) {
                ReportNoMemory(context);
                return 0;
            }
            bool moved = false;
            for (const TObjectCopy& copy : before) {
                CMangaVector* object = layer.objects.Get(copy.index);
                object->Move(dx, dy);
                SnapObjectToGrid(*object, snap);
                moved = moved || !object->LiesAs(*copy.object);
            }
            if (moved) {
                for (const TObjectCopy& copy : before) layer.objects.Get(copy.index)->UpdateThumbnail();
                undo->PushVectorMove(layer, target.layerIndex, layer.objects.GetCurrentIndex(), dx, dy,
                                     std::move(before), "Move Vector");
            } else {
                // The grid pulled every object back where it was: the
                // objects, their fills' reference points too, are put back
                // as they were, with no step; only the preview is redrawn.
                SwapObjectCopies(before, *target.document);
            }
        }
        NotifyVectorLayerChanged(target.document, &layer, layer.objects.Get(layer.objects.GetCurrentIndex()));
        return kChangeObjects;
    }
    layer.SetMoveOffset(0, 0);
    if (dx == 0 && dy == 0) return 0;
    // A move the layer refuses records nothing: past the largest canvas
    // side quietly, without memory for the moved image with a word.
    const NRECT extent = LayerExtent(layer);
    bool moved = false;
    const bool whole = RunWhole([&] { moved = layer.MoveAndTrim(dx, dy); });
    if (!moved) {
        if (!whole) ReportNoMemory(context);
        return 0;
    }
    undo->PushLayerMove(target.layerIndex, dx, dy, extent, "Move Layer");
    NotifyLayerChanged(target.document, &layer);
    return kChangeLayerContent;
}

bool BeginRotateLayer(CEditContext& context, std::vector<TObjectCopy>& before)
{
    before.clear();
    TEditTarget target;
    if (!LookUpEditTarget(context, target) || !target.layer || target.layer->kind != kLayerVector) return true;
    if (CopySelectedObjects(*target.layer, target.layerIndex, before)) return true;
    before.clear();
    ReportNoMemory(context);
    return false;
}

uint32_t EditRotateLayer(CEditContext& context, std::vector<TObjectCopy> before, double angle, double cx, double cy,
                         const TSnapPoint& snap)
{
    TEditTarget target;
    CMangaUndo* undo = context.GetUndo();
    if (IsEngineBusy() || !LookUpEditTarget(context, target) || !target.layer || !undo) return 0;
    CMangaLayer& layer = *target.layer;
    if (!IsLayerEditable(layer)) return 0;
    if (layer.kind != kLayerVector) return kChangeLayerContent;
    auto& objects = layer.objects;
    const int32_t current = objects.GetCurrentIndex();
    if (current < 0) return kChangeObjects;
    const int32_t selected = objects.CountSelected();
    // The copies the drag began with, one per selected object.
    const bool copied = before.size() == static_cast<size_t>(selected) && FitsObjectCopies(before, *target.document);
    VORN_ASSERT(copied);
    if (!copied) return 0;
    bool turns = false;
    for (int32_t i = 0; i < objects.count; ++i)
        turns = turns || (objects.IsSelected(i) && objects.Get(i)->prop.IsRotatable());
    if (angle == 0) {
        // A turn there and back records nothing and leaves nothing turned,
        // not even to rounding.
        SwapObjectCopies(before, *target.document);
        return 0;
    }
    if (selected > 0 && !turns) return 0;
    if (selected == 0) {
        NotifyVectorLayerChanged(target.document, &layer, objects.Get(current));
        return kChangeObjects;
    }
    undo->PushVectorRotate(layer, target.layerIndex, current, angle, cx, cy, std::move(before), "Rotate Layer");
    for (int32_t i = 0; i < objects.count; ++i) {
        if (!objects.IsSelected(i)) continue;
        SnapObjectToGrid(*objects.Get(i), snap);
        // A turn changes the shape of the object's bounds, and so of its thumbnail.
        objects.Get(i)->RedrawThumbnail();
    }
    NotifyVectorLayerChanged(target.document, &layer, objects.Get(current));
    return kChangeObjects;
}

}  // namespace vorn
