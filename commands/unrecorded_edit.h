#pragma once

namespace vorn {

class CMangaEngine;
class CMangaUndo;

// An edit that records no undo step yet is a change to save (a layer or
// object shown or hidden, a layer's lock, a script's edit): the document is
// marked modified and its history, when there is one, counts it as a change
// not yet saved, so that closing asks first.
void NoteUnrecordedEdit(CMangaEngine& document, CMangaUndo* undo);

}  // namespace vorn
