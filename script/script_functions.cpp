#include "script/script_functions.h"

namespace vorn {

void RegisterScriptFunctions(lua_State* L)
{
    for (const TScriptFunctionList* family :
         {&GeneralScriptFunctions(), &DocumentScriptFunctions(), &Image32ScriptFunctions(), &Image8ScriptFunctions(),
          &SelectionScriptFunctions()}) {
        for (const TScriptFunction& f : *family) lua_register(L, f.name, f.function);
    }
}

}  // namespace vorn
