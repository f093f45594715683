/*
 * Gives the commands their common groundwork: finding what to act on, reporting failures, and
 * running the raster or vector branch of an edit with its undo step. The raster entry points all
 * end in one routine that checks the layer, chooses the fill by depth and sends the notification
 * only if the change stands. Those that look up the target themselves test the busy flag first;
 * the one handed a target leaves that to its caller, which may hold the flag.
 */
#include "commands/command_frame.h"

#include "commands/mask_fill.h"
#include "commands/whole_edit.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"
#include "foundation/ui_text_id.h"
#include "platform/system_hooks.h"

namespace vorn {

namespace {

// GetShapeCommandInfo uses the enum value as the index, so the rows must keep the order of
// TShapeCommand: kShapeLine is 3 and must find "Fill (Line)" in the fourth row.
const TShapeCommandInfo kShapeCommands[] = {
    {"Fill (Rect)", "Add (Rect)", kTextRect},          // kShapeRect
    {"Fill (Ellipse)", "Add (Ellipse)", kTextEllipse}, // kShapeEllipse
    {"Fill (Polygon)", "Add (Polygon)", kTextPolygon}, // kShapePolygon
    {"Fill (Line)", "Add (Line)", kTextLine},          // kShapeLine
    {"Fill (Frame)", "Add (Frame)", kTextFrame},       // kShapeFrame
    {"Brush (Straight)", nullptr, 0},                  // kShapeStraightBrush
    {nullptr, "Add (Brush)", kTextStroke},             // kShapeBrushObject
};

}  // namespace

bool LookUpEditTarget(CEditContext& context, TEditTarget& target)
{
    // Clearing first keeps pointers from an earlier lookup out of a reused target, even when the
    // result is false.
    target = TEditTarget();
    CMangaEngine* document = context.GetDocument();
    if (!document) return false;
    target.document = document;
    target.layer = document->GetActiveLayer();
    // The current index is read only from a list with entries; otherwise the field keeps its -1.
    if (document->layers.count > 0) target.layerIndex = document->layers.GetCurrentIndex();
    target.selection = document->GetActiveSelection();
    if (document->selections.count > 0)
        target.selectionIndex = document->selections.GetCurrentIndex();
    return true;
}

bool LookUpLayerEdit(CEditContext& context, TEditTarget& target, CMangaUndo*& undo)
{
    // Written before the checks, so the caller's pointer is replaced even when the result is
    // false, and may then be null.
    undo = context.GetUndo();
    return LookUpEditTarget(context, target) && target.layer && undo;
}

bool IsLayerEditable(const CMangaLayer& layer) { return layer.prop.visible && !layer.prop.locked; }

bool IsSelectionActive(const CMangaSelect* selection)
{
    return selection && selection->IsPresent();
}

void ReportNoMemory(CEditContext& context)
{
    context.ShowMessageBox(context.GetUIText(kTextNoMemory), kMbIconWarning, kMbOk);
}

void ReportLayerNotAdded(CEditContext& context, const CMangaEngine& document)
{
    // Asked after the add has failed: a list still below the limit leaves memory as the reason.
    if (document.layers.count < kMaxLayers)
        ReportNoMemory(context);
    else
        context.ShowMessageBox(context.GetUIText(kTextLayersFull), kMbIconWarning, kMbOk);
}

CEngineBusyScope::CEngineBusyScope() { SetEngineBusy(true); }

// Clears the flag without restoring an earlier state, so a scope opened inside another would end
// the busy period early.
CEngineBusyScope::~CEngineBusyScope() { SetEngineBusy(false); }

const TShapeCommandInfo& GetShapeCommandInfo(TShapeCommand command) { return kShapeCommands[command]; }

CMangaVector* AddNamedVectorObject(CEditContext& context, const TEditTarget& target,
                                   uint8_t kindTextId, const std::string& label)
{
    CMangaLayer* layer = target.layer;
    CMangaUndo* undo = context.GetUndo();
    if (!target.document || !layer || !undo) return nullptr;
    // Taken before the add, because the object and its undo step must name the same place in the
    // list.
    const int index = layer->GetInsertIndex();
    CMangaVector* object = target.document->AddVectorObject(layer, index);
    if (!object) return nullptr;
    undo->PushVectorAdd(target.layerIndex, index, label);
    // Raised before the name is built, so a count of 4 here names the object with 5.
    ++layer->vectorCount;
    object->prop.name = std::to_string(layer->vectorCount) + " " + context.GetUIText(kindTextId);
    return object;
}

namespace {

// The raster branch of the fills: a locked layer is refused, a hidden one
// unless `hiddenToo`.
bool FillThroughMask(CEditContext& context, const TEditTarget& target, const CImageTile8& mask, uint32_t colour,
                     const std::string& label, bool hiddenToo)
{
    CMangaUndo* undo = context.GetUndo();
    if (!target.document || !target.layer || !undo) return false;
    const CMangaLayer& layer = *target.layer;
    if (layer.prop.locked || (!layer.prop.visible && !hiddenToo)) return false;
    CMangaEngine& document = *target.document;
    NRECT changed;
    const uint8_t kind = layer.kind;
    // Refusing other kinds here leaves kLayer1 as the only one that can reach the default case
    // below, and keeps a vector layer from getting an undo step.
    if (kind != kLayer32 && kind != kLayer8 && kind != kLayer1) return false;
    // The fill records its step before it paints.
    const bool stands = ChangeWholeOrTakeBack(context, document, [&] {
        switch (kind) {
        case kLayer32: changed = FillLayerThroughMask32(colour, mask, document, *undo, label); break;
        case kLayer8: changed = FillLayerThroughMask8(colour, mask, document, *undo, label); break;
        default: changed = FillLayerThroughMask1(colour, mask, document, *undo, label); break;
        }
    });
    // A fill that was taken back sends no layer notification.
    if (stands) NotifyLayerRectChanged(&document, target.layer, changed.x, changed.y, changed.width, changed.height);
    // True even when the fill was taken back: it says that the fill was run, not that pixels
    // changed.
    return true;
}

bool FillActiveThroughMask(CEditContext& context, const CImageTile8& mask, uint32_t colour, const std::string& label,
                           bool hiddenToo)
{
    // Tested before the lookup, so a busy engine's document is not touched.
    if (IsEngineBusy()) return false;
    TEditTarget target;
    if (!LookUpEditTarget(context, target)) return false;
    return FillThroughMask(context, target, mask, colour, label, hiddenToo);
}

}  // namespace

bool FillActiveLayerThroughMask(CEditContext& context, const CImageTile8& mask, uint32_t colour,
                                const std::string& label)
{
    return FillActiveThroughMask(context, mask, colour, label, false);
}

bool FilterActiveLayerThroughMask(CEditContext& context, const CImageTile8& mask, uint32_t colour,
                                  const std::string& label)
{
    return FillActiveThroughMask(context, mask, colour, label, true);
}

bool FillTargetThroughMask(CEditContext& context, const TEditTarget& target, const CImageTile8& mask,
                           uint32_t colour, const std::string& label)
{
    // Skips the busy test, which would refuse a caller that holds a CEngineBusyScope of its own.
    return FillThroughMask(context, target, mask, colour, label, false);
}

}  // namespace vorn
