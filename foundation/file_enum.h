#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// Lists the files of a folder, optionally with its subfolders, keeping those
// whose lower-cased extension is accepted. Symbolic links to folders are not
// followed; only regular files (or links to them) are listed.
class CFileEnum {
public:
    // Empties the list of files; the filters stay.
    void Clear();
    // An extension in lower case with its dot (".png").
    void AddFilter(const std::string& extension);
    // True when there are no filters or one equals the extension exactly.
    bool MatchesFilter(const std::string& extension) const;
    // Appends the accepted files of `folder` (ending in "/") depth-first. The
    // time budget is tested once per folder on entry: a folder begun is listed
    // to its end, only the descent into further folders stops.
    void Enumerate(const std::string& folder, bool recursive, uint32_t start, uint32_t budget);
    // Entry `index` of the list; "" outside it.
    std::string GetFile(int32_t index) const;
    int32_t GetCount() const { return static_cast<int32_t>(files.size()); }

    std::vector<std::string> files;
    std::vector<std::string> filters;
};

}  // namespace vorn
