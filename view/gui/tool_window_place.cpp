/*
 * Keeps the place, size and visibility of tool windows in settings sections, over two paths. One
 * works on plain values: ReadToolWindowPlace checks a whole section against a monitor list handed
 * in and takes all of it or nothing. The other works on a live form, asks the desktop for the
 * monitors itself and takes over a usable size side by side. Both refuse a section without "Left",
 * so that the caller can fall back to a default place.
 */
#include "view/gui/tool_window_place.h"

#include <QRect>

#include "foundation/config_file.h"
#include "platform/gui/form.h"
#include "platform/gui/screens.h"

namespace vorn {

namespace {

// A stored key of the wrong kind: the section was not written by us.
bool StoredAsOther(const CConfigFile& config, const char* section, const char* key, int8_t type)
{
    // An absent key passes, since there is no entry to compare; only a key that is present with
    // another type counts.
    const CConfigValue* entry = config.FindEntry(section, key);
    return entry && entry->type != type;
}

bool OverlapsSomeMonitor(const NRECT& rect, const std::vector<NRECT>& monitors)
{
    if (monitors.empty()) return true;
    for (const NRECT& m : monitors) {
        NRECT common;
        common.Intersect(rect, m);
        // A shared strip is enough: a window 310 wide at x = -300 still shows 10 pixels on a
        // monitor starting at 0 and is kept. OnSomeMonitor would refuse it for its corner.
        if (!common.IsEmpty()) return true;
    }
    return false;
}

// Whether a window with its top-left corner at the point can be reached:
// the point lies on one of the monitors.
bool OnSomeMonitor(int x, int y)
{
    for (const TMonitorRect& m : ListMonitors()) {
        // The right and bottom edges are exclusive: on a monitor 1920 wide at x = 0, column 1919
        // is inside and 1920 is not.
        if (x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height) return true;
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
    // All reads go into a copy that is assigned only at the end, so a refusal halfway leaves the
    // caller's place whole.
    TToolWindowPlace place = in_out_place;
    if (!config.GetNum(section, "Left", place.rect.x)) return false;
    config.GetNum(section, "Top", place.rect.y);
    config.GetNum(section, "Width", place.rect.width);
    config.GetNum(section, "Height", place.rect.height);
    // Set before the read, so that a missing "Visible" does not inherit the caller's flag as the
    // numbers do.
    place.visible = true;
    config.GetBool(section, "Visible", place.visible);
    const auto sideOk = [](int32_t side) { return side >= 1 && side <= kMaxToolWindowSide; };
    // Tested after the merge, so a current size kept for a missing key has to be in range as well.
    if (!sideOk(place.rect.width) || !sideOk(place.rect.height)) return false;
    if (!OverlapsSomeMonitor(place.rect, monitors)) return false;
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

namespace {

std::vector<NRECT> ToRects(const std::vector<TMonitorRect>& monitors)
{
    std::vector<NRECT> rects;
    for (const TMonitorRect& m : monitors) rects.emplace_back(m.x, m.y, m.width, m.height);
    return rects;
}

}  // namespace

std::vector<NRECT> MonitorRects()
{
    return ToRects(ListMonitors());
}

std::vector<NRECT> MonitorAreaRects()
{
    return ToRects(ListMonitorAreas());
}

NRECT PlaceRect(const TForm& form)
{
    const QRect r = form.Place();
    return NRECT(r.x(), r.y(), r.width(), r.height());
}

bool LoadToolWindowPlace(TForm& form, const CConfigFile& config, const char* section, TPlaceSize size)
{
    int32_t left = 0, top = form.Place().y();
    if (!config.GetNum(section, "Left", left)) return false;
    config.GetNum(section, "Top", top);
    if (!OnSomeMonitor(left, top)) return false;
    const auto readSide = [&](const char* key, int32_t& value) {
        return config.GetNum(section, key, value) && value >= 1 && value <= kMaxToolWindowSide;
    };
    if (size == TPlaceSize::kClient) {
        int32_t value = 0;
        if (readSide("ClientWidth", value)) form.ClientWidth = value;
        if (readSide("ClientHeight", value)) form.ClientHeight = value;
    }
    // Read only after the client size was set, so that the rectangle carries the new size; an
    // earlier copy would put the old size back through SetPlace.
    QRect place = form.Place();
    if (size == TPlaceSize::kPlace) {
        int32_t value = 0;
        if (readSide("Width", value)) place.setWidth(value);
        if (readSide("Height", value)) place.setHeight(value);
    }
    // moveTo shifts the rectangle and keeps its size, whereas setX and setY would move one edge
    // and change it.
    place.moveTo(left, top);
    form.SetPlace(place);
    return true;
}

void StoreToolWindowPlace(const TForm& form, CConfigFile& config, const char* section, TPlaceSize size)
{
    const QRect place = form.Place();
    config.SetNum(section, "Left", place.x());
    config.SetNum(section, "Top", place.y());
    if (size == TPlaceSize::kPlace) {
        config.SetNum(section, "Width", place.width());
        config.SetNum(section, "Height", place.height());
    } else if (size == TPlaceSize::kClient) {
        config.SetNum(section, "ClientWidth", form.ClientWidth());
        config.SetNum(section, "ClientHeight", form.ClientHeight());
    }
}

bool LoadToolWindowState(TForm& form, const CConfigFile& config, const char* section, TPlaceSize size,
                         bool& wantVisible)
{
    if (!LoadToolWindowPlace(form, config, section, size)) return false;
    wantVisible = true;
    config.GetBool(section, "Visible", wantVisible);
    // Shown only once the place is set, so the window appears where it was stored. An unwanted
    // window is not hidden here.
    if (wantVisible) form.Show();
    return true;
}

void StoreToolWindowState(const TForm& form, CConfigFile& config, const char* section, TPlaceSize size,
                          bool wantVisible)
{
    StoreToolWindowPlace(form, config, section, size);
    config.SetBool(section, "Visible", wantVisible);
}

}  // namespace vorn
