#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// A file written under a private name in the target's folder and put in the
// target's place only once it is complete, so that the old file stays whole
// until then. The private file is created exclusively (no two writers can
// meet); every write and the flush to disk are checked, and the first
// failure sticks: later writes do nothing and Finish and Commit fail. A file
// neither committed nor published is removed when the object goes.
//
// A target that is a symbolic link is saved over the file the link names
// (the link stays). The new file takes the old one's permissions, and its
// owner and group where the system allows. Private names are short and the
// same for every target (".kelpad-" + process id + "-" + serial + ".tmp"),
// so that names up to the system's limit can be saved; the writer holds a
// lock on its private file until it is published, and opening a file in a
// folder first removes the private files there that a dead process left.
// After the rename the folder is flushed to disk too. Writers whose
// leftovers may still be worth something (the parts of a document pair)
// give their private files a tag, and sweep those themselves: the sweep at
// Open passes them over.
//
// Only a regular file that may be written is replaced: a target that exists
// as anything else (a pipe, a device, a folder, or a link to one), or a file
// marked read-only, is refused at Open and left as it is.
//
// Saves of one file use Commit; saves of several files that belong together
// Finish every one first and publish them with PublishTogether.
class CReplacingFile {
public:
    CReplacingFile() = default;
    ~CReplacingFile();
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;

    // Creates the private file beside `path` (beside the file it names when
    // it is a link), its name tagged when `privateTag` (letters and digits)
    // is given; false when the target exists but is no regular file or is
    // read-only, the folder does not take a new file (missing, read-only,
    // full) or the link does not end in a file name.
    bool Open(const std::string& path, const std::string& privateTag = "");
    // Writes the bytes at the current position; false once any write has failed.
    bool Write(const void* data, size_t size);
    // Moves the write position to an absolute offset (for writers that patch
    // lengths in after the data); a failure sticks as a write failure does.
    bool Seek(int64_t offset);
    // Cuts the private file to its first `size` bytes, moves the write
    // position there and clears a write failure, so a writer of records can
    // keep the records that were whole before a failed one. False (the
    // failure then sticks) when the file cannot be cut.
    bool TruncateTo(int64_t size);
    // Flushes the private file to disk; false when anything failed, and the
    // private file is then removed.
    bool Finish();
    // Renames a finished private file over the target; false, with the
    // private file removed and the target untouched, when that fails.
    bool Publish();
    // Finish, then Publish.
    bool Commit();
    // Removes the private file; the target stays as it was.
    void Abandon();

    bool Failed() const { return failed; }
    // The path the file replaces: the one given, its links resolved.
    const std::string& TargetPath() const { return target; }
    const std::string& PrivateTag() const { return tag; }
    // The private file's path, for a writer that opens the file by its name
    // itself (a library); such a writer's own writes are not checked here.
    // Empty when no private file is open.
    const std::string& PrivatePath() const { return temp; }

private:
    int fd = -1;
    bool failed = false;
    bool finished = false;
    std::string target;
    std::string tag;
    std::string temp;
};

// The private files with the tag ("" for untagged ones) that a process no
// longer running left in the folder (its path ending in "/", or "" for the
// current folder) and that nobody holds: what saves killed on the way left.
std::vector<std::string> StalePrivateFiles(const std::string& folder, const std::string& tag);

// Publishes finished files as one: the old file of every target but the last
// is kept under a private name (with that file's tag) until the last is in
// place. When any rename
// fails, the targets published so far get their old files back (or are
// removed when they had none) and the result is false; the unpublished
// files are abandoned.
bool PublishTogether(CReplacingFile* const* files, size_t count);

// Writes the bytes to a new file beside `path`, flushes it to disk and
// renames it over `path`, so the old file stays whole until the new one is
// complete. False, with `path` untouched and no file left behind, when any
// step fails.
bool SaveFileReplacing(const std::string& path, const void* data, size_t size);

}  // namespace vorn
