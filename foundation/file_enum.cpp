/*
 * Walks a directory tree through the POSIX directory calls and gathers full paths, which callers
 * then read by index. Names are tested as they are found, so filters must be added before the
 * walk; a second walk appends to the first one's results unless the list is cleared.
 */
#include "foundation/file_enum.h"

#include <dirent.h>
#include <sys/stat.h>

#include "foundation/text_convert.h"
#include "platform/tick_clock.h"

namespace vorn {

void CFileEnum::Clear() { files.clear(); }

void CFileEnum::AddFilter(const std::string& extension) { filters.push_back(extension); }

bool CFileEnum::MatchesFilter(const std::string& extension) const
{
    if (filters.empty()) return true;
    for (const std::string& f : filters) {
        if (f == extension) return true;
    }
    return false;
}

std::string CFileEnum::GetFile(int32_t index) const
{
    if (index < 0 || index >= GetCount()) return std::string();
    return files[static_cast<size_t>(index)];
}

void CFileEnum::Enumerate(const std::string& folder, bool recursive, uint32_t start,
                          uint32_t budget)
{
    // Every depth gets the same start, so the budget covers the whole walk, not each folder.
    if (GetTickMs() - start > budget) return;
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = folder + name;
        struct stat st;
        // lstat describes the link itself, so a link back to a parent folder cannot make the
        // recursion endless.
        if (lstat(path.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (recursive) Enumerate(path + "/", recursive, start, budget);
            continue;
        }
        // A link counts as what it points to; a link to a folder is skipped.
        if (S_ISLNK(st.st_mode) && stat(path.c_str(), &st) != 0) continue;
        if (!S_ISREG(st.st_mode)) continue;
        // Only the name is lowered, so a filter added as ".PNG" matches nothing.
        if (MatchesFilter(LowerCase(ExtensionOf(name)))) files.push_back(path);
    }
    closedir(dir);
}

}  // namespace vorn
