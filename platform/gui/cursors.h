#pragma once
#include <cstdint>

#include <QCursor>

namespace vorn {

// The screen's cursor table. Index 0 is the default arrow; the negative
// indices are the system cursors below; positive indices hold the program's
// own cursors (the named tool cursors).
enum TSystemCursor : int {
    crDefault = 0,
    crNone = -1,
    crArrow = -2,
    crCross = -3,
    crIBeam = -4,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crUpArrow = -10,
    crHourGlass = -11,
    crDrag = -12,
    crNoDrop = -13,
    crHSplit = -14,
    crVSplit = -15,
    crMultiDrag = -16,
    crSQLWait = -17,
    crNo = -18,
    crAppStart = -19,
    crHelp = -20,
    crHandPoint = -21,
    crSizeAll = -22,
};

// The cursor of a table index; an empty slot gives the default arrow.
QCursor CursorFromIndex(int index);
bool HasScreenCursor(int index);
int CountScreenCursors();  // the program's own cursors in the table

// Enters a cursor made from a 32-bit picture (0xAARRGGBB, rows top-down,
// width x height) with its hot spot under the index.
void SetScreenCursorImage(int index, const uint32_t* pixels, int width, int height, int hotX, int hotY);
void SetScreenCursor(int index, const QCursor& cursor);

// The cursor shown over every window of the program, whatever a window
// asks for (crDefault: each window's own).
int GetScreenCursor();
void SetScreenCursorOverride(int index);

}  // namespace vorn
