// Fuzz target: the script functions called with hostile numbers. The input
// is a list of calls, each a byte that picks the function, a byte that
// gives the number of arguments (0..11) and a byte per argument that picks
// a value: handles of slots and layers, edges of the canvas and of 32-bit
// integers, huge and tiny reals, NaN and the infinities, and a few words.
// The calls run as one script (each under pcall, so that an error such as
// the image memory cap goes on to the next) on a document of a layer of
// each kind. A run must end; the sanitizers watch the arithmetic.
#include "script/script_functions.h"

#include <cstdint>
#include <cstdio>
#include <lua.hpp>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_script_host.h"
#include "fuzz_target.h"

namespace {

using namespace vorn;

// The values an argument byte picks (modulo their count), as Lua text.
const char* const kValues[] = {
    "0",      "1",          "2",           "3",          "-1",          "-2",    "-3",    "1023",  "1024",
    "-0.5",   "0.5",        "7.9",         "127",        "128",         "255",   "256",   "32760", "32761",
    "65536",  "2147483647", "-2147483648", "2147483648", "-2147483649", "2^53",  "-2^53", "1e300", "-1e300",
    "1e-300", "0/0",        "1/0",         "-1/0",       "4000",        "-4000", "300",   "200",   "'not'",
    "'and'",  "'xor'",      "'add'",       "'mul'",      "'normal'",    "''",    "'png'", "{}",    "nil",
};
constexpr size_t kValueCount = sizeof kValues / sizeof kValues[0];
constexpr size_t kMaxCalls = 64;
constexpr int kMaxArguments = 12;

// Every script function but the ones that wait: kel_sleep sleeps up to a
// minute by design.
std::vector<const char*> FunctionNames()
{
    std::vector<const char*> names;
    for (const TScriptFunctionList* family :
         {&GeneralScriptFunctions(), &DocumentScriptFunctions(), &Image32ScriptFunctions(), &Image8ScriptFunctions(),
          &SelectionScriptFunctions()}) {
        for (const TScriptFunction& f : *family) {
            if (std::string(f.name) != "kel_sleep") names.push_back(f.name);
        }
    }
    return names;
}

// The calls the input describes, as a script.
std::string ScriptOf(const uint8_t* data, size_t size)
{
    static const std::vector<const char*> names = FunctionNames();
    std::string script;
    size_t at = 0;
    for (size_t call = 0; call < kMaxCalls && at + 2 <= size; ++call) {
        script += std::string("pcall(") + names[data[at] % names.size()];
        const int count = data[at + 1] % kMaxArguments;
        at += 2;
        for (int i = 0; i < count && at < size; ++i, ++at)
            script += std::string(", ") + kValues[data[at] % kValueCount];
        script += ")\n";
    }
    return script;
}

}  // namespace

VORN_FUZZ_TARGET(script_functions)
{
    const std::string script = ScriptOf(data, size);
    CFuzzScriptHost host;
    if (!AddScriptDocument(host)) return 0;
    TScriptRunOptions options;
    options.path = FuzzInputPath(".lua", reinterpret_cast<const uint8_t*>(script.data()), script.size());
    options.showProgress = false;
    lua_State* state = nullptr;
    RunScriptFile(host, options, state);
    return 0;
}
