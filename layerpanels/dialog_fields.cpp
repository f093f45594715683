/*
 * Turns dialog text into finite numbers, holds lengths, positions, line widths and scales within
 * the canvas limits, and formats opacity as percent text. The functions keep no state of their
 * own.
 */
#include "layerpanels/dialog_fields.h"

#include <algorithm>
#include <cmath>

#include "document/manga_core.h"
#include "foundation/engine_env.h"
#include "foundation/numeric.h"
#include "foundation/xml_access.h"

namespace vorn {

bool ParseFieldNumber(const std::string& text, double& value)
{
    if (text.empty()) return false;
    bool ok = true;
    const double number = StringToDouble(text, &ok);
    // NaN and infinity are refused as well, since std::clamp would hand a NaN through to the
    // caller unchanged.
    if (!ok || !std::isfinite(number)) return false;
    value = number;
    return true;
}

std::string NotANumberMessage(const std::string& field)
{
    if (GetEngineEnv().language == 1) return "\"" + field + "\" is no number; it keeps its last value";
    return "「" + field + "」は数値ではないため、前の値のままです";
}

double ClampLength(double pixels)
{
    return std::clamp(pixels, 1.0, static_cast<double>(kMaxCanvasSide));
}

double ClampPosition(double pixels)
{
    return std::clamp(pixels, -static_cast<double>(kMaxCanvasSide), static_cast<double>(kMaxCanvasSide));
}

double ClampLineWidth(double pixels)
{
    return std::clamp(pixels, 0.0, static_cast<double>(kMaxCanvasSide));
}

double ClampScale(double factor)
{
    return ClampPosition(factor);
}

std::string AlphaPercentRounded(double alpha)
{
    // 127 gives 49.8 and so "50%", where the truncating version below shows "49%".
    return std::to_string(static_cast<int32_t>(RoundHalfAway(alpha * 100 / 255))) + "%";
}

std::string AlphaPercentTruncated(double alpha)
{
    return std::to_string(static_cast<int32_t>(alpha / 255 * 100)) + "%";
}

}  // namespace vorn
