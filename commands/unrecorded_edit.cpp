/*
 * Marks the document modified even when undo is null; only the history is optional.
 */
#include "commands/unrecorded_edit.h"

#include "document/manga_engine.h"
#include "document/undo_history.h"

namespace vorn {

void NoteUnrecordedEdit(CMangaEngine& document, CMangaUndo* undo)
{
    document.modified = true;
    if (undo) undo->MarkUnrecordedChange();
}

}  // namespace vorn
