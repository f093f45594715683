#pragma once
#include <vector>

#include "foundation/rect.h"

namespace vorn {

class CConfigFile;

// Where a tool window lies and whether the user wants it shown, as its
// settings section keeps it: "Left", "Top", "Width", "Height" (numbers) and
// "Visible" (a boolean).
struct TToolWindowPlace {
    NRECT rect;  // outer place on the desktop
    bool visible = true;
};

// Reads a tool window's section over the window's current place. False,
// leaving the place as it was, when the default placement must be taken
// instead: the section has no "Left", one of the five keys is stored as
// another kind of value, the size lies outside 1..kMaxToolWindowSide, or the
// window would lie on none of the monitors (none known counts as on one).
// Missing keys other than "Left" keep the current values; a missing
// "Visible" means shown.
constexpr int kMaxToolWindowSide = 16384;
bool ReadToolWindowPlace(const CConfigFile& config, const char* section, const std::vector<NRECT>& monitors,
                         TToolWindowPlace& in_out_place);
void WriteToolWindowPlace(CConfigFile& config, const char* section, const TToolWindowPlace& place);

}  // namespace vorn
