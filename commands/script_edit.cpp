#include "commands/script_edit.h"

#include <memory>

#include "commands/unrecorded_edit.h"
#include "document/layer_image.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"

namespace vorn {

void RecordScriptLayerStep(CMangaEngine& document, CMangaUndo& undo)
{
    if (const CMangaLayer* layer = document.GetActiveLayer())
        undo.PushLayer(*layer, document.layers.GetCurrentIndex(), "");
}

void RecordScriptSelectionStep(CMangaEngine& document, CMangaUndo& undo)
{
    const CMangaSelect* selection = document.GetActiveSelection();
    if (!selection) return;
    const NRECT whole(0, 0, selection->mask.width, selection->mask.height);
    undo.PushSelection(selection->mask, whole, document.selections.GetCurrentIndex(), selection->state, "");
}

void RecordScriptDocumentStep(CMangaEngine& document, CMangaUndo& undo)
{
    auto before = std::make_unique<CMangaEngine>();
    if (before->Assign(document, TProgressProc())) undo.PushDocument(std::move(before), "");
}

void NoteScriptReorder(CMangaEngine& document, CMangaUndo* undo)
{
    if (undo) undo->ForgetStepsOnUnrecordedReorder();
    NoteUnrecordedEdit(document, undo);
}

namespace {

// A script may have given the layer's images other sizes, by a resize or a
// copy of another image: its caches (reduced levels, halftone rendering,
// thumbnail) take the new sizes before they are drawn again, empty where
// memory for them runs out.
void RefreshPaintedLayer(CMangaLayer& layer)
{
    static_cast<void>(layer.ResizeMipmapLevels());
    static_cast<void>(ResizeHalftoneImage(layer));
    layer.ResizeThumbnail();
    layer.Update();
    layer.UpdateHistogram();
}

void ReselectActiveLayer(CMangaEngine& document)
{
    document.SetActiveLayer(document.layers.count > 0 ? document.layers.GetCurrentIndex() : -1);
}

}  // namespace

void FinishScriptRun(CMangaEngine* ran, CMangaUndo* ranUndo, const std::vector<CMangaLayer*>& painted,
                     CMangaEngine* shown, const std::function<bool(int layer)>& touched)
{
    for (CMangaLayer* layer : painted) RefreshPaintedLayer(*layer);
    if (shown && shown != ran) {
        for (int i = 0; i < shown->layers.count; ++i) {
            if (touched(i)) RefreshPaintedLayer(*shown->GetLayer(i));
        }
    }
    if (ran) ReselectActiveLayer(*ran);
    if (shown && shown != ran) ReselectActiveLayer(*shown);
    if (!ran || painted.empty()) return;
    if (ranUndo) ranUndo->ForgetStepsOnUnrecordedPaint();
    NoteUnrecordedEdit(*ran, ranUndo);
}

}  // namespace vorn
