#include "platform/safe_save.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vorn {

namespace {

// A new file of a name no other writer uses: the target's name, the process
// id and a serial, created exclusively.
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

CReplacingFile::~CReplacingFile() { Abandon(); }

bool CReplacingFile::Open(const std::string& path)
{
    Abandon();
    target = path;
    failed = false;
    finished = false;
    fd = CreateTemporary(path, &temp);
    if (fd >= 0) return true;
    temp.clear();
    failed = true;
    return false;
}

bool CReplacingFile::Write(const void* data, size_t size)
{
    if (failed || fd < 0) return false;
    if (size > 0 && !WriteAll(fd, data, size)) failed = true;
    return !failed;
}

bool CReplacingFile::Seek(int64_t offset)
{
    if (failed || fd < 0) return false;
    if (offset < 0 || lseek(fd, static_cast<off_t>(offset), SEEK_SET) != static_cast<off_t>(offset)) failed = true;
    return !failed;
}

bool CReplacingFile::TruncateTo(int64_t size)
{
    if (fd < 0 || size < 0) return false;
    failed = ftruncate(fd, static_cast<off_t>(size)) != 0 ||
             lseek(fd, static_cast<off_t>(size), SEEK_SET) != static_cast<off_t>(size);
    return !failed;
}

bool CReplacingFile::Finish()
{
    if (fd < 0) return finished && !failed;
    const bool synced = !failed && fsync(fd) == 0;
    const bool closed = close(fd) == 0;
    fd = -1;
    if (synced && closed) {
        finished = true;
        return true;
    }
    failed = true;
    Abandon();
    return false;
}

bool CReplacingFile::Publish()
{
    if (!finished || failed || temp.empty()) return false;
    if (std::rename(temp.c_str(), target.c_str()) == 0) {
        temp.clear();
        return true;
    }
    failed = true;
    Abandon();
    return false;
}

bool CReplacingFile::Commit() { return Finish() && Publish(); }

void CReplacingFile::Abandon()
{
    if (fd >= 0) close(fd);
    fd = -1;
    if (!temp.empty()) unlink(temp.c_str());
    temp.clear();
    finished = false;
}

bool SaveFileReplacing(const std::string& path, const void* data, size_t size)
{
    CReplacingFile file;
    return file.Open(path) && file.Write(data, size) && file.Commit();
}

}  // namespace vorn
