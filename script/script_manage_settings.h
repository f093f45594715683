#pragma once
#include <cstdint>
#include <string>

namespace vorn {

class CConfigFile;

// The script manager's section of the settings file: the root folder of the
// scripts under "Left" (a text; the window's position is not kept) and the
// client size. A key missing or of the wrong kind keeps its default.
struct TScriptManageSettings {
    static constexpr int32_t kDefaultClientWidth = 512;
    static constexpr int32_t kDefaultClientHeight = 388;

    std::string root;
    int32_t clientWidth = kDefaultClientWidth;
    int32_t clientHeight = kDefaultClientHeight;

    void Load(const CConfigFile& config);
    void Save(CConfigFile& config) const;
};

}  // namespace vorn
