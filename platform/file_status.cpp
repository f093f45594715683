#include "platform/file_status.h"

#include <climits>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

// Links followed before a path counts as a loop, as the system's own limit.
constexpr int kMaxLinkHops = 40;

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

std::string WithExtensionCaseFound(const std::string& path)
{
    if (PathExists(path)) return path;
    const std::string folder = FolderOf(path), name = path.substr(folder.size());
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return path;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return path;
    std::string found = path;
    while (const dirent* entry = readdir(dir)) {
        const std::string other = entry->d_name;
        if (other.size() == name.size() && other.compare(0, dot, name, 0, dot) == 0 &&
            strcasecmp(other.c_str() + dot, name.c_str() + dot) == 0) {
            found = folder + other;
            break;
        }
    }
    closedir(dir);
    return found;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string CurrentFolder()
{
    std::string folder(PATH_MAX, '\0');
    if (!getcwd(&folder[0], folder.size())) return std::string();
    folder.resize(folder.find('\0'));
    return folder;
}

std::string FollowLinks(const std::string& path)
{
    std::string resolved = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        char buffer[PATH_MAX];
        const ssize_t n = readlink(resolved.c_str(), buffer, sizeof buffer);
        if (n < 0 || static_cast<size_t>(n) >= sizeof buffer) return resolved;
        const std::string link(buffer, static_cast<size_t>(n));
        resolved = link[0] == '/' ? link : FolderOf(resolved) + link;
    }
    return std::string();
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
    // O_NONBLOCK makes opening a pipe return at once, and stays: a file on
    // disk reads the same with it, while a kernel file that stat calls
    // regular, such as /proc/kmsg, fails its read instead of waiting for
    // data that may never come. O_NOCTTY keeps a terminal from becoming ours.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* stream = fdopen(fd, "rb");
    if (!stream) ::close(fd);
    return stream;
}

}  // namespace vorn
