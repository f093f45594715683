#pragma once

namespace vorn {

// The signals a failed write raises would end the program with its
// documents unsaved; set once at start-up, each such write fails with an
// error instead.

// A write past the process's file-size limit fails as a full disk does
// (EFBIG), instead of SIGXFSZ: a save over the limit is reported.
void LetOversizeWritesFail();

// A write to a pipe or socket whose reader has gone fails (EPIPE), instead
// of SIGPIPE: a script's print to a standard output that nobody reads any
// more, its io.write to a pipe, a library's warning on a closed standard
// error.
void LetBrokenPipeWritesFail();

}  // namespace vorn
