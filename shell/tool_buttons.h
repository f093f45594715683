#pragma once
#include <cstdint>

namespace vorn {

struct TMangaToolState;

// The tool palette's buttons: 26 tools in two columns of 24 x 22 cells.
constexpr int kToolButtonCount = 26;
constexpr int kToolButtonColumns = 2;
constexpr int kToolButtonWidth = 24;
constexpr int kToolButtonHeight = 22;

// One button: its tool (category and sub-tool; kKeepSubTool selects the
// category only) and the UI text of its name.
constexpr int kKeepButtonSubTool = -1;
struct TToolButton {
    uint8_t category;
    int subTool;
    uint8_t nameText;
};

// The button of the current tool: category 3 gives button 9 whatever its
// sub-tool; a tool without a button (the second gradient) gives 0.
int CurrentToolButton(const TMangaToolState& tool);
// Makes a button's tool current; false (nothing changes) outside 0..25.
bool ApplyToolButton(int index, TMangaToolState& tool);
// The button under a client point of the grid, or -1 beside or below it.
int ToolButtonAt(int x, int y);
// The name of the current tool in the current language, "" for a tool
// without a button.
const char* CurrentToolName(const TMangaToolState& tool);

}  // namespace vorn
