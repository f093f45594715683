// Fuzz target: the settings file as the program reads it at start-up, into
// the main window's settings and display options, the new-canvas dialog's,
// the recent files, scripts and folders, the recording window's and the
// script manager's. What was read is then written to a file as the program
// writes it when it quits, and that file read and written again: the second
// file must be the first, or a value the readers let in would change from
// run to run.
#include <cstdint>
#include <string>

#include "foundation/config_file.h"
#include "fuzz_input.h"
#include "fuzz_target.h"
#include "imageio/recording_settings.h"
#include "script/script_manage_settings.h"
#include "shell/main_window_settings.h"
#include "shell/new_window_settings.h"
#include "shell/recent_list.h"
#include "view/manga_system.h"

namespace {

using namespace vorn;

// The recent lists of the main window: section, key prefix and capacity.
struct TRecentList {
    const char* section;
    const char* prefix;
    int32_t capacity;
};
constexpr TRecentList kRecentLists[] = {{"Config", "MRUFiles", 16}, {"Config", "ScriptFiles", 5}, {"Config", "MRUFolders", 8}};
// The full-screen client size the placement falls back to, and the main
// window's place before the settings are read (they keep it for a window
// state they do not know).
constexpr int32_t kScreenWidth = 1920, kScreenHeight = 1040;
constexpr int32_t kWindowLeft = 0, kWindowTop = 0, kWindowWidth = 640, kWindowHeight = 480;

// Reads every section of `in` as the program does and writes it to `out`.
void ReadAndWrite(CConfigFile& in, CConfigFile& out)
{
    TMainWindowSettings main;
    main.left = kWindowLeft;
    main.top = kWindowTop;
    main.width = kWindowWidth;
    main.height = kWindowHeight;
    CMangaSystem system;
    LoadMainWindowSettings(in, kScreenWidth, kScreenHeight, main, system);
    ReadSavedLanguage(in, main);
    SaveMainWindowSettings(out, main, false, system);
    TNewWindowSettings canvas;
    LoadNewWindowSettings(in, canvas);
    SaveNewWindowSettings(out, canvas, true);
    for (const TRecentList& list : kRecentLists) {
        CMRU read, written;
        read.Bind(&in, list.capacity, list.section, list.prefix);
        read.Load();
        written.Bind(&out, list.capacity, list.section, list.prefix);
        for (int32_t i = read.GetCount() - 1; i >= 0; --i) written.Add(read.GetItem(i));
        written.Save();
    }
    TRecordingFields recording;
    LoadRecordingFields(in, recording);
    SaveRecordingFields(out, recording);
    TScriptManageSettings scripts;
    scripts.Load(in);
    scripts.Save(out);
}

}  // namespace

VORN_FUZZ_TARGET(settings_file)
{
    CConfigFile file, once, reread, twice;
    file.Load(FuzzInputPath(".xml", data, size));
    ReadAndWrite(file, once);
    const std::string& written = FuzzInputPath(".xml", nullptr, 0);
    if (!once.Save(written) || !reread.Load(written)) __builtin_trap();
    ReadAndWrite(reread, twice);
    if (once.ToXml() != twice.ToXml()) __builtin_trap();
    return 0;
}
