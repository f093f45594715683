#pragma once
#include <cstdint>
#include <string>

#include "view/tool_state.h"

namespace vorn {

// The option panels of the tool-option window, one shown at a time.
enum TToolPanel : uint8_t {
    kPanelBrush,
    kPanelErase,
    kPanelStamp,
    kPanelDot,
    kPanelFill,
    kPanelBucket,
    kPanelGrad,
    kPanelSelect,
    kPanelWand,
    kPanelPath,
    kPanelNone,  // "ツール設定はありません"
    kToolPanelCount
};

// The panel of the current tool and sub-tool.
TToolPanel ChooseToolPanel(const TMangaToolState& tools);

// Which shape options the current shape-fill or selection tool uses; the
// other categories leave the controls as they are (`applies` false).
struct TShapeOptionEnables {
    bool applies = false;
    bool lineWidth = false;     // line and frame tools
    bool rounding = false;      // rectangle and polygon (fills and selections)
    bool aspectCenter = false;  // rectangle and ellipse
    bool oddEven = false;       // polygon (and the lasso selection)
};
TShapeOptionEnables ShapeOptionEnables(const TMangaToolState& tools);

// The fill opacity of a percentage, 0..100 as the slider gives it or
// 1..100 as the up-down does: v x 255 / 100 rounded half away from zero.
int32_t FillAlphaFromPercent(double percent);

// What a number typed into an option's edit did, for the status bar, in the
// interface language: "" when the text is a whole number in min..max; the
// nearest end taken for one outside; the old value kept for text that is no
// whole number. `field` is the option's caption as shown.
std::string TypedNumberMessage(const std::string& field, const std::string& text, int32_t min, int32_t max);
// The same for the line width, which takes any number and keeps its value
// for text that is none.
std::string TypedWidthMessage(const std::string& field, const std::string& text);

}  // namespace vorn
