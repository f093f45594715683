// Fuzz target: a script file of any text, run as Script > Run runs it
// (without the file permission) on a document of a layer of each kind, and
// cancelled a moment after it began, as a person cancels a script that
// runs on. Every script must end soon after the cancel, however it loops,
// recurses, waits or allocates: the sandbox's hooks and limits bound it.
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "fuzz_script_host.h"
#include "fuzz_target.h"

VORN_FUZZ_TARGET(script_text)
{
    using namespace vorn;
    // Long enough that most scripts end on their own; a cancel after it is
    // noticed within the progress window's polling interval.
    constexpr uint32_t kCancelAfterMs = 100;
    CFuzzScriptHost host(kCancelAfterMs);
    if (!AddScriptDocument(host)) return 0;
    TScriptRunOptions options;
    options.path = FuzzInputPath(".lua", data, size);
    lua_State* state = nullptr;
    RunScriptFile(host, options, state);
    return 0;
}
