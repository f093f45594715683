#pragma once
#include <cstdint>
#include <vector>

#include "document/undo_records.h"

namespace vorn {

class CMangaEngine;
class CMangaLayer;

// Appends whole copies of the objects of a vector layer at `layerIndex`
// (those at `indices`, or every one when `indices` is null), each bound to
// its document. False when memory for a copy ran out; `out` may then hold
// some.
bool CopyObjects(const CMangaLayer& layer, int32_t layerIndex, const std::vector<int32_t>* indices,
                 std::vector<TObjectCopy>& out);
// Appends whole copies of the selected objects of a vector layer at
// `layerIndex`; false when memory ran out.
bool CopySelectedObjects(const CMangaLayer& layer, int32_t layerIndex, std::vector<TObjectCopy>& out);
// Appends whole copies of every object of every vector layer; false when
// memory ran out.
bool CopyEveryObject(const CMangaEngine& document, std::vector<TObjectCopy>& out);
// Whole copies of `copies` at the same places, bound to the document;
// false when memory ran out.
bool CopyObjectCopies(const std::vector<TObjectCopy>& copies, const CMangaEngine& document,
                      std::vector<TObjectCopy>& out);
// Whether each copy's place names an object of a vector layer.
bool FitsObjectCopies(const std::vector<TObjectCopy>& copies, const CMangaEngine& document);
// Exchanges the content of each object in its place with its copy's, so
// the document takes the copies and they what was there. What no step
// records (an object shown or hidden, a fill entry on or off) stays as the
// document has it. Allocates
// nothing: make the copies first, so that running out changes nothing.
void SwapObjectCopies(std::vector<TObjectCopy>& copies, CMangaEngine& document);

}  // namespace vorn
