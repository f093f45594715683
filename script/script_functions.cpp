/*
 * Binds the families' functions to global names in a Lua state and raises their shared out-of-room
 * error, which reads the failing function's name from its closure.
 */
#include "script/script_functions.h"

#include "script/slot_memory.h"

namespace vorn {

void RegisterScriptFunctions(lua_State* L)
{
    for (const TScriptFunctionList* family :
         {&GeneralScriptFunctions(), &DocumentScriptFunctions(), &Image32ScriptFunctions(), &Image8ScriptFunctions(),
          &SelectionScriptFunctions()}) {
        for (const TScriptFunction& f : *family) {
            // The closure pops this string as its upvalue and lua_setglobal pops the closure, so
            // each pass leaves the stack level.
            lua_pushstring(L, f.name);
            lua_pushcclosure(L, f.function, 1);
            lua_setglobal(L, f.name);
        }
    }
}

int ScriptImagesFull(lua_State* L)
{
    // The upvalue is that of the running C function, so this works only beneath a registered
    // closure. The shift turns bytes into MiB: 1 << 30 gives 1024.
    return luaL_error(L, "%s: the script's images would take more than %d MiB", lua_tostring(L, lua_upvalueindex(1)),
                      static_cast<int>(CSlotMemory::kMaxBytes >> 20));
}

}  // namespace vorn
