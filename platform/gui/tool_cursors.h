#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// The program's own tool cursors: square pictures, black ink inside a white
// outline (so that they show on any canvas) on transparent, each entered
// into the screen's cursor table under a fixed index.
constexpr int kToolCursorSize = 32;

struct TToolCursorPicture {
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, rows top-down, size x size
    int hotX = 0;
    int hotY = 0;
};

struct TNamedCursor {
    int index;         // in the screen's cursor table
    const char* name;  // the cursor's resource name
};

// Every named tool cursor, by index. Index 7 and every index above 55 are
// not assigned.
const std::vector<TNamedCursor>& NamedToolCursors();

// The screen-table index of a named cursor; 0, the default cursor, for a
// name that is not one.
int ToolCursorIndex(const std::string& name);

// The picture of a named cursor; false for a name that is not one.
bool DrawToolCursor(const std::string& name, TToolCursorPicture& picture);

// Draws every named cursor and enters it into the screen's cursor table.
void LoadToolCursors();

// The screen cursor for a cursor code 0..56 of the input controller: a named
// cursor's index, a system cursor (negative), or 0, the default cursor, for
// every code without its own.
int CursorIndexOfKind(int code);

}  // namespace vorn
