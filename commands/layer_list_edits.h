#pragma once
#include <cstdint>

namespace vorn {

class CMangaEngine;
class CMangaUndo;
struct TMangaLayerProp;

// The layer list's edits of a document. Each marks the document modified
// (unless said otherwise) and returns what it changed (TEditChange bits); an index that names no layer
// changes nothing and returns kChangeNone. Only the move is a step of the
// history: which layer is active and which are shown are saved with the
// document but never undone.

// Moves the layer at `from` to `to`, as the undo step "Layer (Insert)" when
// there is a history; nothing when the two are the same.
uint32_t MoveLayer(CMangaEngine& document, CMangaUndo* undo, int from, int to);

// Makes the layer at `index` the active one; nothing when it is already.
uint32_t ActivateLayer(CMangaEngine& document, int index);

// Shows or hides the layer at `index`. Though no step, it is a change to
// save: with a history, closing the document asks first.
uint32_t ToggleLayerShown(CMangaEngine& document, CMangaUndo* undo, int index);

// Sets a flag of the layer at `index` (its lock or protect-alpha flag) to
// `on`. Like visibility, no step, but a change to save when it changes; it
// takes effect at the next edit, so nothing is redrawn.
void SetLayerFlag(CMangaEngine& document, CMangaUndo* undo, int index, bool TMangaLayerProp::*flag, bool on);

// Shows or hides every layer but the one at `index`, each turned the other
// way: a look at one layer alone, which leaves the document unmodified.
uint32_t ToggleOtherLayersShown(CMangaEngine& document, int index);

}  // namespace vorn
