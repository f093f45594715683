/*
 * Writes a form's position, size and wanted flag to a settings section and reads them back.
 * Loading works out the stored rectangle and tests it against the monitors before it touches the
 * form, so a refused place changes nothing. Both directions choose their size keys through one
 * helper, so a section must be loaded with the same `clientSize` it was saved with.
 */
#include "toolpanels/gui/tool_window_place.h"

#include <QRect>

#include "foundation/config_file.h"
#include "platform/gui/form.h"
#include "platform/gui/screens.h"

namespace vorn {

namespace {

struct TSizeKeys {
    const char* width;
    const char* height;
};

TSizeKeys SizeKeys(bool clientSize)
{
    return clientSize ? TSizeKeys{"ClientWidth", "ClientHeight"} : TSizeKeys{"Width", "Height"};
}

// One shared pixel is enough. On a monitor 1920 wide starting at 0, a place with its left at 1919
// passes and one at 1920 does not.
bool OnSomeMonitor(const QRect& place)
{
    for (const TMonitorRect& m : ListMonitors()) {
        if (place.intersects(QRect(m.x, m.y, m.width, m.height))) return true;
    }
    return false;
}

}  // namespace

bool LoadToolWindowPlace(TForm& form, const CConfigFile* config, const char* section, bool& wantVisible,
                         bool clientSize)
{
    int32_t left = 0;
    if (!config || !config->GetNum(section, "Left", left)) return false;
    QRect place = form.Place();
    int32_t value = 0;
    place.moveLeft(left);
    if (config->GetNum(section, "Top", value)) place.moveTop(value);
    const TSizeKeys keys = SizeKeys(clientSize);
    int32_t width = 0, height = 0;
    // A size that is missing, zero or negative leaves the form's present size in that direction.
    const bool hasWidth = config->GetNum(section, keys.width, width) && width > 0;
    const bool hasHeight = config->GetNum(section, keys.height, height) && height > 0;
    if (!OnSomeMonitor(QRect(place.x(), place.y(), hasWidth ? width : place.width(),
                             hasHeight ? height : place.height()))) {
        return false;
    }
    // The size first: the origin is that of the window's own area.
    if (clientSize) {
        if (hasWidth) form.ClientWidth = width;
        if (hasHeight) form.ClientHeight = height;
    } else {
        if (hasWidth) form.Width = width;
        if (hasHeight) form.Height = height;
    }
    // Read again because the setters above have changed the size; `place` still holds the old one
    // and gives only the corner.
    QRect sized = form.Place();
    sized.moveTo(place.topLeft());
    form.SetPlace(sized);
    wantVisible = true;
    config->GetBool(section, "Visible", wantVisible);
    if (wantVisible) form.Show();
    return true;
}

void SaveToolWindowPlace(const TForm& form, CConfigFile* config, const char* section, bool wantVisible,
                         bool clientSize)
{
    if (!config) return;
    const QRect place = form.Place();
    config->SetNum(section, "Left", place.x());
    config->SetNum(section, "Top", place.y());
    const TSizeKeys keys = SizeKeys(clientSize);
    config->SetNum(section, keys.width, clientSize ? form.ClientWidth() : form.Width());
    config->SetNum(section, keys.height, clientSize ? form.ClientHeight() : form.Height());
    config->SetBool(section, "Visible", wantVisible);
}

}  // namespace vorn
