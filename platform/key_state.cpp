#include "platform/key_state.h"

#include <bitset>

namespace vorn {

namespace {
std::bitset<256> g_down;

bool ValidKey(int virtualKey) { return virtualKey >= 0 && virtualKey < 256; }
}  // namespace

bool IsKeyDown(int virtualKey) { return ValidKey(virtualKey) && g_down[virtualKey]; }

void SetKeyDown(int virtualKey, bool down)
{
    if (ValidKey(virtualKey)) g_down[virtualKey] = down;
}

void ReleaseAllKeys() { g_down.reset(); }

}  // namespace vorn
