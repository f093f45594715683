#pragma once

namespace vorn {

// Makes a write to a pipe or socket whose reader has gone fail (EPIPE), so
// that the open documents stay, instead of the signal SIGPIPE ending the
// program: a script's print to a standard output that nobody reads any
// more, its io.write to a pipe, a library's warning on a closed standard
// error. Called once at start-up.
void LetBrokenPipeWritesFail();

}  // namespace vorn
