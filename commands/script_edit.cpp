#include "commands/script_edit.h"

#include <memory>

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

void NoteScriptEdit(CMangaEngine& document, CMangaUndo* undo)
{
    document.modified = true;
    if (undo) undo->MarkUnrecordedChange();
}

void FinishScriptRun(CMangaEngine* ran, CMangaUndo* ranUndo, CMangaEngine* shown,
                     const std::function<bool(int layer)>& touched)
{
    if (shown) {
        for (int i = 0; i < shown->layers.count; ++i) {
            if (!touched(i)) continue;
            shown->GetLayer(i)->Update();
            shown->GetLayer(i)->UpdateHistogram();
        }
        shown->SetActiveLayer(shown->layers.count > 0 ? shown->layers.GetCurrentIndex() : -1);
    }
    if (!ran) return;
    bool edited = false;
    for (int i = 0; i < ran->layers.count && !edited; ++i) edited = touched(i);
    if (edited) NoteScriptEdit(*ran, ranUndo);
}

}  // namespace vorn
