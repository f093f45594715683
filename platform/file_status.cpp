#include "platform/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool GetFileStamp(const std::string& path, TFileStamp& stamp)
{
    constexpr int64_t kNsPerSecond = 1000000000;
    struct stat st {};
    if (!StatPath(path, st) || !S_ISREG(st.st_mode)) return false;
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * kNsPerSecond + st.st_mtim.tv_nsec;
    return true;
}

std::FILE* OpenRegularFileForReading(const std::string& path)
{
    // O_NONBLOCK makes opening a pipe return at once; O_NOCTTY keeps a
    // terminal from becoming ours.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* stream = fdopen(fd, "rb");
    if (!stream) ::close(fd);
    return stream;
}

}  // namespace vorn
