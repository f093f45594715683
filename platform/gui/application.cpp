#include "platform/gui/application.h"

#include <cstdlib>

#include "platform/gui/font_aliases.h"

namespace vorn {

void PrepareWindowSystem()
{
    setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
    setenv("QT_SCALE_FACTOR", "1", 1);
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    unsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
    InstallFontAliases();
}

void InstallWindowLayer() {}

}  // namespace vorn
