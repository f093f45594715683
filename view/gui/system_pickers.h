#pragma once
#include <cstdint>
#include <string>

namespace vorn {

class TForm;

// The colour chooser over the program's one table of custom colours,
// starting at `colour` (0x00BBGGRR; the top byte is ignored). On OK the
// chosen colour, top byte 0, is stored there and the result is true; a
// cancel leaves it alone. `flags` is kept for callers and not used here.
bool ChooseColorDialog(TForm* owner, uint32_t flags, uint32_t& colour);

// The folder chooser; the chosen folder's path ending in "/", or empty
// when the user cancels.
std::string BrowseForFolder(TForm* owner);

}  // namespace vorn
