#pragma once
#include <cstdint>
#include <cstdio>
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
// device), after following links. This is the check every open of a
// person's file makes before a reader touches it: looking costs nothing and
// never waits, where opening a pipe waits for a writer and opening a device
// may act on it.
bool IsRegularFile(const std::string& path);

// The path itself when something exists under it; otherwise the entry of
// its folder whose name differs from the path's only in the case of the
// extension ("PAGE.KELBIN" for "PAGE.kelbin", as a pair copied from a disk
// that ignores case may be), or the path itself when there is none.
std::string WithExtensionCaseFound(const std::string& path);

// The folder part of a path up to and including its last "/"; "" for a
// bare file name.
std::string FolderOf(const std::string& path);

// The process's current folder as the system gives it, bytes unchanged (a
// folder name need not be UTF-8); "" when it cannot be read.
std::string CurrentFolder();

// The file a path names: the path with its symbolic links followed
// (relative ones read from the folder of the link), also when the last one
// names nothing yet; "" when they form a loop.
std::string FollowLinks(const std::string& path);

// What tells whether a file changed since it was last looked at: its size
// and the time of its last change, in nanoseconds.
struct TFileStamp {
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const TFileStamp& other) const { return size == other.size && modifiedNs == other.modifiedNs; }
};
// The stamp of a regular file (links followed); false for anything else.
bool GetFileStamp(const std::string& path, TFileStamp& stamp);

// Opens a regular file (links followed) for reading in binary mode, without
// ever waiting: the file is opened and read non-blocking and given up unless
// it is a regular file, so a pipe or device put in its place after a check is
// not read either, and a kernel file that only looks regular (/proc/kmsg)
// fails a read that has nothing to give. Null when it cannot be opened or
// is no regular file; the caller closes the stream with fclose.
std::FILE* OpenRegularFileForReading(const std::string& path);

}  // namespace vorn
