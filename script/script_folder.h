#pragma once
#include <string>
#include <vector>

namespace vorn {

// The script files of a folder and the names of new ones.

// The full paths of the files directly inside `folder` (ending in "/")
// whose extension is ".lua" in any case, sorted by name; none for a folder
// that is missing or holds none.
std::vector<std::string> ListScriptFiles(const std::string& folder);

// The file name a typed script name gives: the name without its extension
// (from the last "." after the last "/"), then ".lua"; "a.b" gives "a.lua".
std::string ScriptFileNameOf(const std::string& typed);

// What the new-script dialog says of a typed name in the root folder, and
// whether OK may make it.
struct TNewScriptCheck {
    bool ok = false;
    std::string status;
};
// OK only for a plain file name (no folder part, not "." or "..") whose file
// does not exist yet; the status says what OK would do or why it cannot.
TNewScriptCheck CheckNewScriptName(const std::string& root, const std::string& typed);

// Makes a new empty script file, failing when the file exists already.
bool CreateScriptFile(const std::string& path);
// Copies a script to a new file through a replacing save.
bool CopyScriptFile(const std::string& from, const std::string& to);

}  // namespace vorn
