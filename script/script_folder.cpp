/*
 * Lists the scripts of a folder, checks names typed for new ones, and creates or copies script
 * files. The name check builds the final file name and explains its verdict in a message, but
 * touches nothing on disk; creating and copying take complete paths and do not repeat it.
 */
#include "script/script_folder.h"

#include <algorithm>
#include <cctype>
#include <fcntl.h>
#include <unistd.h>

#include "foundation/file_enum.h"
#include "platform/file_status.h"
#include "platform/safe_save.h"
#include "platform/tick_clock.h"
#include "script/script_loader.h"

namespace vorn {

namespace {

constexpr char kScriptExtension[] = ".lua";
constexpr uint32_t kListBudgetMs = 3000;

// A name that says where the file goes rather than what it is called: a
// folder part in either slash, a drive ("C:"), ".", ".." or a zero byte.
bool HasPlacePart(const std::string& typed)
{
    // isalpha is undefined for negative values, which bytes of Japanese text can be where char is
    // signed.
    const bool drive = typed.size() >= 2 && std::isalpha(static_cast<unsigned char>(typed[0])) && typed[1] == ':';
    // The explicit length 3 brings the zero byte into the searched set.
    return drive || typed == "." || typed == ".." || typed.find_first_of(std::string("/\\\0", 3)) != std::string::npos;
}

std::string FileNamePart(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::vector<std::string> ListScriptFiles(const std::string& folder)
{
    if (folder.empty()) return {};
    CFileEnum files;
    files.AddFilter(kScriptExtension);
    files.Enumerate(folder, false, GetTickMs(), kListBudgetMs);
    std::vector<std::string> paths = files.files;
    // Orders by the bytes of the file name alone, so capitals come before small letters.
    std::sort(paths.begin(), paths.end(),
              [](const std::string& a, const std::string& b) { return FileNamePart(a) < FileNamePart(b); });
    return paths;
}

std::string ScriptFileNameOf(const std::string& typed)
{
    const size_t slash = typed.find_last_of('/');
    const size_t dot = typed.find_last_of('.');
    // A dot counts only after the last slash: "draw.txt" becomes "draw.lua", but "a.b/c" becomes
    // "a.b/c.lua".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? typed.substr(0, dot) : typed) + kScriptExtension;
}

TNewScriptCheck CheckNewScriptName(const std::string& root, const std::string& typed)
{
    TNewScriptCheck check;
    if (typed.empty()) return check;
    const std::string name = ScriptFileNameOf(typed);
    if (HasPlacePart(typed)) {
        check.status = "スクリプト名にフォルダは指定できません";
        return check;
    }
    // Joined without a separator, so root must end in a slash.
    if (PathExists(root + name)) {
        check.status = name + " は既に存在しています";
        return check;
    }
    check.ok = true;
    check.status = name + " を作成します";
    return check;
}

bool CreateScriptFile(const std::string& path)
{
    // O_EXCL makes this fail when the file exists, even if it appeared after the name was checked.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    return ::close(fd) == 0;
}

bool CopyScriptFile(const std::string& from, const std::string& to)
{
    std::string bytes;
    // A failed read stops here, leaving the target untouched.
    return ReadScriptFile(from, bytes) && SaveFileReplacing(to, bytes.data(), bytes.size());
}

}  // namespace vorn
