/*
 * Derives what the tool-option window shows from the current tool state and words the status bar's
 * answer to typed values. The panel choice goes by category first and sub-tool second, and the
 * shape options follow the same categories. The message functions change no setting: they parse
 * the text on their own and report the outcome, so the caller's clamping must agree with the range
 * passed in.
 */
#include "toolpanels/tool_options.h"

#include <cmath>

#include "brush/brush_tool.h"
#include "foundation/engine_env.h"
#include "foundation/xml_access.h"

namespace vorn {

TToolPanel ChooseToolPanel(const TMangaToolState& tools)
{
    switch (tools.category) {
    case kToolBrush:
        switch (tools.subBrush) {
        case kSubStamp: return kPanelStamp;
        case kSubEraser: return kPanelErase;
        case kSubDotBrush: return kPanelDot;
        default: return kPanelBrush;
        }
    case kToolFill: return tools.IsBucket() ? kPanelBucket : kPanelFill;
    case kToolGradient: return tools.IsGradient() ? kPanelGrad : kPanelNone;
    case kToolObject: return kPanelPath;
    case kToolSelect:
        // The automatic selection is tested first because the last line would otherwise give it
        // the plain selection panel.
        if (tools.IsSelectAuto()) return kPanelWand;
        return tools.IsSelectRange() ? kPanelNone : kPanelSelect;
    default: return kPanelNone;
    }
}

TShapeOptionEnables ShapeOptionEnables(const TMangaToolState& tools)
{
    TShapeOptionEnables e;
    if (tools.category == kToolFill) {
        e.applies = true;
        e.lineWidth = tools.IsFillLine() || tools.IsFillFrame();
        e.rounding = tools.IsFillRect() || tools.IsFillPolygon();
        e.aspectCenter = tools.IsFillRect() || tools.IsFillEllipse();
        e.oddEven = tools.IsFillPolygon();
    } else if (tools.category == kToolSelect) {
        // lineWidth stays false here, so selections switch that control off, while other
        // categories return with applies false.
        e.applies = true;
        e.rounding = tools.IsSelectRect() || tools.IsSelectPolygon();
        e.aspectCenter = tools.IsSelectRect() || tools.IsSelectEllipse();
        e.oddEven = tools.IsSelectPolygon() || tools.IsSelectLasso();
    }
    return e;
}

// 50 gives 127.5 and so 128. The percentage is not clamped here; one above 100 would exceed 255.
int32_t FillAlphaFromPercent(double percent) { return static_cast<int32_t>(std::round(percent * 0.01 * 255)); }

namespace {

bool English() { return GetEngineEnv().language == 1; }

std::string KeptMessage(const std::string& field)
{
    if (English()) return "\"" + field + "\" is no whole number; it keeps its value";
    return "「" + field + "」は整数ではないため、前の値のままです";
}

}  // namespace

std::string TypedNumberMessage(const std::string& field, const std::string& text, int32_t min, int32_t max)
{
    // Empty text starts out as no number, so it gets the message that the value is kept.
    bool ok = !text.empty();
    const int32_t typed = StringToIntOrZero(text, &ok);
    if (!ok) return KeptMessage(field);
    if (typed >= min && typed <= max) return "";
    // With a range of 1 to 100, typing 250 names 100 as the value taken and typing 0 names 1.
    const std::string end = std::to_string(typed < min ? min : max);
    const std::string range = std::to_string(min) + " - " + std::to_string(max);
    if (English()) return "\"" + field + "\" takes " + range + "; set to " + end;
    return "「" + field + "」は " + range + " の範囲です。" + end + " にしました";
}

std::string TypedWidthMessage(const std::string& field, const std::string& text)
{
    bool ok = !text.empty();
    const double typed = StringToDouble(text, &ok);
    // Infinity and NaN count as no number. The width has no range here, so there is no message
    // about a nearest end.
    return ok && std::isfinite(typed) ? "" : KeptMessage(field);
}

}  // namespace vorn
