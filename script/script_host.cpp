#include "script/script_host.h"

#include <cstdio>
#include <cstdlib>
#include <lua.hpp>
#include <mutex>

#include "commands/script_edit.h"
#include "document/manga_engine.h"
#include "platform/periodic_thread.h"
#include "platform/tick_clock.h"
#include "script/script_buffer.h"
#include "script/script_functions.h"
#include "script/script_io_guard.h"
#include "script/script_library_limits.h"
#include "script/script_loader.h"
#include "script/script_message_text.h"
#include "script/script_sandbox.h"

namespace vorn {

namespace {

constexpr uint32_t kReportIntervalMs = 200;
// While any hook is set, the interpreter counts down before every
// instruction, which costs the tightest loops about a tenth of their time.
// So the main chunk runs without a hook, and a ticker thread sets a count
// hook every kTickMs that fires at the next instruction and takes itself off
// again. Coroutines keep a hook of their own every kHookInstructions
// instructions, set as they are made, since the ticker cannot tell which of
// them runs; a hook on every line would cost several times a loop's time.
constexpr uint32_t kTickMs = 20;
constexpr int kHookInstructions = 1000;
// What a script may allocate in all: past it allocations fail as Lua memory
// errors instead of taking the machine's memory.
constexpr size_t kScriptMemoryLimit = size_t(1) << 30;

// The run under way; one set for the process, as there is one run at a time.
struct TScriptRun {
    IScriptHost* host = nullptr;
    CMangaScriptBuffer* buffer = nullptr;
    lua_State* state = nullptr;
    TProgressProc progress;  // empty without the progress window
    bool allowFiles = false;
    bool cancelled = false;
    int lastLine = 0;
    uint32_t lastReport = 0;
    int32_t busy = 0;
    size_t memory = 0;
    bool watchingLines = false;  // the main state's hook watches lines
};
TScriptRun run;

// The main state's hook is set from the ticker thread too, so every change
// of it, and of `run.watchingLines`, happens under this lock. lua_sethook
// only stores the hook's four fields, and is made to be called while the
// state runs (the stand-alone interpreter calls it from a signal handler).
std::mutex hookLock;

void* ScriptAlloc(void*, void* block, size_t oldSize, size_t newSize)
{
    if (newSize == 0) {
        run.memory -= block ? oldSize : 0;
        std::free(block);
        return nullptr;
    }
    const size_t held = block ? oldSize : 0;
    if (newSize > held && newSize - held > kScriptMemoryLimit - run.memory) return nullptr;
    void* grown = std::realloc(block, newSize);
    if (grown) run.memory = run.memory - held + newSize;
    return grown;
}

bool Stopping()
{
    return run.cancelled || run.buffer->terminate;
}

void ScriptHook(lua_State* L, lua_Debug* record);

// Once the script is to stop, the hook also watches lines, so the script
// ends before its next line starts.
void WatchLines(lua_State* L)
{
    std::lock_guard<std::mutex> hold(hookLock);
    if (L == run.state) run.watchingLines = true;
    lua_sethook(L, ScriptHook, LUA_MASKLINE | LUA_MASKCOUNT, kHookInstructions);
}

// A tick of the ticker thread: the main state's hook fires before its next
// instruction, unless it already watches lines.
void TickMainState()
{
    std::lock_guard<std::mutex> hold(hookLock);
    if (!run.watchingLines) lua_sethook(run.state, ScriptHook, LUA_MASKCOUNT, 1);
}

// The main state runs on without a hook until the next tick.
void UnhookMainState()
{
    std::lock_guard<std::mutex> hold(hookLock);
    if (!run.watchingLines) lua_sethook(run.state, nullptr, 0, 0);
}

// Asks the progress window at most every 200 ms (the first time at once);
// a cancel sticks.
void ReportProgress()
{
    if (run.cancelled || !run.progress) return;
    const uint32_t now = GetTickMs();
    if (now - run.lastReport <= kReportIntervalMs) return;
    TProgressInfo info;
    info.kind = kProgressKindBusy;
    info.busy = run.busy++;
    if (!run.progress(info)) run.cancelled = true;
    run.lastReport = now;
}

// At a tick (in a coroutine every kHookInstructions instructions): keeps the
// line, asks the progress window; after a cancel or kel_halt, before every
// new line: stops the script. Only plain values live in this frame, as the
// error leaves it by a long jump.
void ScriptHook(lua_State* L, lua_Debug* record)
{
    if (record->event == LUA_HOOKCOUNT) {
        if (lua_getinfo(L, "l", record) && record->currentline > 0) run.lastLine = record->currentline;
        ReportProgress();
        if (Stopping()) {
            WatchLines(L);
        } else if (L == run.state) {
            UnhookMainState();
        }
        return;
    }
    if (record->event != LUA_HOOKLINE || !Stopping()) return;
    run.lastLine = record->currentline;
    lua_pushstring(L, run.cancelled ? "cancelled" : "terminated");
    lua_error(L);
}

// The message handler of the run: the line of the innermost function with
// one, where the error happened.
int RecordErrorLine(lua_State* L)
{
    lua_Debug frame;
    for (int level = 0; lua_getstack(L, level, &frame); ++level) {
        if (lua_getinfo(L, "l", &frame) && frame.currentline > 0) {
            run.lastLine = frame.currentline;
            break;
        }
    }
    return 1;
}

// Opens the permitted libraries and the script functions inside a
// protected call, so that running out of memory there is a status too.
int OpenLibraries(lua_State* L)
{
    const lua_CFunction libraries[] = {luaopen_base, luaopen_math, luaopen_string, luaopen_table};
    for (lua_CFunction open : libraries) {
        lua_pushcfunction(L, open);
        lua_call(L, 0, 0);
    }
    if (run.allowFiles) {
        lua_pushcfunction(L, luaopen_io);
        lua_call(L, 0, 0);
        lua_getglobal(L, LUA_IOLIBNAME);
        lua_pushnil(L);
        lua_setfield(L, -2, "popen");
        lua_pop(L, 1);
        GuardFileOpening(L);
    }
    InstallSandboxFunctions(L);
    InstallLibraryLimits(L);
    InstallSafeLoaders(L, run.allowFiles);
    RegisterScriptFunctions(L);
    return 0;
}

// The lines of the script file as the parser numbers them: "\n", "\r",
// "\r\n" and "\n\r" each end one line.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::string bytes;
    if (!ReadScriptFile(path, bytes)) return lines;
    bytes = ScriptTextOf(bytes);
    lines.emplace_back();
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r') {
            lines.back() += c;
            continue;
        }
        const char next = i + 1 < bytes.size() ? bytes[i + 1] : '\0';
        if ((next == '\n' || next == '\r') && next != c) ++i;
        lines.emplace_back();
    }
    return lines;
}

