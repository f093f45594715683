#pragma once
#include <string>
#include <vector>

#include "foundation/rect.h"

namespace vorn {

class CConfigFile;

// A tool window's place as its settings section keeps it: "Left", "Top",
// "Width" and "Height" (the outer size) and "Visible" (the user wants it
// shown).
struct TToolWindowPlace {
    int left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
};

// Reads the section; false, for the default placement, when it has no
// usable "Left" (missing or no number) or when the window would lie on none
// of the monitors. A missing "Top" reads as 0, a missing size as 0 (the
// window keeps its own), a missing "Visible" as shown.
bool ReadToolWindowPlace(const CConfigFile& config, const std::string& section,
                         const std::vector<NRECT>& monitors, TToolWindowPlace& place);
void WriteToolWindowPlace(CConfigFile& config, const std::string& section, const TToolWindowPlace& place);

}  // namespace vorn
