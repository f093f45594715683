#include "shell/tool_buttons.h"

#include "shell/ui_text.h"
#include "view/tool_state.h"

namespace vorn {

namespace {

constexpr TToolButton kButtons[kToolButtonCount] = {
    {kToolBrush, 0, 142},    {kToolBrush, 3, 143},    {kToolBrush, 1, 144},
    {kToolBrush, 2, 145},    {kToolFill, 0, 146},     {kToolFill, 1, 147},
    {kToolFill, 2, 148},     {kToolFill, 3, 149},     {kToolFill, 4, 150},
    {kToolObject, kKeepButtonSubTool, 151},           {kToolFill, 5, 152},
    {kToolGradient, 0, 153}, {kToolMove, 0, 154},     {kToolMove, 1, 155},
    {kToolSelect, 0, 156},   {kToolSelect, 1, 157},   {kToolSelect, 2, 158},
    {kToolSelect, 3, 159},   {kToolSelect, 4, 160},   {kToolSelect, 5, 161},
    {kToolView, 2, 162},     {kToolView, 5, 163},     {kToolView, 0, 164},
    {kToolView, 1, 165},     {kToolView, 3, 166},     {kToolView, 4, 167},
};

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

const TToolButton& ToolButton(int index) { return kButtons[index]; }

int CurrentToolButton(const TMangaToolState& tool)
{
    const int b = FindButton(tool);
    return b < 0 ? 0 : b;
}

bool ApplyToolButton(int index, TMangaToolState& tool)
{
    if (index < 0 || index >= kToolButtonCount) return false;
    tool.category = kButtons[index].category;
    if (kButtons[index].subTool != kKeepButtonSubTool) tool.SetSubTool(static_cast<uint8_t>(kButtons[index].subTool));
    return true;
}

int ToolButtonAt(int x, int y)
{
    if (x < 0 || y < 0) return -1;
    const int column = x / kToolButtonWidth;
    if (column >= kToolButtonColumns) return -1;
    const int index = (y / kToolButtonHeight) * kToolButtonColumns + column;
    return index < kToolButtonCount ? index : -1;
}

const char* CurrentToolName(const TMangaToolState& tool)
{
    const int b = FindButton(tool);
    return b < 0 ? "" : GetUIText(kButtons[b].nameText);
}

}  // namespace vorn
