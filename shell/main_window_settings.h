#pragma once
#include <cstdint>
#include <string>

namespace vorn {

class CConfigFile;
class CMangaSystem;

// The main window's own part of the section "MainWindow": its place, the
// size of new document windows, the file dialogs' last paths, the tablet
// options and the language keys. The display options go to CMangaSystem.
struct TMainWindowSettings {
    static constexpr int32_t kDefaultChildSize = 550;
    static constexpr int32_t kMinChildSize = 64;
    static constexpr int32_t kMinWindowSize = 100, kMaxWindowSize = 32760;

    int32_t left = 0, top = 0, width = 0, height = 0;
    bool maximized = false;
    int32_t childClientWidth = kDefaultChildSize;
    int32_t childClientHeight = kDefaultChildSize;
    int32_t lastOpenFilterIndex = 0;
    std::string lastOpenFile;
    std::string lastSaveFile;
    bool mouseCoordinatesRead = false;  // the key was present
    bool mouseCoordinates = false;
    int32_t tabletMode = 0;
    bool tabletModeRead = false;  // the key was present: the tablet is reopened in that mode
    bool saveLanguage = false;
    bool english = false;  // the English captions are shown
};

// The settings section of the main window.
constexpr const char* kMainWindowSection = "MainWindow";

// Reads the section into the settings and the system's display options.
// `settings` comes in with the window's current place; without "WindowState"
// the window goes to (0, 0) at the full-screen client size given, which also
// bounds the size of new document windows; a maximised window reads its
// normal size, which it takes when it is restored. Every
// number is kept inside the range of the dialog or control that sets it, and
// a key that is missing (or was malformed in the file) keeps its default.
void LoadMainWindowSettings(const CConfigFile& config, int32_t fullScreenWidth, int32_t fullScreenHeight,
                            TMainWindowSettings& settings, CMangaSystem& system);

// The saved language as the start-up finisher reads it: `saveLanguage`
// when "SaveLanguage" is stored and true, and only then `english` when
// "Language" is exactly "English" (no other case or spacing). The rest of
// `settings` is left as it is.
void ReadSavedLanguage(const CConfigFile& config, TMainWindowSettings& settings);

// Writes the section. A minimised window (`minimized`) writes only its
// left and top, so its last normal size stays in the store; a maximised
// one writes its normal size as `width` and `height`.
void SaveMainWindowSettings(CConfigFile& config, const TMainWindowSettings& settings, bool minimized,
                            const CMangaSystem& system);

}  // namespace vorn
