#pragma once

namespace vorn {

// Virtual-key codes as the program numbers them: letters and digits are their
// upper-case ASCII codes; the others used by the program follow.
enum : int {
    kVkBack = 0x08,
    kVkTab = 0x09,
    kVkClear = 0x0C,
    kVkReturn = 0x0D,
    kVkShift = 0x10,
    kVkControl = 0x11,
    kVkMenu = 0x12,  // Alt
    kVkPause = 0x13,
    kVkCapital = 0x14,  // Caps Lock
    kVkKana = 0x15,
    kVkConvert = 0x1C,
    kVkEscape = 0x1B,
    kVkNonConvert = 0x1D,
    kVkSpace = 0x20,
    kVkPrior = 0x21,  // Page Up
    kVkNext = 0x22,   // Page Down
    kVkEnd = 0x23,
    kVkHome = 0x24,
    kVkLeft = 0x25,
    kVkUp = 0x26,
    kVkRight = 0x27,
    kVkDown = 0x28,
    kVkSnapshot = 0x2C,
    kVkInsert = 0x2D,
    kVkDelete = 0x2E,
    kVkLeftWin = 0x5B,
    kVkRightWin = 0x5C,
    kVkApps = 0x5D,
    kVkNumpad0 = 0x60,  // .. kVkNumpad0 + 9
    kVkMultiply = 0x6A,
    kVkAdd = 0x6B,
    kVkSubtract = 0x6D,
    kVkDecimal = 0x6E,
    kVkDivide = 0x6F,
    kVkF1 = 0x70,  // .. kVkF1 + 23 for F24
    kVkNumLock = 0x90,
    kVkScroll = 0x91,
    kVkOemSemicolon = 0xBA,
    kVkOemPlus = 0xBB,
    kVkOemComma = 0xBC,
    kVkOemMinus = 0xBD,
    kVkOemPeriod = 0xBE,
    kVkOemSlash = 0xBF,
    kVkOemBackquote = 0xC0,
    kVkOemOpenBracket = 0xDB,
    kVkOemBackslash = 0xDC,
    kVkOemCloseBracket = 0xDD,
    kVkOemQuote = 0xDE,
    kVkOemAuto = 0xF4,  // half-width / full-width
};

// True while the key is held down. The window layer feeds the table from its
// key and focus events; tests set it directly. Codes outside 0..255 are never
// down.
bool IsKeyDown(int virtualKey);

void SetKeyDown(int virtualKey, bool down);

// True once for a press since the last ask, even when the key is already up
// again: a tap shorter than the poll that reads the key still counts. Asking
// clears it.
bool TakeKeyPress(int virtualKey);

// True while the key is held or when a press of it was not yet taken (which
// this takes): a polled key acts on a tap as well as on a hold.
bool TakeKeyPressOrHeld(int virtualKey);

// True when Shift was held as the key last went down: a Shift+key tap
// shorter than the poll that reads the key still counts as shifted once
// Shift is up again.
bool PressedWithShift(int virtualKey);

// Releases every key and forgets presses not yet taken (the window layer calls
// it when the program loses focus).
void ReleaseAllKeys();

}  // namespace vorn
