#pragma once

struct lua_State;

namespace vorn {

// With the io library open, the functions that open a file by its name
// (io.open, io.lines, io.input and io.output) refuse a name under which
// something other than a regular file exists: opening a pipe waits for its
// other end, and reading a terminal or a device may wait for input, on the
// thread that runs the script and draws the windows, where neither the
// progress window nor anything else can stop it. io.open answers as a
// failed open does (nil and a message), the others raise the error they
// raise for a file that cannot be opened. Names of regular files and of
// nothing yet, and open files, go to Lua's own functions unchanged.
// For the same reason the standard input, the terminal or pipe the program
// may have been started from, is not the script's: io.stdin and the
// default input are an empty stream, which io.read and io.lines end at once.
void GuardFileOpening(lua_State* L);

}  // namespace vorn
