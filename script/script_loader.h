#pragma once
#include <string>

struct lua_State;

namespace vorn {

// Script text only: precompiled chunks (which start with the byte 27) are
// refused wherever code is loaded, since Lua does not check their byte code
// and a crafted one can corrupt the program's memory. The parser reads the
// text in pieces and stops, failing on the cut text, once the run under way
// is cancelled (PollScriptCancel).

// The whole file; false when it is no regular file (a pipe or device is
// refused without waiting), cannot be opened or read, or passes 64 MiB.
bool ReadScriptFile(const std::string& path, std::string& bytes);

// The text of a script file's bytes: UTF-8 as it stands; Windows text (code
// page 932, in which scripts for the program were written on Windows)
// converted to UTF-8 when it converts back to the same bytes; anything else
// as it stands; a leading UTF-8 byte-order mark is dropped. Line ends are
// kept, so lines keep their numbers.
std::string ScriptTextOf(const std::string& file);

// Loads a script file (its ScriptTextOf) as a function on the stack: 0, or LUA_ERRFILE when it
// cannot be read, LUA_ERRSYNTAX for a syntax error or a precompiled chunk
// (with the message on the stack). A first line starting with "#" is
// skipped and counts as a line.
int LoadScriptFile(lua_State* L, const std::string& path);

// Replaces the base library's loaders with ones that refuse precompiled
// chunks: `load` and `loadstring` always, `loadfile` and `dofile` only with
// the file permission (without it they are removed).
void InstallSafeLoaders(lua_State* L, bool allowFiles);

}  // namespace vorn
