#include "script/script_sandbox.h"

#include <climits>
#include <cstdint>
#include <lua.hpp>

#include "script/script_host.h"

namespace vorn {

namespace {

constexpr char kErrorInHandler[] = "error in error handling";

// xpcall(f, handler): f runs under a plain protected call; its error, once
// the stack has unwound and hooks are on again, goes to the handler.
int UnwindingXpcall(lua_State* L)
{
    luaL_checkany(L, 2);
    lua_settop(L, 2);
    lua_insert(L, 1);  // handler below f
    const int status = lua_pcall(L, 0, LUA_MULTRET, 0);
    if (status == 0) {
        lua_pushboolean(L, 1);
        lua_replace(L, 1);
        return lua_gettop(L);
    }
    if (status == LUA_ERRRUN && lua_pcall(L, 1, 1, 0) != 0) {
        lua_pop(L, 1);
        lua_pushstring(L, kErrorInHandler);
    }
    lua_pushboolean(L, 0);
    lua_insert(L, -2);
    return 2;
}

// The finalizer of every proxy: the `__gc` function of the table that
// getmetatable shows for the proxy, called with the proxy in a new hooked
// coroutine.
int RunProxyFinalizer(lua_State* L)
{
    if (!lua_getmetatable(L, 1)) return 0;
    lua_pushliteral(L, "__metatable");
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) return 0;
    lua_pushliteral(L, "__gc");
    lua_rawget(L, -2);
    if (!lua_isfunction(L, -1)) return 0;
    lua_State* thread = lua_newthread(L);
    HookScriptThread(thread);
    lua_insert(L, -2);
    lua_pushvalue(L, 1);
    lua_xmove(L, thread, 2);
    const int status = lua_resume(thread, 1);
    if (status == 0 || status == LUA_YIELD) return 0;
    lua_xmove(thread, L, 1);
    return lua_error(L);
}

// newproxy([flag or proxy]); upvalue 1 is a weak-keyed table whose keys are
// the real metatables of the proxies made here.
int HookedNewProxy(lua_State* L)
{
    lua_settop(L, 1);
    lua_newuserdata(L, 0);
    if (!lua_toboolean(L, 1)) return 1;
    if (lua_isboolean(L, 1)) {
        lua_newtable(L);  // the real metatable
        lua_pushliteral(L, "__metatable");
        lua_newtable(L);  // the script's
        lua_rawset(L, -3);
        lua_pushliteral(L, "__gc");
        lua_pushcfunction(L, RunProxyFinalizer);
        lua_rawset(L, -3);
        lua_pushvalue(L, -1);
        lua_pushboolean(L, 1);
        lua_rawset(L, lua_upvalueindex(1));
    } else {
        bool valid = false;
        if (lua_getmetatable(L, 1)) {
            lua_pushvalue(L, -1);
            lua_rawget(L, lua_upvalueindex(1));
            valid = lua_toboolean(L, -1);
            lua_pop(L, 1);
        }
        luaL_argcheck(L, valid, 1, "boolean or proxy expected");
    }
    lua_setmetatable(L, 2);
    return 1;
}

void InstallNewProxy(lua_State* L)
{
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, HookedNewProxy, 1);
    lua_setglobal(L, "newproxy");
}

// coroutine.create and coroutine.wrap: the original (upvalue 1) makes the
// coroutine, which is then hooked. create returns it; wrap returns a
// function that holds it as its first upvalue. The argument is checked here
// so that an error names the function the script called.
int MakeHookedCoroutine(lua_State* L)
{
    luaL_argcheck(L, lua_isfunction(L, 1) && !lua_iscfunction(L, 1), 1, "Lua function expected");
    lua_settop(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, 1, 1);
    lua_State* thread = lua_tothread(L, -1);
    if (!thread && lua_getupvalue(L, -1, 1)) {
        thread = lua_tothread(L, -1);
        lua_pop(L, 1);
    }
    if (thread) HookScriptThread(thread);
    return 1;
}

void HookCoroutineMaking(lua_State* L)
{
    lua_getglobal(L, LUA_COLIBNAME);
    for (const char* name : {"create", "wrap"}) {
        lua_getfield(L, -1, name);
        lua_pushcclosure(L, MakeHookedCoroutine, 1);
        lua_setfield(L, -2, name);
    }
    lua_pop(L, 1);
}

// unpack(t [, i [, j]]): Lua's own computes j - i + 1 in int, which
// overflows for far-apart bounds and lets the pushes run past the stack.
int CheckedUnpack(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    const int first = static_cast<int>(luaL_optinteger(L, 2, 1));
    const int last =
        lua_isnoneornil(L, 3) ? static_cast<int>(lua_objlen(L, 1)) : static_cast<int>(luaL_checkinteger(L, 3));
    if (first > last) return 0;
    const int64_t count = int64_t{last} - first + 1;
    if (count >= INT_MAX || !lua_checkstack(L, static_cast<int>(count)))
        return luaL_error(L, "too many results to unpack");
    for (int64_t i = first; i <= last; ++i) lua_rawgeti(L, 1, static_cast<int>(i));
    return static_cast<int>(count);
}

// File handles keep the io library's finalizer: getmetatable gives false.
void LockFileMetatable(lua_State* L)
{
    luaL_getmetatable(L, LUA_FILEHANDLE);
    if (lua_istable(L, -1)) {
        lua_pushboolean(L, 0);
        lua_setfield(L, -2, "__metatable");
    }
    lua_pop(L, 1);
}

}  // namespace

void InstallSandboxFunctions(lua_State* L)
{
    lua_register(L, "xpcall", UnwindingXpcall);
    lua_register(L, "unpack", CheckedUnpack);
    InstallNewProxy(L);
    HookCoroutineMaking(L);
    LockFileMetatable(L);
}

}  // namespace vorn
