/*
 * Reads the arguments of a script call off the Lua stack and turns them into C++ values held to
 * safe ranges. The constructor works out where parameter 0 lies from the stack top, so it must run
 * before the function pushes anything. Integers and colour bytes all derive from Real through
 * saturation.
 */
#include "script/script_args.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <lua.hpp>

namespace vorn {

int32_t SaturateToInt32(double value)
{
    // NaN fails both range tests below, and casting it to an integer is undefined.
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

double ClampScriptCoordinate(double value)
{
    return std::isnan(value) ? 0 : std::clamp<double>(value, -kMaxScriptCoordinate, kMaxScriptCoordinate);
}

void ClampScriptSpan(int32_t x, int32_t size, int32_t& clampedX, int32_t& clampedSize)
{
    const int64_t limit = kMaxScriptCoordinate;
    clampedX = static_cast<int32_t>(std::clamp<int64_t>(x, -limit, limit));
    // The far edge is clamped first: x = 2^24 - 10 with size 100 gives size 10.
    clampedSize = static_cast<int32_t>(std::clamp<int64_t>(int64_t{x} + size, -limit, limit) - clampedX);
}

// With 2 arguments for 4 parameters, first is -1: parameters 2 and 3 read slots 1 and 2.
TScriptArgs::TScriptArgs(lua_State* state, int count) : L(state), first(lua_gettop(state) - count + 1) {}

int TScriptArgs::Index(int i) const
{
    const int index = first + i;
    return index >= 1 ? index : 0;
}

double TScriptArgs::Real(int i) const
{
    const int index = Index(i);
    return index ? lua_tonumber(L, index) : 0;
}

int32_t TScriptArgs::Int(int i) const
{
    return SaturateToInt32(Real(i));
}

uint32_t TScriptArgs::Colour(int i) const
{
    return static_cast<uint32_t>(Byte(i + 3)) << 24 | static_cast<uint32_t>(Byte(i)) << 16 |
           static_cast<uint32_t>(Byte(i + 1)) << 8 | Byte(i + 2);
}

std::string TScriptArgs::Text(int i) const
{
    const int index = Index(i);
    if (!index) return std::string();
    const int type = lua_type(L, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER) return std::string();
    // Converting a number in place is what lua_tolstring does; a copy keeps
    // the caller's value a number.
    lua_pushvalue(L, index);
    size_t size = 0;
    const char* text = lua_tolstring(L, -1, &size);
    // Copied with its length, which keeps zero bytes, and before the pop lets Lua collect the
    // string.
    std::string out(text, size);
    lua_pop(L, 1);
    return out;
}

}  // namespace vorn
