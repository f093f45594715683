#pragma once
#include <cstdint>
#include <string>

namespace vorn {

// Size in bytes of an existing regular file; 0 when it does not exist, is not
// a regular file or cannot be examined (the same as for an empty file).
uint64_t GetFileSizeOf(const std::string& path);

// True when anything (a file or a folder) exists under the path. A path that
// ends in "/" is never found, as a folder is named without it.
bool PathExists(const std::string& path);

// True when the path names an existing folder (given without a trailing "/").
bool IsDirectory(const std::string& path);

// True when the path names an existing regular file (not a folder, pipe or
// device), after following links.
bool IsRegularFile(const std::string& path);

}  // namespace vorn
