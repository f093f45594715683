/*
 * Moves a tool window's place between a settings section and a struct, and on reading checks it
 * against the monitors. A key that does not read leaves the caller's value in the struct. The
 * struct is filled before the monitor check, so it may hold the stored place even when the result
 * is false.
 */
#include "layerpanels/tool_window_place.h"

#include <algorithm>

#include "foundation/config_file.h"

namespace vorn {

namespace {

bool Overlaps(const NRECT& a, const NRECT& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

bool ReadToolWindowPlace(const CConfigFile& config, const std::string& section, const std::vector<NRECT>& monitors,
                         TToolWindowPlace& place)
{
    int32_t value = 0;
    if (!config.GetNum(section, "Left", value)) return false;
    place.left = value;
    if (config.GetNum(section, "Top", value)) place.top = value;
    if (config.GetNum(section, "Width", value)) place.width = value;
    if (config.GetNum(section, "Height", value)) place.height = value;
    config.GetBool(section, "Visible", place.visible);
    // Width 0 at x 0 would miss a monitor starting there, as 0 < 0 + 0 fails; the raised size
    // serves this test alone.
    const NRECT window(place.left, place.top, std::max(place.width, 1), std::max(place.height, 1));
    return std::any_of(monitors.begin(), monitors.end(), [&](const NRECT& m) { return Overlaps(window, m); });
}

void WriteToolWindowPlace(CConfigFile& config, const std::string& section, const TToolWindowPlace& place)
{
    config.SetNum(section, "Left", place.left);
    config.SetNum(section, "Top", place.top);
    config.SetNum(section, "Width", place.width);
    config.SetNum(section, "Height", place.height);
    config.SetBool(section, "Visible", place.visible);
}

}  // namespace vorn
