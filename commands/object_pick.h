#pragma once
#include <cstdint>

#include "commands/edit_context.h"

namespace vorn {

// How a pick: 0 replaces the selection, 1 adds to it (Shift), 2 toggles
// (Ctrl).
enum TPickMode : uint8_t { kPickReplace = 0, kPickAdd = 1, kPickToggle = 2 };

// The view's mapping of canvas points to view pixels, without rotation:
// (scrollX + zoom x, scrollY + zoom y).
struct TPickMapping {
    double scrollX = 0, scrollY = 0;
    double zoom = 1.0;
};

// The object tool's pick on the active vector layer: every object with a
// point of its outline inside the rectangle (view pixels; a negative width
// or height counts from the other side) is selected, or toggled; when none
// is selected in the end, the object whose outline point lies nearest the
// rectangle's centre is selected alone (object 0 when no point lies within
// 999999 view pixels). Changes only the selection flags and the current
// object; nothing while the busy flag is set.
void PickVectorObjects(CEditContext& context, const TPickMapping& mapping, int32_t x, int32_t y, int32_t width,
                       int32_t height, TPickMode mode);

}  // namespace vorn
