#pragma once
#include <lua.hpp>
#include <vector>

namespace vorn {

// One global function of the script interface, all named "kel_...". A
// handle that names nothing, a missing document window or a value out of
// range makes a script function change nothing and return nothing (or the
// fallback its family names); the one Lua error a script function raises is
// ScriptImagesFull.
struct TScriptFunction {
    const char* name;
    lua_CFunction function;
};
using TScriptFunctionList = std::vector<TScriptFunction>;

// The families.
const TScriptFunctionList& GeneralScriptFunctions();
const TScriptFunctionList& DocumentScriptFunctions();
const TScriptFunctionList& Image32ScriptFunctions();
const TScriptFunctionList& Image8ScriptFunctions();
const TScriptFunctionList& SelectionScriptFunctions();

// Registers every family's functions as globals of the state, each a C
// closure that holds its name as upvalue 1.
void RegisterScriptFunctions(lua_State* L);

// Raises the error of a script function whose write would take the
// scratch slots past their memory cap: "<name>: the script's images would
// take more than 1024 MiB". Call it where no object with a destructor is
// alive in the function's frame.
int ScriptImagesFull(lua_State* L);

}  // namespace vorn
