/*
 * Keeps three bit tables indexed by key code; SetKeyDown fills them, and a press stays latched
 * after the release until it is taken.
 */
#include "platform/key_state.h"

#include <bitset>

namespace vorn {

namespace {
std::bitset<256> g_down;
std::bitset<256> g_pressed;  // presses not yet taken
std::bitset<256> g_shifted;  // Shift was held when the key last went down

bool ValidKey(int virtualKey) { return virtualKey >= 0 && virtualKey < 256; }
}  // namespace

bool IsKeyDown(int virtualKey) { return ValidKey(virtualKey) && g_down[virtualKey]; }

void SetKeyDown(int virtualKey, bool down)
{
    if (!ValidKey(virtualKey)) return;
    // Only a change from up to down counts, so repeated down calls neither latch another press nor
    // alter the Shift record.
    if (down && !g_down[virtualKey]) {
        g_pressed[virtualKey] = true;
        g_shifted[virtualKey] = g_down[kVkShift];
    }
    g_down[virtualKey] = down;
}

bool TakeKeyPress(int virtualKey)
{
    if (!ValidKey(virtualKey) || !g_pressed[virtualKey]) return false;
    g_pressed[virtualKey] = false;
    return true;
}

bool TakeKeyPressOrHeld(int virtualKey)
{
    // Taken before the || so that a held key's press is cleared too and is not reported again
    // after its release.
    const bool pressed = TakeKeyPress(virtualKey);
    return pressed || IsKeyDown(virtualKey);
}

bool PressedWithShift(int virtualKey) { return ValidKey(virtualKey) && g_shifted[virtualKey]; }

void ReleaseAllKeys()
{
    g_down.reset();
    g_pressed.reset();
    g_shifted.reset();
}

}  // namespace vorn
