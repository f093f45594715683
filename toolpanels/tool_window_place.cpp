/*
 * Restores a tool window's place from its settings section and stores it there again. Reading
 * checks the kinds of the stored values first, then lays them over a copy of the current place,
 * and hands the copy back once its size and position pass. Writing uses the same five keys and
 * kinds, so a stored place can be read back.
 */
#include "toolpanels/tool_window_place.h"

#include "foundation/config_file.h"

namespace vorn {

namespace {

// A stored key of the wrong kind: the section was not written by us.
bool StoredAsOther(const CConfigFile& config, const char* section, const char* key, int8_t type)
{
    const CConfigValue* entry = config.FindEntry(section, key);
    // A missing key is no mismatch; the reader decides what its absence means.
    return entry && entry->type != type;
}

bool OnSomeMonitor(const NRECT& rect, const std::vector<NRECT>& monitors)
{
    // Without a monitor list there is nothing to test against, so the place is accepted.
    if (monitors.empty()) return true;
    for (const NRECT& m : monitors) {
        NRECT common;
        common.Intersect(rect, m);
        if (!common.IsEmpty()) return true;
    }
    return false;
}

}  // namespace

bool ReadToolWindowPlace(const CConfigFile& config, const char* section, const std::vector<NRECT>& monitors,
                         TToolWindowPlace& in_out_place)
{
    static const char* const kNumbers[] = {"Left", "Top", "Width", "Height"};
    for (const char* key : kNumbers) {
        if (StoredAsOther(config, section, key, CConfigValue::kNum)) return false;
    }
    if (StoredAsOther(config, section, "Visible", CConfigValue::kBool)) return false;
    // Work goes on in a copy so that a refusal further down leaves the caller's place untouched.
    TToolWindowPlace place = in_out_place;
    if (!config.GetNum(section, "Left", place.rect.x)) return false;
    config.GetNum(section, "Top", place.rect.y);
    config.GetNum(section, "Width", place.rect.width);
    config.GetNum(section, "Height", place.rect.height);
    place.visible = true;
    config.GetBool(section, "Visible", place.visible);
    // Checked after merging, so a current size kept for a missing key must pass too; 0 and 16385
    // are both refused.
    const auto sideOk = [](int32_t side) { return side >= 1 && side <= kMaxToolWindowSide; };
    if (!sideOk(place.rect.width) || !sideOk(place.rect.height)) return false;
    if (!OnSomeMonitor(place.rect, monitors)) return false;
    in_out_place = place;
    return true;
}

void WriteToolWindowPlace(CConfigFile& config, const char* section, const TToolWindowPlace& place)
{
    config.SetNum(section, "Left", place.rect.x);
    config.SetNum(section, "Top", place.rect.y);
    config.SetNum(section, "Width", place.rect.width);
    config.SetNum(section, "Height", place.rect.height);
    config.SetBool(section, "Visible", place.visible);
}

}  // namespace vorn
