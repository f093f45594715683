#include "platform/safe_save.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vorn {

namespace {

int CreateTemporary(const std::string& path, std::string* tempPath)
{
    static unsigned serial = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tempPath = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(serial++);
        int fd = open(tempPath->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool WriteAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool SaveFileReplacing(const std::string& path, const void* data, size_t size)
{
    std::string temp;
    int fd = CreateTemporary(path, &temp);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, data, size) && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
}

}  // namespace vorn