// The end of a run that started on the buffer's document with the history
// `ranUndo`: the touched layers are brought up to date and count as edits,
// then the windows follow.
void FinishRun(IScriptHost& host, const CMangaScriptBuffer& buffer, CMangaUndo* ranUndo)
{
    FinishScriptRun(buffer.engine, ranUndo, buffer.TouchedLayers(), host.Documents().GetActiveDocument(),
                    [&buffer](int layer) { return buffer.IsLayerTouched(layer); });
    host.RefreshAfterScript();
}

}  // namespace

std::string ScriptStatusText(int status)
{
    switch (status) {
    case LUA_ERRRUN: return "実行時エラーが発生 (LUA_ERRRUN)";
    case LUA_ERRSYNTAX: return "構文エラーが発生 (LUA_ERRSYNTAX)";
    case LUA_ERRMEM: return "メモリ割付エラーが発生 (LUA_ERRMEM)";
    case LUA_ERRFILE: return "ファイル読み込みエラーが発生 (LUA_ERRFILE)";
    default: return "error";
    }
}

std::string ScriptFailureReport(int status, int line, const std::string& path)
{
    std::string report = ScriptStatusText(status);
    if (line < 1) return report;
    report += "\n\n" + std::to_string(line) + " 行目";
    const std::vector<std::string> lines = ReadLines(path);
    if (static_cast<size_t>(line) <= lines.size()) report += "\n\n" + ShownScriptText(lines[line - 1]);
    return report;
}

