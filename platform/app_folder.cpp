/*
 * Works out the program's folder from the override or the environment, and creates it on request.
 * AppFolderPath only builds the text, while GetAppFolder also makes the folders. Nothing is
 * cached, so a new override counts from the next call.
 */
#include "platform/app_folder.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

std::string g_override;

std::string DefaultFolder()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/kelpad";
    const char* home = std::getenv("HOME");
    // Without a usable HOME, the account's entry in the user database gives the home folder.
    if (!home || !home[0]) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || !home[0]) return std::string();
    return std::string(home) + "/.config/kelpad";
}

// mkdir -p; true when the folder exists at the end.
bool MakeFolders(const std::string& folder)
{
    for (size_t i = 1; i <= folder.size(); ++i) {
        // Stops at each slash and at the end: "/a/b" makes "/a", then "/a/b".
        if (i < folder.size() && folder[i] != '/') continue;
        std::string part = folder.substr(0, i);
        // EEXIST also comes up for a plain file, which the final stat rejects.
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string AppFolderPath()
{
    std::string folder = g_override.empty() ? DefaultFolder() : g_override;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder.empty() ? folder : folder + "/";
}

std::string GetAppFolder()
{
    const std::string path = AppFolderPath();
    if (path.empty() || !MakeFolders(path.substr(0, path.size() - 1))) return std::string();
    return path;
}

void SetAppFolder(const std::string& folder) { g_override = folder; }

}  // namespace vorn
