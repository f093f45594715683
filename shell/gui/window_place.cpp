#include "shell/gui/window_place.h"

#include "foundation/config_file.h"
#include "platform/gui/form.h"
#include "platform/gui/screens.h"

namespace vorn {

bool LoadWindowPlace(TForm& form, const CConfigFile& config, const char* section)
{
    int32_t value = 0;
    if (!config.GetNum(section, "Left", value)) return false;
    form.Left = value;
    if (config.GetNum(section, "Top", value)) form.Top = value;
    if (config.GetNum(section, "ClientWidth", value)) form.ClientWidth = value;
    if (config.GetNum(section, "ClientHeight", value)) form.ClientHeight = value;
    return true;
}

void SaveWindowPlace(const TForm& form, CConfigFile& config, const char* section)
{
    config.SetNum(section, "Left", form.Left());
    config.SetNum(section, "Top", form.Top());
    config.SetNum(section, "ClientWidth", form.ClientWidth());
    config.SetNum(section, "ClientHeight", form.ClientHeight());
}

void PlaceAtBottomLeft(TForm& form)
{
    form.Left = 0;
    form.Top = GetSystemMetric(kMetricFullScreenHeight) - form.Height();
}

}  // namespace vorn