int RunScriptFile(IScriptHost& host, const TScriptRunOptions& options, lua_State*& state)
{
    if (run.host) return kScriptBusy;
    CMangaScriptBuffer& buffer = GetScriptBuffer();
    IDocumentHost& documents = host.Documents();
    buffer.engine = documents.GetActiveDocument();
    CMangaUndo* const ranUndo = documents.GetActiveUndo();
    run = TScriptRun();
    run.host = &host;
    run.buffer = &buffer;
    run.allowFiles = options.allowFiles;
    if (options.showProgress) run.progress = host.GetScriptProgress();

    state = lua_newstate(ScriptAlloc, nullptr);
    run.state = state;
    int status = state ? lua_cpcall(state, OpenLibraries, nullptr) : LUA_ERRMEM;
    const bool runsFile = state && status == 0 && !options.path.empty();
    int failedLine = 0;
    bool halted = false;
    if (runsFile) {
        documents.BeginWaitCursor();
        if (options.showProgress) host.BeginScriptProgress();
        lua_pushcfunction(state, RecordErrorLine);
        status = LoadScriptFile(state, options.path);
        if (status == 0) {
            ReportProgress();
            if (Stopping()) WatchLines(state);
            CPeriodicThread ticker(kTickMs, TickMainState);
            status = lua_pcall(state, 0, 0, -2);
        }
        failedLine = run.lastLine;
        halted = buffer.terminate;
    }
    // The state closes first: the finalizers it runs still reach the buffer
    // and the progress window can still stop them, and nothing they leave in
    // the buffer carries into the next run.
    if (state) lua_close(state);
    state = nullptr;
    // A cancel ends the run as a run-time error wherever it came: in the
    // parser, in a finalizer, or at the very end.
    if (runsFile && run.cancelled && status != LUA_ERRRUN) {
        status = LUA_ERRRUN;
        failedLine = run.lastLine;
    }
    if (runsFile) {
        if (options.showProgress) host.EndScriptProgress();
        FinishRun(host, buffer, ranUndo);
        documents.EndWaitCursor();
        if (status != 0 && !halted) {
            documents.ShowMessage(TMessageOwner::kMainWindow, ScriptFailureReport(status, failedLine, options.path),
                                  kIconWarning, kButtonsOk);
        }
    }
    buffer.Reset();
    run = TScriptRun();
    return status;
}

IScriptHost* CurrentScriptHost()
{
    return run.host;
}

bool ScriptMayUseFiles()
{
    return run.allowFiles;
}

void HookScriptThread(lua_State* thread)
{
    const int mask = Stopping() ? LUA_MASKLINE | LUA_MASKCOUNT : LUA_MASKCOUNT;
    lua_sethook(thread, ScriptHook, mask, kHookInstructions);
}

bool PollScriptCancel()
{
    ReportProgress();
    if (run.cancelled && run.state) WatchLines(run.state);
    return run.cancelled;
}

TProgressProc ScriptCancelProgress()
{
    return [](TProgressInfo) { return !PollScriptCancel(); };
}

void StopScriptBeforeNextLine(lua_State* L)
{
    if (!run.host) return;
    WatchLines(L);
    // From a coroutine, the main chunk goes on as soon as the coroutine
    // returns or yields: it stops before its next line too, not at the next
    // tick.
    if (L != run.state) WatchLines(run.state);
}

}  // namespace vorn
