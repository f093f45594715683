/*
 * Reads the settings into the struct's fields and writes them back under the same keys, so a saved
 * state loads again as it was if its sizes are in range.
 */
#include "script/script_manage_settings.h"

#include "foundation/config_file.h"

namespace vorn {

namespace {

constexpr char kSection[] = "ScriptManageWindow";
// Client sizes a settings file may give the window.
constexpr int32_t kMinClientSide = 64, kMaxClientSide = 8192;

}  // namespace

void TScriptManageSettings::Load(const CConfigFile& config)
{
    *this = TScriptManageSettings();
    // "tools" becomes "tools/", while an empty root stays empty, since a lone slash would name the
    // file system's root.
    if (config.GetString(kSection, "Left", root) && !root.empty() && root.back() != '/') root += '/';
    int32_t width = 0, height = 0;
    // A width of 63 or 8193 is ignored and leaves 512.
    if (config.GetNum(kSection, "ClientWidth", width) && width >= kMinClientSide && width <= kMaxClientSide)
        clientWidth = width;
    if (config.GetNum(kSection, "ClientHeight", height) && height >= kMinClientSide && height <= kMaxClientSide)
        clientHeight = height;
}

void TScriptManageSettings::Save(CConfigFile& config) const
{
    config.SetString(kSection, "Left", root);
    config.SetNum(kSection, "ClientWidth", clientWidth);
    config.SetNum(kSection, "ClientHeight", clientHeight);
}

}  // namespace vorn
