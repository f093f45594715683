#pragma once

struct lua_State;

namespace vorn {

// Base-library functions a script gets in place of Lua's own, so that no
// code of the script runs where the run's hook cannot stop it and no call
// writes past the Lua stack. Lua turns hooks off while a finalizer runs
// and while the message handler of xpcall runs for an error that the hook
// itself raised, so:
// - xpcall(f, handler) calls the handler once f's frames have unwound (no
//   handler for a memory error; a handler that fails gives "error in error
//   handling"), where the hook reaches it;
// - newproxy(true) makes a proxy whose metatable, as getmetatable shows it,
//   is a table of the script's: a `__gc` function set there is the proxy's
//   finalizer, run in a coroutine of its own with the run's hook, and its
//   error goes on as Lua's own finalizers' errors do; newproxy(false) and
//   newproxy(proxy) work as Lua's;
// - coroutine.create and coroutine.wrap give each coroutine the run's hook;
// - unpack(t, i, j) raises "too many results to unpack" when the count does
//   not fit the stack, however far apart i and j lie.
// When the io library is open, its file metatable is locked (getmetatable
// gives false), so file handles keep Lua's own finalizer.
void InstallSandboxFunctions(lua_State* L);

}  // namespace vorn
