#include "platform/safe_save.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_status.h"

namespace vorn {

namespace {

const char kPrivatePrefix[] = ".kelpad-";
const char kPrivateSuffix[] = ".tmp";
constexpr int kMaxNameAttempts = 100;

// The part of a private name after its serial: the suffix alone, or a tag
// and the suffix.
std::string PrivateEnding(const std::string& tag)
{
    return (tag.empty() ? std::string() : "." + tag) + kPrivateSuffix;
}

// A private name in the folder, unique within this process.
std::string PrivateName(const std::string& folder, const std::string& tag)
{
    static std::atomic<unsigned> serial{0};
    return folder + kPrivatePrefix + std::to_string(getpid()) + "-" + std::to_string(serial++) + PrivateEnding(tag);
}

// The process id of one of our private names with the tag; 0 for any other
// name (an untagged name with a tag, too).
pid_t PrivateNameOwner(const char* name, const std::string& tag)
{
    const std::string ending = PrivateEnding(tag);
    const size_t prefix = sizeof kPrivatePrefix - 1, suffix = ending.size();
    const size_t length = std::strlen(name);
    if (length <= prefix + suffix || std::strncmp(name, kPrivatePrefix, prefix) != 0 ||
        std::strcmp(name + length - suffix, ending.c_str()) != 0)
        return 0;
    long pid = 0;
    const char* p = name + prefix;
    for (; *p >= '0' && *p <= '9' && pid <= INT_MAX / 10; ++p) pid = pid * 10 + (*p - '0');
    if (p == name + prefix || *p != '-') return 0;
    for (++p; *p >= '0' && *p <= '9'; ++p) {}
    return p == name + length - suffix ? static_cast<pid_t>(pid) : 0;
}

bool IsProcessAlive(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

// Whether no process holds a lock on the file.
bool IsUnlocked(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    const bool unlocked = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    return unlocked;
}

// Removes the untagged private files of dead processes that nobody holds
// from the folder: what saves killed on the way left behind. Tagged ones are
// their writer's to sweep.
void RemoveStaleFiles(const std::string& folder)
{
    for (const std::string& path : StalePrivateFiles(folder, "")) unlink(path.c_str());
}

// Gives a new file the permissions of the old one it replaces, and its owner
// and group as far as the system lets this process. False when the system
// refused part of it, which a save accepts: without the right the new file
// stays ours, and file systems without permissions keep their own.
bool TakeOwnerAndMode(int fd, const struct stat& old)
{
    const bool owner =
        fchown(fd, old.st_uid, old.st_gid) == 0 || fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
    return fchmod(fd, old.st_mode & 07777) == 0 && owner;
}

// A new private file beside the target, locked while it is written.
int CreatePrivateFile(const std::string& target, const std::string& tag, std::string& tempPath)
{
    struct stat old;
    const bool replaces = stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    const std::string folder = FolderOf(target);
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        tempPath = PrivateName(folder, tag);
        // A file that replaces another is private until it has its mode.
        const int fd = open(tempPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, replaces ? 0600 : 0666);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        flock(fd, LOCK_EX | LOCK_NB);
        if (replaces) TakeOwnerAndMode(fd, old);
        return fd;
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

// Flushes the folder's entries to disk, so that a rename in it survives a
// power loss. The file is in place already: a folder that cannot be flushed
// leaves it there.
void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Keeps the old file of a target reachable under a private name: a second
// link to it, or where the file system has none, the file moved there.
// `kept` stays "" when there is no old file to keep.
bool KeepOldFile(const std::string& target, const std::string& tag, std::string& kept)
{
    kept.clear();
    struct stat st;
    if (lstat(target.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISREG(st.st_mode)) return true;
    for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
        const std::string name = PrivateName(FolderOf(target), tag);
        if (link(target.c_str(), name.c_str()) == 0 ||
            (errno != EEXIST && std::rename(target.c_str(), name.c_str()) == 0)) {
            kept = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    struct stat sa, sb;
    return lstat(a.c_str(), &sa) == 0 && lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Puts the kept old file back at the target; a target that had none is
// removed.
void RestoreOldFile(const std::string& target, const std::string& kept)
{
    if (kept.empty()) {
        unlink(target.c_str());
    } else if (IsSameFile(target, kept)) {
        unlink(kept.c_str());
    } else {
        std::rename(kept.c_str(), target.c_str());
    }
}

// Whether a save may put a file at the path: nothing is there, or a
// regular file that may be written. A pipe, device, socket or folder stays
// as it is, and so does a file marked read-only (no write permission for
// anyone, or none for this process): renaming over it would need only the
// folder's permission and so would undo the mark.
bool IsReplaceable(const std::string& path)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return errno == ENOENT;
    return S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0 && access(path.c_str(), W_OK) == 0;
}

}  // namespace

std::vector<std::string> StalePrivateFiles(const std::string& folder, const std::string& tag)
{
    std::vector<std::string> stale;
    DIR* d = opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return stale;
    while (const dirent* e = readdir(d)) {
        const pid_t owner = PrivateNameOwner(e->d_name, tag);
        if (owner <= 0 || IsProcessAlive(owner)) continue;
        const std::string path = folder + e->d_name;
        if (IsUnlocked(path)) stale.push_back(path);
    }
    closedir(d);
    return stale;
}

CReplacingFile::~CReplacingFile() { Abandon(); }

bool CReplacingFile::Open(const std::string& path, const std::string& privateTag)
{
    Abandon();
    target = FollowLinks(path);
    tag = privateTag;
    failed = false;
    finished = false;
    if (!target.empty() && target.back() != '/' && IsReplaceable(target)) {
        RemoveStaleFiles(FolderOf(target));
        fd = CreatePrivateFile(target, tag, temp);
        if (fd >= 0) return true;
    }
    temp.clear();
    failed = true;
    return false;
}

bool CReplacingFile::Write(const void* data, size_t size)
{
    if (failed || fd < 0 || finished) return false;
    if (size > 0 && !WriteAll(fd, data, size)) failed = true;
    return !failed;
}

bool CReplacingFile::Seek(int64_t offset)
{
    if (failed || fd < 0 || finished) return false;
    if (offset < 0 || lseek(fd, static_cast<off_t>(offset), SEEK_SET) != static_cast<off_t>(offset)) failed = true;
    return !failed;
}

bool CReplacingFile::TruncateTo(int64_t size)
{
    if (fd < 0 || finished || size < 0) return false;
    failed = ftruncate(fd, static_cast<off_t>(size)) != 0 ||
             lseek(fd, static_cast<off_t>(size), SEEK_SET) != static_cast<off_t>(size);
    return !failed;
}

bool CReplacingFile::Finish()
{
    if (finished || fd < 0) return finished && !failed;
    // The file stays open, and so locked, until it is published.
    if (!failed && fsync(fd) == 0) {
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
        SyncFolder(FolderOf(target));
        Abandon();
        return true;
    }
    failed = true;
    Abandon();
    return false;
}

bool CReplacingFile::Commit() { return Finish() && Publish(); }

void CReplacingFile::Abandon()
{
    if (!temp.empty()) unlink(temp.c_str());
    if (fd >= 0) close(fd);
    fd = -1;
    temp.clear();
    finished = false;
}

bool PublishTogether(CReplacingFile* const* files, size_t count)
{
    std::vector<std::string> kept(count);
    size_t published = 0;
    bool ok = true;
    for (; ok && published < count; ++published) {
        CReplacingFile& file = *files[published];
        const bool last = published + 1 == count;
        ok = (last || KeepOldFile(file.TargetPath(), file.PrivateTag(), kept[published])) && file.Publish();
        if (!ok && !kept[published].empty()) RestoreOldFile(file.TargetPath(), kept[published]);
    }
    for (size_t i = 0; i < count; ++i) {
        if (ok) {
            if (!kept[i].empty()) unlink(kept[i].c_str());
        } else if (i + 1 < published) {
            RestoreOldFile(files[i]->TargetPath(), kept[i]);
        } else {
            files[i]->Abandon();
        }
    }
    return ok;
}

bool SaveFileReplacing(const std::string& path, const void* data, size_t size)
{
    CReplacingFile file;
    return file.Open(path) && file.Write(data, size) && file.Commit();
}

}  // namespace vorn
