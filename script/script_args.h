#pragma once
#include <cstdint>
#include <string>

struct lua_State;

namespace vorn {

// The arguments of one script function call with `count` parameters, read
// from the back: parameter i (0-based) is stack position top - count + 1 + i,
// so the last parameter is always the last argument and leading extra
// arguments are ignored. A parameter the call did not pass reads as 0 or
// empty text, never as a slot outside the call's own arguments.
class TScriptArgs {
public:
    TScriptArgs(lua_State* L, int count);

    // The number (a number, or a string Lua converts); anything else is 0.
    double Real(int i) const;
    // The number truncated toward zero and held to the 32-bit range; NaN is 0.
    int32_t Int(int i) const;
    // The low 8 bits of Int (300 gives 44, -1 gives 255).
    uint8_t Byte(int i) const { return static_cast<uint8_t>(Int(i)); }
    // 0xAARRGGBB from four byte parameters starting at i.
    uint32_t Colour(int i) const;
    // Text (a number becomes its text); anything else is empty.
    std::string Text(int i) const;

private:
    // The stack index of parameter i, or 0 when the call did not pass it.
    int Index(int i) const;

    lua_State* L;
    int first;  // stack index of parameter 0 (may be below 1)
};

// A double truncated toward zero into the 32-bit range; NaN gives 0.
int32_t SaturateToInt32(double value);

// Positions and sizes of the shapes a script draws are held to +-2^24
// pixels, 512 times the largest canvas: the rasterisers turn them into
// 32-bit integers and add them up, which then stays far inside the range.
constexpr int32_t kMaxScriptCoordinate = 1 << 24;
// A real position or size held to that range; NaN gives 0.
double ClampScriptCoordinate(double value);
// The edges x and x + size (in 64 bits) held to that range.
void ClampScriptSpan(int32_t x, int32_t size, int32_t& clampedX, int32_t& clampedSize);

}  // namespace vorn
