#pragma once
#include <cstdio>
#include <string>

#include "platform/file_status.h"

namespace vorn {

// Keeps the file a list of the program's folder lives in (a palette, a brush
// set) in step with the list at exit: written while the list holds
// anything, deleted once it is empty. Only the list's own file is deleted,
// one read at the start or written since (`owned`), never a file a person
// put there meanwhile to be read at the next start. `write` writes the list
// to the path given; false when the write or the delete failed.
template <class TWrite>
bool KeepOwnListFile(const std::string& path, bool empty, bool& owned, TWrite write)
{
    if (!empty) {
        const bool written = write(path);
        owned = owned || written;
        return written;
    }
    if (!owned) return true;
    const bool gone = !PathExists(path) || std::remove(path.c_str()) == 0;
    owned = !gone;
    return gone;
}

}  // namespace vorn
