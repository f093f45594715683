#include "script/script_io_guard.h"

#include <lua.hpp>
#include <string>

#include "platform/file_status.h"

namespace vorn {

namespace {

constexpr char kNotRegularText[] = "%s: not a regular file";
constexpr char kEmptyStream[] = "/dev/null";

// The io functions that take a file name as their first argument, and
// whether they answer a failed open with nil and a message (else an error).
const struct {
    const char* name;
    bool answersNil;
} kOpeningFunctions[] = {{"open", true}, {"lines", false}, {"input", false}, {"output", false}};

bool NamesSomethingElse(const char* path)
{
    return PathExists(path) && !IsRegularFile(path);
}

// Upvalue 1: Lua's own function; upvalue 2: whether it answers nil.
int GuardedOpen(lua_State* L)
{
    const char* path = lua_isstring(L, 1) ? lua_tostring(L, 1) : nullptr;
    if (path && NamesSomethingElse(path)) {
        if (!lua_toboolean(L, lua_upvalueindex(2))) return luaL_error(L, kNotRegularText, path);
        lua_pushnil(L);
        lua_pushfstring(L, kNotRegularText, path);
        return 2;
    }
    const int count = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, count, LUA_MULTRET);
    return lua_gettop(L);
}

// io.stdin and the default input, the io table at `io`, become a stream of
// nothing; they stay as they are where there is none.
void EmptyStandardInput(lua_State* L, int io)
{
    lua_getfield(L, io, "input");
    lua_pushstring(L, kEmptyStream);
    if (lua_pcall(L, 1, 1, 0) != 0) {
        lua_pop(L, 1);
        return;
    }
    lua_setfield(L, io, "stdin");
}

}  // namespace

void GuardFileOpening(lua_State* L)
{
    lua_getglobal(L, LUA_IOLIBNAME);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return;
    }
    EmptyStandardInput(L, lua_gettop(L));
    for (const auto& f : kOpeningFunctions) {
        lua_getfield(L, -1, f.name);
        lua_pushboolean(L, f.answersNil);
        lua_pushcclosure(L, GuardedOpen, 2);
        lua_setfield(L, -2, f.name);
    }
    lua_pop(L, 1);
}

}  // namespace vorn
