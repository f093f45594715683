/*
 * Maps between the current tool, the palette's button numbers and points on its grid. The position
 * in kButtons is the button number and also its cell, counted left to right and then down, so
 * reordering the table moves buttons on screen. FindButton serves both the highlighted button and
 * the tool name, which differ only in their answer for a tool without a button.
 */
#include "shell/tool_buttons.h"

#include "foundation/ui_text_id.h"
#include "shell/ui_text.h"
#include "view/tool_state.h"

namespace vorn {

namespace {

constexpr TToolButton kButtons[kToolButtonCount] = {
    {kToolBrush, 0, kTextToolBrush},
    {kToolBrush, 3, kTextToolEraser},
    {kToolBrush, 1, kTextToolDotBrush},
    {kToolBrush, 2, kTextToolStamp},
    {kToolFill, 0, kTextToolFillRect},
    {kToolFill, 1, kTextToolFillEllipse},
    {kToolFill, 2, kTextToolFillPolygon},
    {kToolFill, 3, kTextToolFillLine},
    {kToolFill, 4, kTextToolFillFrame},
    {kToolObject, kKeepButtonSubTool, kTextToolObject},
    {kToolFill, 5, kTextToolBucket},
    {kToolGradient, 0, kTextToolGradient},
    {kToolMove, 0, kTextToolMove},
    {kToolMove, 1, kTextToolRotate},
    {kToolSelect, 0, kTextToolSelectRect},
    {kToolSelect, 1, kTextToolSelectEllipse},
    {kToolSelect, 2, kTextToolSelectPolygon},
    {kToolSelect, 3, kTextToolLasso},
    {kToolSelect, 4, kTextToolSelectAuto},
    {kToolSelect, 5, kTextToolSelectRange},
    {kToolView, 2, kTextToolPicker},
    {kToolView, 5, kTextToolRuler},
    {kToolView, 0, kTextToolHand},
    {kToolView, 1, kTextToolHandRotate},
    {kToolView, 3, kTextToolZoomIn},
    {kToolView, 4, kTextToolZoomOut},
};

// Must equal the position of the kToolObject entry in kButtons, since FindButton returns it
// without searching.
constexpr int kObjectButton = 9;

// The button of the tool, or -1 when none has it.
int FindButton(const TMangaToolState& tool)
{
    if (tool.category == kToolObject) return kObjectButton;
    for (int i = 0; i < kToolButtonCount; ++i) {
        if (kButtons[i].subTool != kKeepButtonSubTool && tool.Is(kButtons[i].category, kButtons[i].subTool)) return i;
    }
    return -1;
}

}  // namespace

int CurrentToolButton(const TMangaToolState& tool)
{
    const int b = FindButton(tool);
    return b < 0 ? 0 : b;
}

bool ApplyToolButton(int index, TMangaToolState& tool)
{
    if (index < 0 || index >= kToolButtonCount) return false;
    tool.category = kButtons[index].category;
    // The keep mark is -1 and would become 255 in the cast, so it is tested first; the tool then
    // keeps its sub-tool.
    if (kButtons[index].subTool != kKeepButtonSubTool) tool.SetSubTool(static_cast<uint8_t>(kButtons[index].subTool));
    return true;
}

int ToolButtonAt(int x, int y)
{
    // Division truncates towards zero, so without this test x = -5 would land in column 0.
    if (x < 0 || y < 0) return -1;
    const int column = x / kToolButtonWidth;
    if (column >= kToolButtonColumns) return -1;
    // The point (30, 50) is column 1, row 2, so button 5. From y = 286 on, the index is 26 or more
    // and there is no button.
    const int index = (y / kToolButtonHeight) * kToolButtonColumns + column;
    return index < kToolButtonCount ? index : -1;
}

const char* CurrentToolName(const TMangaToolState& tool)
{
    const int b = FindButton(tool);
    return b < 0 ? "" : GetUIText(kButtons[b].nameText);
}

}  // namespace vorn
