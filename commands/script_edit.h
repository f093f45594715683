#pragma once
#include <functional>

namespace vorn {

class CMangaEngine;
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

// A change a script made to the document (its layer list, a layer's
// properties or pixels): the document is marked modified and its history,
// when there is one, counts it as a change not yet saved.
void NoteScriptEdit(CMangaEngine& document, CMangaUndo* undo);

// The end of a run. The layers whose pixels the script could reach through
// their handles (`touched`, by index) have their caches and histograms
// rebuilt on `shown`, the document active now (a run that made a new
// document leaves that one active); its active layer is set again, which
// rebuilds the pre-edit copy and the work images. When the script touched a
// layer, `ran`, the document the run started on and whose layers the handles
// name, counts as edited by it (NoteScriptEdit with `ranUndo`).
void FinishScriptRun(CMangaEngine* ran, CMangaUndo* ranUndo, CMangaEngine* shown,
                     const std::function<bool(int layer)>& touched);

}  // namespace vorn
