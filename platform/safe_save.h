#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace vorn {

// A file written under a private name in the target's folder and put in the
// target's place only once it is complete, so that the old file stays whole
// until then. The private file is created exclusively (no two writers can
// meet); every write, the flush to disk and the close are checked, and the
// first failure sticks: later writes do nothing and Finish and Commit fail.
// A file neither committed nor published is removed when the object goes.
//
// Saves of one file use Commit; saves of several files that belong together
// Finish every one first and Publish them only when all finished.
class CReplacingFile {
public:
    CReplacingFile() = default;
    ~CReplacingFile();
    CReplacingFile(const CReplacingFile&) = delete;
    CReplacingFile& operator=(const CReplacingFile&) = delete;

    // Creates the private file beside `path`; false when the folder does not
    // take a new file (missing, read-only, full).
    bool Open(const std::string& path);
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
    // Flushes and closes the private file; false when anything failed, and
    // the private file is then removed.
    bool Finish();
    // Renames a finished private file over the target; false, with the
    // private file removed and the target untouched, when that fails.
    bool Publish();
    // Finish, then Publish.
    bool Commit();
    // Removes the private file; the target stays as it was.
    void Abandon();

    bool Failed() const { return failed; }
    const std::string& TargetPath() const { return target; }

private:
    int fd = -1;
    bool failed = false;
    bool finished = false;
    std::string target;
    std::string temp;
};

// Writes the bytes to a new file beside `path`, flushes it to disk and
// renames it over `path`, so the old file stays whole until the new one is
// complete. False, with `path` untouched and no file left behind, when any
// step fails.
bool SaveFileReplacing(const std::string& path, const void* data, size_t size);

}  // namespace vorn
