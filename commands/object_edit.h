#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace vorn {

class CMangaEngine;
class CMangaUndo;
class CMangaVector;
struct TMangaVectorProp;

// The end of an edit of vector objects that a window or a gesture works out
// itself (a property dialog's choices, a dragged vertex): the command
// records the undo step `label` first when there is a history, then `change`
// applies the edit, and the document is marked modified. Each returns
// kChangeObjects, or kChangeNone with nothing recorded or changed when
// `layerIndex` names no vector layer or `objectIndex` none of its objects.

// One object; the step holds the object whole.
uint32_t EditVectorObject(CMangaEngine& document, CMangaUndo* undo, int layerIndex, int objectIndex,
                          const std::string& label, const std::function<void(CMangaVector&)>& change);

// One object whose properties a dialog changed live: the step holds only
// the properties `before`, as they were when the dialog opened.
uint32_t EditVectorObjectProp(CMangaEngine& document, CMangaUndo* undo, int layerIndex, int objectIndex,
                              const TMangaVectorProp& before, const std::string& label,
                              const std::function<void(CMangaVector&)>& change);

// The start of a drag that changes an object until the pointer is let go
// (a vertex, a deformed line, a stroke's width): the step holds the object
// as it is now, and the document counts as modified from here on.
uint32_t BeginVectorObjectDrag(CMangaEngine& document, CMangaUndo* undo, int layerIndex, int objectIndex,
                               const std::string& label);

// As BeginVectorObjectDrag for a drag of a gradient point of the object's
// fill: the step holds the object's fill entries.
uint32_t BeginFillPointDrag(CMangaEngine& document, CMangaUndo* undo, int layerIndex, int objectIndex,
                            const std::string& label);

}  // namespace vorn
