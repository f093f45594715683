#include "shell/gui/window_place.h"

#include <QRect>

#include "foundation/config_file.h"
#include "platform/gui/form.h"
#include "platform/gui/screens.h"

namespace vorn {

bool MoveToStoredOrigin(TForm& form, const CConfigFile& config, const char* section)
{
    QRect place = form.Place();
    int32_t value = 0;
    if (!config.GetNum(section, "Left", value)) return false;
    place.moveLeft(value);
    if (config.GetNum(section, "Top", value)) place.moveTop(value);
    form.SetPlace(place);
    return true;
}

void StoreOrigin(const TForm& form, CConfigFile& config, const char* section)
{
    const QRect place = form.Place();
    config.SetNum(section, "Left", place.x());
    config.SetNum(section, "Top", place.y());
}

bool LoadWindowPlace(TForm& form, const CConfigFile& config, const char* section)
{
    int32_t value = 0;
    if (!config.GetNum(section, "Left", value)) return false;
    MoveToStoredOrigin(form, config, section);
    if (config.GetNum(section, "ClientWidth", value)) form.ClientWidth = value;
    if (config.GetNum(section, "ClientHeight", value)) form.ClientHeight = value;
    return true;
}

void SaveWindowPlace(const TForm& form, CConfigFile& config, const char* section)
{
    StoreOrigin(form, config, section);
    config.SetNum(section, "ClientWidth", form.ClientWidth());
    config.SetNum(section, "ClientHeight", form.ClientHeight());
}

void PlaceAtBottomLeft(TForm& form)
{
    form.Left = 0;
    form.Top = GetSystemMetric(kMetricFullScreenHeight) - form.Height();
}

void ToggleToolWindow(TForm* form, bool* wantVisible)
{
    if (!form) return;
    const bool show = !form->Visible();
    if (show) form->Show();
    else form->Hide();
    if (wantVisible) *wantVisible = show;
}

}  // namespace vorn
