#include "shell/tool_shortcuts.h"

#include "brush/manga_control.h"
#include "view/key_sequence.h"
#include "view/tool_state.h"
#include "view/view_change.h"

namespace vorn {

namespace {

// A tool letter: its key test, the category it selects and the sub-tool it
// writes into that category's slot (kKeepSubTool: the last one chosen).
constexpr int kKeepSubTool = -1;
struct TToolKey {
    bool (*held)();
    uint8_t category;
    int subTool;
};

constexpr TToolKey kToolKeys[] = {
    {IsToolKeyB, kToolBrush, 0},      {IsToolKeyEraser, kToolBrush, 3}, {IsToolKeyM, kToolSelect, kKeepSubTool},
    {IsToolKeyV, kToolMove, 0},       {IsToolKeyI, kToolView, 2},       {IsToolKeyH, kToolView, 0},
    {IsToolKeyG, kToolFill, 5},       {IsToolKeyW, kToolSelect, 4},     {IsToolKeyS, kToolBrush, 2},
};

}  // namespace

uint32_t ApplyToolShortcutKeys(TMangaToolState& tool, CMangaControl& control)
{
    uint32_t mask = 0;
    if (IsToolKeyD()) {
        control.ResetColors();
        mask |= RefreshForView(kViewForeColour | kViewBackColour);
    }
    if (IsToolKeyX()) {
        control.SwapColors();
        mask |= RefreshForView(kViewForeColour | kViewBackColour);
    }
    for (const TToolKey& k : kToolKeys) {
        if (!k.held()) continue;
        tool.category = k.category;
        if (k.subTool != kKeepSubTool) tool.SetSubTool(static_cast<uint8_t>(k.subTool));
        mask |= RefreshForView(kViewTool);
    }
    return mask;
}

}  // namespace vorn
