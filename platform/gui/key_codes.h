#pragma once

class QKeyEvent;

namespace vorn {

// The program's key code (platform/key_state.h) of a Qt key event: the
// physical key, so Shift+1 is the key '1' and the keypad keys have codes of
// their own. 0 for keys the program has no code for. A release has the
// code of the same physical key's press, whatever modifier changed between.
int KeyCodeFromQt(const QKeyEvent* event);
// The same from a Qt key and whether it came from the keypad.
int KeyCodeFromQtKey(int qtKey, bool keypad);
// A Qt key for a key code (the main keyboard's where both have one); 0 when
// Qt has none.
int QtKeyFromKeyCode(int code);

}  // namespace vorn
