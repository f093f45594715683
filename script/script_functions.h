#pragma once
#include <lua.hpp>
#include <vector>

namespace vorn {

// One global function of the script interface, all named "kel_...". No
// script function raises a Lua error: a handle that names nothing, a
// missing document window or a value out of range makes it change nothing
// and return nothing (or the fallback its family names).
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

// Registers every family's functions as globals of the state.
void RegisterScriptFunctions(lua_State* L);

}  // namespace vorn
