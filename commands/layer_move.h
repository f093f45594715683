#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "commands/edit_context.h"
#include "document/undo_records.h"

namespace vorn {

class CMangaVector;

// Snaps a document point to the view's grid in place; empty for no snapping.
using TSnapPoint = std::function<void(double& x, double& y)>;

// A pending offset as the commands commit it: rounded half up,
// floor(d + 0.5), held within the object coordinate range (NaN gives 0), so
// that a typed offset however large stays a whole number of pixels.
int32_t RoundOffset(double d);

// Commits the active layer's pending move (consumed even when nothing
// happens): a raster layer moves as "Move Layer"; on a vector layer the
// selected objects move as "Move Vector" and, with `snap`, snap to the
// grid. Nothing while the busy flag is set, on a hidden or locked layer, for
// a rounded offset of (0, 0) or a layer of comic page guides only; no step
// when the grid puts every selected object back where it was; nothing,
// with the person told ("not enough memory"), without memory for the moved
// image or the step's copies of the objects. Returns what changed
// (kChangeLayerContent for a raster layer, kChangeObjects for a vector one,
// which is also what a move without a current object redraws), else
// kChangeNone.
uint32_t EditMoveLayer(CEditContext& context, const TSnapPoint& snap);

// The start of the rotate tool's drag: `before` gets whole copies of the
// selected objects of the active vector layer, as EditRotateLayer records
// them (none on another layer). False, with the person told ("not enough
// memory") and `before` empty, when memory for them ran out: the tool then
// turns nothing.
bool BeginRotateLayer(CEditContext& context, std::vector<TObjectCopy>& before);

// Records the turn the rotate tool gave the selected objects of the active
// vector layer while dragging (`angle` radians about (cx, cy)) as "Rotate
// Layer", keeping `before` (BeginRotateLayer's copies), which the undo puts
// back whole; snaps the objects with `snap` and redraws their thumbnails.
// The controller hands over the pending angle and resets it. Nothing while
// the busy flag is set or on a hidden or locked layer; nothing recorded
// (result 0) for an angle of 0, which puts the objects back as they were,
// or when no selected object can turn, which leaves them as they are
// (kChangeNone); a raster layer answers kChangeLayerContent at once without
// a change, which drops its preview. Returns kChangeObjects otherwise.
uint32_t EditRotateLayer(CEditContext& context, std::vector<TObjectCopy> before, double angle, double cx, double cy,
                         const TSnapPoint& snap);

// An object's place snapped: box objects their corner (truncated toward
// zero), polygons, frames and lines every vertex. Strokes stay.
void SnapObjectToGrid(CMangaVector& object, const TSnapPoint& snap);

}  // namespace vorn
