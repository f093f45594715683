/*
 * Takes back the last pixel step and reports the shortage either way.
 */
#include "commands/whole_edit.h"

#include "commands/command_frame.h"
#include "document/undo_history.h"

namespace vorn {

bool TakeBackAndReport(CEditContext& context, CMangaEngine& document)
{
    CMangaUndo* undo = context.GetUndo();
    // Without a history this is false.
    const bool undone = undo && undo->TakeBackLastPixels(document);
    ReportNoMemory(context);
    return undone;
}

}  // namespace vorn
