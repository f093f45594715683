#pragma once

namespace vorn {

// Virtual-key codes as the program numbers them: letters and digits are their
// upper-case ASCII codes; the others used by the program follow.
enum : int {
    kVkTab = 0x09,
    kVkReturn = 0x0D,
    kVkShift = 0x10,
    kVkControl = 0x11,
    kVkMenu = 0x12,  // Alt
    kVkEscape = 0x1B,
    kVkSpace = 0x20,
    kVkInsert = 0x2D,
    kVkDelete = 0x2E,
};

// True while the key is held down. The window layer feeds the table from its
// key and focus events; tests set it directly. Codes outside 0..255 are never
// down.
bool IsKeyDown(int virtualKey);

void SetKeyDown(int virtualKey, bool down);

// Releases every key (the window layer calls it when the program loses focus).
void ReleaseAllKeys();

}  // namespace vorn
