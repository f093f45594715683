#pragma once
#include <functional>
#include <vector>

namespace vorn {

class CMangaEngine;
class CMangaLayer;
class CMangaUndo;

// A script changes its document itself, call by call, and records its own
// undo steps before it does (or none). Its edits therefore record no step
// of their own, yet each counts like any other edit: the document is marked
// modified and its history counts it as not saved, so that closing asks.

// The steps a script records before it changes the document, each without a
// name: a copy of the active layer (nothing without one), of the current
// selection (nothing without one), or of the whole document (nothing when
// there is no memory for the copy).
void RecordScriptLayerStep(CMangaEngine& document, CMangaUndo& undo);
void RecordScriptSelectionStep(CMangaEngine& document, CMangaUndo& undo);
void RecordScriptDocumentStep(CMangaEngine& document, CMangaUndo& undo);

// A script's change of the layers' places, which the steps held no longer
// fit (CMangaUndo::ForgetStepsOnUnrecordedReorder); then, as any change a
// script makes, NoteUnrecordedEdit.
void NoteScriptReorder(CMangaEngine& document, CMangaUndo* undo);

// The end of a run. `painted` are the layers of `ran`, the document the
// run started on and whose layers the handles name, that the script could
// paint through their handles: their caches and histograms are rebuilt
// wherever in its layer list they are now, and `ran` counts as edited by
// the script (NoteUnrecordedEdit with `ranUndo`) when there is any; the
// steps `ranUndo` holds undone are then dropped, as a redo would paint over
// the script's pixels (CMangaUndo::ForgetStepsOnUnrecordedPaint). `shown`,
// the document active now (a run that made a new document leaves that one
// active), has the layers at the indices `touched` names rebuilt as well.
// Both have their active layer set again, which rebuilds the pre-edit copy
// that the next stroke restores from, and the work images.
void FinishScriptRun(CMangaEngine* ran, CMangaUndo* ranUndo, const std::vector<CMangaLayer*>& painted,
                     CMangaEngine* shown, const std::function<bool(int layer)>& touched);

}  // namespace vorn
