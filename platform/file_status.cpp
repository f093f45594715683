#include "platform/file_status.h"

#include <sys/stat.h>

namespace vorn {

namespace {

// stat of a path as the file search sees it: a trailing separator finds nothing.
bool StatPath(const std::string& path, struct stat& st)
{
    if (path.empty() || path.back() == '/') return false;
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

uint64_t GetFileSizeOf(const std::string& path)
{
    struct stat st {};
    if (!StatPath(path, st) || !S_ISREG(st.st_mode)) return 0;
    return static_cast<uint64_t>(st.st_size);
}

bool PathExists(const std::string& path)
{
    struct stat st {};
    return StatPath(path, st);
}

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return StatPath(path, st) && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return StatPath(path, st) && S_ISREG(st.st_mode);
}

}  // namespace vorn
