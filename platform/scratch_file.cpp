/*
 * Opens a nameless file in a folder, first with O_TMPFILE, else by creating and unlinking a named
 * one, and wraps the descriptor in a stdio stream.
 */
#include "platform/scratch_file.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace vorn {

namespace {

// A file made under a fresh name in the folder and unlinked at once.
int OpenRemovedFile(const std::string& folder)
{
    std::string pattern = (folder.empty() ? std::string("./") : folder) + ".kelpad-scratch-XXXXXX";
    // mkostemp overwrites the X's in place, so it needs a writable, terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) unlink(name.data());
    return fd;
}

}  // namespace

std::FILE* OpenScratchFileIn(const std::string& folder)
{
    int fd = open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // EISDIR comes from kernels that do not know O_TMPFILE and see a folder opened for writing.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) fd = OpenRemovedFile(folder);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "w+b");
    // The stream takes over the descriptor only when fdopen succeeds.
    if (!file) close(fd);
    return file;
}

}  // namespace vorn
