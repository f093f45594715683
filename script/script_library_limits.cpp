#include "script/script_library_limits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <lua.hpp>

#include "script/pattern_work.h"

namespace vorn {

namespace {

// The limits, measured on Lua 5.1: a string built through the library's
// buffer costs 5 to 35 ns a byte as it grows, a matcher step 5 to 10 ns,
// a moved element 10 ns, a visited element with a C call 50 ns; sorting
// compares n log n times, strings at up to 100 ns each. Each limit keeps
// one call within about a quarter of a second.
constexpr double kMaxBuiltBytes = 16 << 20;
constexpr double kMaxRepeats = 1 << 26;
constexpr double kMaxPatternSteps = 1 << 26;
constexpr int kMaxPatternDepth = 200;
constexpr double kMaxShifts = 1 << 24;
constexpr double kMaxUnhookedVisits = 1 << 22;
constexpr double kMaxUnhookedSort = 1 << 18;
// What one formatted item other than a string can take (the library's own
// bound of an item).
constexpr double kFormatItemBytes = 512;
// The text a position capture can give in a replacement.
constexpr double kPositionTextBytes = 24;
constexpr char kPatternSpecials[] = "^$*+?.([%-";

constexpr char kTooLarge[] = "resulting string too large";
constexpr char kTooLong[] = "string too long";

// The stand-in's original, Lua's own C function (upvalue 1), called in the
// same frame so that its own errors name the function as before.
int CallOriginal(lua_State* L)
{
    return lua_tocfunction(L, lua_upvalueindex(1))(L);
}

// The subject from the position `init` counts from, as find and match
// read it (1-based, negative from the end, held to the subject).
size_t SearchStart(lua_State* L, int argument, size_t length)
{
    lua_Integer init = luaL_optinteger(L, argument, 1);
    if (init < 0) init += static_cast<lua_Integer>(length) + 1;
    const lua_Integer start = init - 1;
    return start < 0 ? 0 : std::min(static_cast<size_t>(start), length);
}

// Raises an error on argument 2 when the pattern would take too long.
void CheckPattern(lua_State* L, const char* subject, size_t length, const char* pattern, TPatternSearch search)
{
    const TPatternWork work = PatternWorkBound(subject, length, pattern, search, kMaxPatternSteps);
    if (work.depth > kMaxPatternDepth) luaL_argerror(L, 2, "pattern too complex");
    if (work.steps > kMaxPatternSteps) luaL_argerror(L, 2, "pattern too complex for a subject this long");
}

template <TPatternSearch Search, bool Find>
int BoundedSearch(lua_State* L)
{
    size_t length = 0, patternLength = 0;
    const char* subject = luaL_checklstring(L, 1, &length);
    const char* pattern = luaL_checklstring(L, 2, &patternLength);
    const size_t start = Search == TPatternSearch::kFirst ? SearchStart(L, 3, length) : 0;
    // find looks for plain text when asked to or when the pattern (up to
    // its first zero byte) has no special characters.
    if (Find && (lua_toboolean(L, 4) || !std::strpbrk(pattern, kPatternSpecials))) {
        if (PlainFindWorkBound(subject + start, length - start, pattern, patternLength) > kMaxPatternSteps)
            luaL_argerror(L, 2, "text too long to look for in a subject this long");
    } else {
        CheckPattern(L, subject + start, length - start, pattern, Search);
    }
    return CallOriginal(L);
}

// gsub(s, pattern, replacement [, n]): with a replacement text, each
// match adds its bytes, and each %0..%9 in it at most the match again.
int BoundedGsub(lua_State* L)
{
    size_t length = 0;
    const char* subject = luaL_checklstring(L, 1, &length);
    const char* pattern = luaL_checkstring(L, 2);
    CheckPattern(L, subject, length, pattern, TPatternSearch::kEveryAnchorable);
    if (lua_type(L, 3) == LUA_TSTRING || lua_type(L, 3) == LUA_TNUMBER) {
        size_t replacementLength = 0;
        const char* replacement = lua_tolstring(L, 3, &replacementLength);
        double references = 0;
        for (size_t i = 0; i + 1 < replacementLength; ++i) {
            if (replacement[i] == '%' && replacement[i + 1] >= '0' && replacement[i + 1] <= '9') ++references;
        }
        const double n = static_cast<double>(length);
        const double matches = std::min(n + 1, static_cast<double>(luaL_optinteger(L, 4, length + 1)));
        const double bytes =
            n + matches * (static_cast<double>(replacementLength) + references * kPositionTextBytes) + references * n;
        if (bytes > kMaxBuiltBytes) luaL_argerror(L, 3, kTooLarge);
    }
    return CallOriginal(L);
}

int BoundedRep(lua_State* L)
{
    size_t length = 0;
    luaL_checklstring(L, 1, &length);
    const double count = static_cast<int>(luaL_checkinteger(L, 2));
    if (count > kMaxRepeats || count * static_cast<double>(length) > kMaxBuiltBytes) luaL_argerror(L, 2, kTooLarge);
    return CallOriginal(L);
}

// upper, lower and reverse build a string as long as their argument.
int BoundedCopy(lua_State* L)
{
    size_t length = 0;
    luaL_checklstring(L, 1, &length);
    if (static_cast<double>(length) > kMaxBuiltBytes) luaL_argerror(L, 1, kTooLong);
    return CallOriginal(L);
}

// format: the format text, each string argument quoted (twice its length
// and the quotes, the most "%q" makes of it) and each other argument at
// the library's bound of an item.
int BoundedFormat(lua_State* L)
{
    size_t length = 0;
    luaL_checklstring(L, 1, &length);
    double bytes = static_cast<double>(length);
    for (int i = 2; i <= lua_gettop(L); ++i) {
        bytes += lua_type(L, i) == LUA_TSTRING ? 2 * static_cast<double>(lua_objlen(L, i)) + 2 : kFormatItemBytes;
    }
    if (bytes > kMaxBuiltBytes) luaL_argerror(L, 1, kTooLarge);
    return CallOriginal(L);
}

// concat(t [, sep [, i [, j]]]): the elements up to the first that is not
// text (where Lua's own stops with its error), and the separators.
int BoundedConcat(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    size_t separator = 0;
    luaL_optlstring(L, 2, "", &separator);
    const int first = static_cast<int>(luaL_optinteger(L, 3, 1));
    const int last =
        lua_isnoneornil(L, 4) ? static_cast<int>(lua_objlen(L, 1)) : static_cast<int>(luaL_checkinteger(L, 4));
    const double count = static_cast<double>(last) - first + 1;
    if (count > kMaxUnhookedVisits) luaL_argerror(L, 1, "too many elements to join");
    double bytes = std::max(0.0, count - 1) * static_cast<double>(separator);
    for (int64_t i = first; i <= last; ++i) {
        lua_rawgeti(L, 1, static_cast<int>(i));
        const bool text = lua_isstring(L, -1);
        if (text) bytes += static_cast<double>(lua_objlen(L, -1));
        lua_pop(L, 1);
        if (!text) break;
    }
    if (bytes > kMaxBuiltBytes) luaL_argerror(L, 1, kTooLarge);
    return CallOriginal(L);
}

// insert(t, pos, value) moves the elements from pos to the end up by one.
int BoundedInsert(lua_State* L)
{
    if (lua_gettop(L) == 3) {
        luaL_checktype(L, 1, LUA_TTABLE);
        const double end = static_cast<double>(lua_objlen(L, 1)) + 1;
        const double position = static_cast<int>(luaL_checkinteger(L, 2));
        if (end - position > kMaxShifts) luaL_argerror(L, 2, "position too far from the end");
    }
    return CallOriginal(L);
}

// remove(t [, pos]) moves the elements after pos down by one.
int BoundedRemove(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    const int end = static_cast<int>(lua_objlen(L, 1));
    const int position = static_cast<int>(luaL_optinteger(L, 2, end));
    if (position >= 1 && static_cast<double>(end) - position > kMaxShifts)
        luaL_argerror(L, 2, "position too far from the end");
    return CallOriginal(L);
}

bool IsLuaFunction(lua_State* L, int index)
{
    return lua_isfunction(L, index) && !lua_iscfunction(L, index);
}

int BoundedSort(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    if (!IsLuaFunction(L, 2) && static_cast<double>(lua_objlen(L, 1)) > kMaxUnhookedSort)
        luaL_argerror(L, 1, "too many elements to sort without a Lua comparison function");
    return CallOriginal(L);
}

int BoundedForeachi(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    if (lua_iscfunction(L, 2) && static_cast<double>(lua_objlen(L, 1)) > kMaxUnhookedVisits)
        luaL_argerror(L, 1, "too many elements for a C function");
    return CallOriginal(L);
}

int BoundedForeach(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    if (lua_iscfunction(L, 2)) {
        double count = 0;
        lua_pushnil(L);
        while (lua_next(L, 1)) {
            lua_pop(L, 1);
            if (++count > kMaxUnhookedVisits) luaL_argerror(L, 1, "too many elements for a C function");
        }
    }
    return CallOriginal(L);
}

struct TLimitedFunction {
    const char* library;
    const char* name;
    lua_CFunction standIn;
};

constexpr TLimitedFunction kLimited[] = {
    {LUA_STRLIBNAME, "rep", BoundedRep},
    {LUA_STRLIBNAME, "upper", BoundedCopy},
    {LUA_STRLIBNAME, "lower", BoundedCopy},
    {LUA_STRLIBNAME, "reverse", BoundedCopy},
    {LUA_STRLIBNAME, "format", BoundedFormat},
    {LUA_STRLIBNAME, "find", BoundedSearch<TPatternSearch::kFirst, true>},
    {LUA_STRLIBNAME, "match", BoundedSearch<TPatternSearch::kFirst, false>},
    {LUA_STRLIBNAME, "gmatch", BoundedSearch<TPatternSearch::kEvery, false>},
    {LUA_STRLIBNAME, "gsub", BoundedGsub},
    {LUA_TABLIBNAME, "concat", BoundedConcat},
    {LUA_TABLIBNAME, "insert", BoundedInsert},
    {LUA_TABLIBNAME, "remove", BoundedRemove},
    {LUA_TABLIBNAME, "sort", BoundedSort},
    {LUA_TABLIBNAME, "foreach", BoundedForeach},
    {LUA_TABLIBNAME, "foreachi", BoundedForeachi},
};

}  // namespace

void InstallLibraryLimits(lua_State* L)
{
    for (const TLimitedFunction& f : kLimited) {
        lua_getglobal(L, f.library);
        lua_getfield(L, -1, f.name);
        lua_pushcclosure(L, f.standIn, 1);
        lua_setfield(L, -2, f.name);
        lua_pop(L, 1);
    }
}

}  // namespace vorn
