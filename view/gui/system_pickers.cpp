/*
 * Wraps the colour and folder choosers, translating between their formats and the program's.
 */
#include "view/gui/system_pickers.h"

#include "foundation/text_convert.h"
#include "platform/gui/dialogs.h"

namespace vorn {

namespace {

// 0x00BBGGRR and 0x00RRGGBB into each other.
uint32_t SwapRedBlue(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }

}  // namespace

bool ChooseColorDialog(TForm* owner, uint32_t, uint32_t& colour)
{
    // The chooser works on a swapped copy: 0x0000FF goes in as 0xFF0000.
    uint32_t rgb = SwapRedBlue(colour & 0xFFFFFF);
    if (!ShowColorDialog(owner, rgb)) return false;
    colour = SwapRedBlue(rgb);
    return true;
}

std::string BrowseForFolder(TForm* owner)
{
    const std::string folder = ShowFolderDialog(owner, "フォルダを選択してください");
    // An empty path skips the delimiter, so callers can still recognise a cancel.
    return folder.empty() ? folder : AppendPathDelimiter(folder);
}

}  // namespace vorn
