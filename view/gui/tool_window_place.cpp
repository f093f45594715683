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

struct TSizeKeys {
    const char* width;
    const char* height;
};

TSizeKeys SizeKeys(TPlaceSize size)
{
    return size == TPlaceSize::kOuter ? TSizeKeys{"Width", "Height"} : TSizeKeys{"ClientWidth", "ClientHeight"};
}

}  // namespace

bool LoadToolWindowPlace(TForm& form, const CConfigFile& config, const char* section, TPlaceSize size)
{
    int32_t left = 0, top = form.Place().y();
    if (!config.GetNum(section, "Left", left)) return false;
    config.GetNum(section, "Top", top);
    if (!OnSomeMonitor(left, top)) return false;
    // The size first: the origin is that of the window's frame.
    if (size != TPlaceSize::kNone) {
        const TSizeKeys keys = SizeKeys(size);
        const bool outer = size == TPlaceSize::kOuter;
        int32_t value = 0;
        if (config.GetNum(section, keys.width, value) && value > 0) {
            if (outer) form.Width = value;
            else form.ClientWidth = value;
        }
        if (config.GetNum(section, keys.height, value) && value > 0) {
            if (outer) form.Height = value;
            else form.ClientHeight = value;
        }
    }
    QRect place = form.Place();
    place.moveTo(left, top);
    form.SetPlace(place);
    return true;
}

void StoreToolWindowPlace(const TForm& form, CConfigFile& config, const char* section, TPlaceSize size)
{
    const QRect place = form.Place();
    config.SetNum(section, "Left", place.x());
    config.SetNum(section, "Top", place.y());
    if (size == TPlaceSize::kNone) return;
    const TSizeKeys keys = SizeKeys(size);
    const bool outer = size == TPlaceSize::kOuter;
    config.SetNum(section, keys.width, outer ? form.Width() : form.ClientWidth());
    config.SetNum(section, keys.height, outer ? form.Height() : form.ClientHeight());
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
