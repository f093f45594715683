#pragma once
#include <string>

#include "platform/safe_save.h"

namespace vorn {

// The PDF file a print job goes into. Qt's printer writes a named file
// directly, truncating the old one first, and says nothing when the disk
// runs full on the way: the job writes the private file of a replacing file
// instead, and that takes the named file's place only once it is a whole
// PDF (one that reaches its closing "%%EOF"), so a failed job leaves the old
// file as it was.
class CPdfOutput {
public:
    // Readies the replacement of `target`; false when the target may not be
    // replaced (see CReplacingFile::Open).
    bool Open(const std::string& target) { return file_.Open(target); }
    // The file the printer is to write; valid after a successful Open.
    const std::string& ScratchPath() const { return file_.PrivatePath(); }
    // Puts the written file in the target's place; false, with the target
    // untouched, when it is not a whole PDF or cannot be put there.
    bool Publish();

private:
    CReplacingFile file_;
};

}  // namespace vorn
