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

bool LoadToolWindowPlace(TForm& form, const CConfigFile& config, const char* section, bool withSize)
{
    QRect place = form.Place();
    int32_t left = 0, top = place.y();
    if (!config.GetNum(section, "Left", left)) return false;
    config.GetNum(section, "Top", top);
    if (!OnSomeMonitor(left, top)) return false;
    place.moveTo(left, top);
    form.SetPlace(place);
    if (withSize) {
        int32_t value = 0;
        if (config.GetNum(section, "ClientWidth", value) && value > 0) form.ClientWidth = value;
        if (config.GetNum(section, "ClientHeight", value) && value > 0) form.ClientHeight = value;
    }
    return true;
}

void StoreToolWindowPlace(const TForm& form, CConfigFile& config, const char* section, bool withSize)
{
    const QRect place = form.Place();
    config.SetNum(section, "Left", place.x());
    config.SetNum(section, "Top", place.y());
    if (withSize) {
        config.SetNum(section, "ClientWidth", form.ClientWidth());
        config.SetNum(section, "ClientHeight", form.ClientHeight());
    }
}

}  // namespace vorn
