#pragma once
#include <cstdint>
#include <string>

#include "files/document_host.h"
#include "foundation/progress.h"

struct lua_State;

namespace vorn {

class CMangaScriptBuffer;

// What a script run needs of the program around it: the document windows,
// message boxes and file dialogs (through the document host), a progress
// window the user can cancel, and the refresh of the windows afterwards.
class IScriptHost {
public:
    virtual ~IScriptHost() = default;
    virtual IDocumentHost& Documents() = 0;
    // The progress window with its cancel button, and the callback that
    // drives it (false once the user has cancelled).
    virtual void BeginScriptProgress() = 0;
    virtual void EndScriptProgress() = 0;
    virtual TProgressProc GetScriptProgress() = 0;
    // Re-lays out the active document window, redraws the window of the
    // run's document (the buffer's) when another one is active, then sends
    // the layer list, object list and navigator refreshes.
    virtual void RefreshAfterScript() = 0;
};

// How to run a script file.
struct TScriptRunOptions {
    std::string path;
    // Gives the script the io library and the file loaders of the base
    // library, and lets it save images.
    bool allowFiles = false;
    // Shows the progress window, so the user can cancel the run.
    bool showProgress = true;
};

// Status texts of failed runs.
std::string ScriptStatusText(int status);
// The report of a failed run: the status text, then (for a line of 1 or
// more) the line number followed by " 行目" and that line of the file, each
// after an empty line (cut as ShownScriptText cuts). A line beyond the end
// of the file adds no source.
std::string ScriptFailureReport(int status, int line, const std::string& path);

// Runs the script file on the active document: a fresh sandboxed state with
// the base, coroutine, math, string and table libraries (io only with
// `allowFiles`, and never io.popen; no debug, os or package library; no
// precompiled chunks anywhere; the stand-ins of script_sandbox.h and
// script_library_limits.h), the script functions, and a hook that reports
// progress at most every 200 ms and stops the script before its next line
// when the user cancelled or the script called kel_halt. The state is then closed, its finalizers running
// while the progress window can still stop them. Afterwards the layers the
// script touched are refreshed on the document active then, whatever the
// outcome, a failure (a cancel too) is reported in a warning box (a stop by
// kel_halt is not), and the script buffer is reset.
// `state` holds the run's state while it runs and is null before and after.
// Returns the run's status (0 when it succeeded).
int RunScriptFile(IScriptHost& host, const TScriptRunOptions& options, lua_State*& state);

// The returned status while another run is under way: nothing is done.
constexpr int kScriptBusy = -1;

// The host of the run under way, for the script functions; null between runs.
IScriptHost* CurrentScriptHost();
// Whether the run under way may read and write files.
bool ScriptMayUseFiles();
// Asks the progress window whether the user cancelled (at most every 200 ms,
// never without the window); a cancel sticks, and the hook then stops the
// script before its next line. True once cancelled.
bool PollScriptCancel();
// A progress callback for the long work of a script function: it answers
// "stop" once the run is cancelled, asking the progress window as
// PollScriptCancel does. The function then stops where it is, and the hook
// stops the script before its next line.
TProgressProc ScriptCancelProgress();
// Makes the hook stop the script before its next line (kel_halt, after it
// set the terminate flag), in the calling coroutine and in the main chunk.
void StopScriptBeforeNextLine(lua_State* L);
// Gives a coroutine of the run its own hook, which asks the progress window
// every 1000 instructions and stops it before its next line once the run is
// to stop.
void HookScriptThread(lua_State* thread);

}  // namespace vorn
