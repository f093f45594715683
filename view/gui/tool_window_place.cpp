#include "view/gui/tool_window_place.h"

#include <QRect>

#include "foundation/config_file.h"
#include "platform/gui/form.h"
#include "platform/gui/screens.h"

namespace vorn {

namespace {

// Whether a window with its top-left corner at the point can be reached:
// the point lies on one of the monitors.
bool OnSomeMonitor(int x, int y)
{
    for (const TMonitorRect& m : ListMonitors()) {
        if (x >= m.x && x < m.x + m.width && y >= m.y && y < m.y + m.height) return true;
    }
    return false;
}

}  // namespace

bool LoadToolWindowPlace(TForm& form, const CConfigFile& config, const char* section, TPlaceSize size)
{
    int32_t left = 0, top = form.Place().y();
    if (!config.GetNum(section, "Left", left)) return false;
    config.GetNum(section, "Top", top);
    if (!OnSomeMonitor(left, top)) return false;
    if (size == TPlaceSize::kClient) {
        int32_t value = 0;
        if (config.GetNum(section, "ClientWidth", value) && value > 0) form.ClientWidth = value;
        if (config.GetNum(section, "ClientHeight", value) && value > 0) form.ClientHeight = value;
    }
    QRect place = form.Place();
    if (size == TPlaceSize::kPlace) {
        int32_t value = 0;
        if (config.GetNum(section, "Width", value) && value > 0) place.setWidth(value);
        if (config.GetNum(section, "Height", value) && value > 0) place.setHeight(value);
    }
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
