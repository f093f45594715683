#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/code_page.h"
#include "foundation/text_encoding.h"
#include "platform/system_hooks.h"
#include "platform/tick_clock.h"
#include "platform/write_signals.h"
#include "script/script_buffer.h"
#include "script/script_message_text.h"
#include "script_test_host.h"

namespace vorn {
namespace {

using ScriptHostTest = ScriptTest;

// What a script can reach, with and without the file permission: the
// libraries that reach outside the program stay closed, and nothing can
// load byte code or remove the line hook.
TEST_F(ScriptHostTest, SandboxOpensOnlyThePermittedLibraries)
{
    const struct {
        const char* check;
        bool allowFiles;
    } cases[] = {
        {"io == nil and dofile == nil and loadfile == nil", false},
        {"os == nil and package == nil and require == nil and debug == nil", false},
        {"os == nil and debug == nil and io ~= nil and io.popen == nil and io.open ~= nil", true},
        {"dofile ~= nil and loadfile ~= nil", true},
        {"coroutine ~= nil and string ~= nil and math ~= nil and table ~= nil", false},
        {"loadstring(string.dump(function() end)) == nil", false},
        {"select(2, loadstring(string.dump(function() end))) == 'precompiled chunks are not accepted'", false},
        {"load(function() local s = dump; dump = nil; return s end) == nil", false},
        {"loadstring('return 1 + 1')() == 2", false},
        {"select(2, coroutine.resume(coroutine.create(function(a) return a * 7 end), 2)) == 14", false},
        {"(function() local f = coroutine.wrap(function(a) return coroutine.yield(a + 1) * 2 end) "
         "return f(1) == 2 and f(5) == 10 end)()",
         false},
        {"select(2, pcall(function() return coroutine.wrap(1) end)):find(\"'wrap'\", 1, true) ~= nil", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.check);
        const std::string script =
            "dump = string.dump(function() end)\nif not (" + std::string(c.check) + ") then error('x') end\n";
        EXPECT_EQ(Run(script, c.allowFiles), 0) << (Messages().empty() ? "" : Messages().back());
    }
}

// The base-library functions the sandbox replaces behave as Lua's own, but
// unpack checks its count, and a proxy's finalizer is the `__gc` of the
// table getmetatable shows.
TEST_F(ScriptHostTest, StandInsBehaveAsLuasOwn)
{
    const struct {
        const char* check;
        bool allowFiles;
    } cases[] = {
        {"select('#', unpack({1, 2, 3})) == 3 and select(2, unpack({1, 2, 3}, 2)) == 3", false},
        {"select('#', unpack({}, 5, 4)) == 0", false},
        {"select(2, pcall(unpack, {}, 0, 2147483647)):find('too many results to unpack') ~= nil", false},
        {"not pcall(unpack, {}, -2147483647, 2147483647) and not pcall(unpack, {}, 1, 1e6)", false},
        {"select(2, xpcall(function() return 7 end, print)) == 7", false},
        {"select(2, xpcall(function() error('e', 0) end, function(m) return m .. '!' end)) == 'e!'", false},
        {"select(2, xpcall(error, 1)) == 'error in error handling'", false},
        {"select(2, xpcall(error, error)) == 'error in error handling'", false},
        {"type(getmetatable(newproxy(true))) == 'table' and getmetatable(newproxy(false)) == nil", false},
        {"(function() local p = newproxy(true) return getmetatable(newproxy(p)) == getmetatable(p) end)()", false},
        {"not pcall(newproxy, {}) and not pcall(newproxy, newproxy(false))", false},
        {"(function() local p = newproxy(true) getmetatable(p).__gc = function(u) gone = type(u) end p = nil "
         "collectgarbage() return gone == 'userdata' end)()",
         false},
        {"getmetatable(io.stdout) == false and io.type(io.stdout) == 'file'", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.check);
        EXPECT_EQ(Run("if not (" + std::string(c.check) + ") then error('x') end\n", c.allowFiles), 0)
            << (Messages().empty() ? "" : Messages().back());
    }
}

// Finalizers run while the state closes, before the buffer is reset: what
// they leave does not reach the next run.
TEST_F(ScriptHostTest, FinalizersLeaveNothingForTheNextRun)
{
    OpenDocument(64, 64);
    EXPECT_EQ(Run("kept = newproxy(true)\n"
                  "getmetatable(kept).__gc = function()\n"
                  "  kel_img32_resize(5, 10, 10) kel_img32_fill(5, 1, 2, 3, 4) kel_halt('bye')\n"
                  "end\n"),
              0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"bye"});
    EXPECT_EQ(Run("kel_img32_pixelcopy(-1, 1, 1, 9, 9, 9, 9)\nassert(kel_img32_size(5) == 1)\n"), 0);
    EXPECT_NE(Document()->GetLayer(0)->image32.GetPixel(1, 1), 0u);
}

TEST_F(ScriptHostTest, PrecompiledFilesAreRefusedEverywhere)
{
    Write("binary.luac", std::string("\x1bLua\x51", 5) + std::string(40, '\0'));
    EXPECT_EQ(RunFile(dir + "binary.luac"), LUA_ERRSYNTAX);
    EXPECT_EQ(Messages().back(), "構文エラーが発生 (LUA_ERRSYNTAX)");
    // With the permission, the file loaders refuse it too.
    EXPECT_EQ(
        Run("assert(loadfile('" + dir + "binary.luac') == nil)\nassert(not pcall(dofile, '" + dir + "binary.luac'))\n",
            true),
        0);
}

// A pipe without a writer or a link to a device named like a script is
// refused at once, by the runner and by dofile alike: each run is a forked
// child that an alarm would end if the read waited.
TEST_F(ScriptHostTest, ScriptsThatAreNoRegularFileAreRefusedWithoutWaiting)
{
    ASSERT_EQ(mkfifo((dir + "pipe.lua").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir + "zeros.lua").c_str()), 0);
    constexpr unsigned kWaitLimitSeconds = 20;
    for (const char* file : {"pipe.lua", "zeros.lua"}) {
        const std::string path = dir + file;
        EXPECT_EXIT(
            {
                alarm(kWaitLimitSeconds);
                const bool refused =
                    RunFile(path) == LUA_ERRFILE && Run("assert(not pcall(dofile, '" + path + "'))\n", true) == 0;
                std::_Exit(refused ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << file;
    }
}

// With the file permission, the io functions that open a file by name
// refuse a pipe or a device at once, as a failed open, and still open
// regular files: the checks run in a forked child that an alarm would end
// if an open waited.
TEST_F(ScriptHostTest, FileFunctionsRefuseWhatIsNoRegularFile)
{
    ASSERT_EQ(mkfifo((dir + "pipe").c_str(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", (dir + "zeros").c_str()), 0);
    Write("text.txt", "one\ntwo\n");
    const std::string checks[] = {
        "local f, why = io.open(P'pipe', 'w') assert(f == nil and why:find('not a regular file'))",
        "assert(io.open(P'pipe') == nil and io.open(P'zeros') == nil)",
        "assert(not pcall(io.lines, P'pipe') and not pcall(io.lines, P'zeros'))",
        "assert(not pcall(io.input, P'pipe') and not pcall(io.output, P'pipe'))",
        "local n = 0 for l in io.lines(P'text.txt') do n = n + 1 end assert(n == 2)",
        "local f = assert(io.open(P'new.txt', 'w')) f:write('x') f:close()\n"
        "assert(io.input(P'new.txt'):read('*a') == 'x')",
    };
    constexpr unsigned kWaitLimitSeconds = 20;
    for (const std::string& check : checks) {
        EXPECT_EXIT(
            {
                alarm(kWaitLimitSeconds);
                const std::string script = "function P(name) return '" + dir + "' .. name end\n" + check + "\n";
                std::_Exit(Run(script, true) == 0 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << check;
    }
}

// A program started from a terminal or a pipe has it as its standard
// input; a script reading that input ends at once instead of waiting: the
// run is a forked child whose input is a pipe nobody writes to, which an
// alarm would end if a read waited.
TEST_F(ScriptHostTest, ScriptsReadNothingFromTheStandardInput)
{
    constexpr unsigned kWaitLimitSeconds = 20;
    EXPECT_EXIT(
        {
            alarm(kWaitLimitSeconds);
            int ends[2];
            if (pipe(ends) != 0 || dup2(ends[0], STDIN_FILENO) < 0) std::_Exit(2);
            const std::string script =
                "assert(io.read() == nil and io.read('*a') == '' and io.stdin:read() == nil)\n"
                "for line in io.lines() do error('a line') end\n";
            std::_Exit(Run(script, true) == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ScriptHostTest, FailuresAreReportedWithTheLineAndItsSource)
{
    std::string script;
    for (int line = 1; line <= 11; ++line)
        script += "local v" + std::to_string(line) + " = " + std::to_string(line) + "\n";
    script += "local broken = nil + 1  -- line twelve\nlocal after = 0\n";
    EXPECT_EQ(Run(script), LUA_ERRRUN);
    EXPECT_EQ(Messages().back(),
              "実行時エラーが発生 (LUA_ERRRUN)\n\n12 行目\n\nlocal broken = nil + 1  -- line twelve");
    EXPECT_EQ(host.documents.messages.back().icon, kIconWarning);

    // Lines ended as on old Macs, or by both marks in either order, are
    // counted as the parser counts them.
    EXPECT_EQ(Run("local a = 1\rlocal b = 2\n\rlocal c = nil + 1\r\nlocal d = 4\r"), LUA_ERRRUN);
    EXPECT_EQ(Messages().back(), "実行時エラーが発生 (LUA_ERRRUN)\n\n3 行目\n\nlocal c = nil + 1");

    EXPECT_EQ(Run("local a = 1\nlocal = 2\n"), LUA_ERRSYNTAX);
    EXPECT_EQ(Messages().back(), "構文エラーが発生 (LUA_ERRSYNTAX)");

    EXPECT_EQ(RunFile(dir + "missing.lua"), LUA_ERRFILE);
    EXPECT_EQ(Messages().back(), "ファイル読み込みエラーが発生 (LUA_ERRFILE)");
    EXPECT_EQ(RunFile(dir), LUA_ERRFILE);

    // A line of another chunk beyond the file's end gives the number alone.
    EXPECT_EQ(Run("loadstring('\\n\\n\\n\\n\\n\\n\\nerror(1)')()\n"), LUA_ERRRUN);
    EXPECT_EQ(Messages().back(), "実行時エラーが発生 (LUA_ERRRUN)\n\n8 行目");
    EXPECT_EQ(ScriptStatusText(99), "error");
}

// A message box lays out its whole text before it shows: the failing line
// of a generated script, megabytes long, kept the program busy for minutes
// and made a report taller than the screen. The report quotes the line's
// start, and a script's own texts are cut the same way, by bytes and by
// lines, at whole characters.
TEST_F(ScriptHostTest, MessageBoxTextsAreCutToFitTheScreen)
{
    std::string data;
    for (int i = 0; i < 1000000; ++i) data += "あ";
    EXPECT_EQ(Run("local s = '" + data + "' error('x')\n"), LUA_ERRRUN);
    const std::string head = "実行時エラーが発生 (LUA_ERRRUN)\n\n1 行目\n\nlocal s = 'あああ";
    EXPECT_EQ(Messages().back().compare(0, head.size(), head), 0);
    EXPECT_LE(Messages().back().size(), head.size() + kMaxShownBytes);

    EXPECT_EQ(Run("kel_dialog_ok(string.rep('あ', 100000))\n"
                  "kel_dialog_yesno(string.rep('line\\n', 1000))\n"
                  "kel_halt(string.rep('x', 5000))\nerror('not reached')\n"),
              LUA_ERRRUN);
    const std::vector<std::string> shown = Messages();
    ASSERT_GE(shown.size(), 3u);
    for (const std::string& text : std::vector<std::string>(shown.end() - 3, shown.end())) {
        EXPECT_LE(text.size(), kMaxShownBytes + std::string("…").size());
        EXPECT_EQ(SanitizeUtf8(text), text);
        EXPECT_EQ(text.substr(text.size() - std::string("…").size()), "…");
    }
    EXPECT_EQ(static_cast<size_t>(std::count(shown.end()[-2].begin(), shown.end()[-2].end(), '\n')),
              kMaxShownLines - 1);
}

// print writes to the program's standard output. Where that is a pipe
// nobody reads any more (the program started from a terminal into a pager
// or a log reader that has ended), the first full buffer raised SIGPIPE and
// the program ended with its documents unsaved.
TEST_F(ScriptHostTest, PrintToAClosedStandardOutputLeavesTheProgramRunning)
{
    Write("print.lua", "for i = 1, 10000 do print('0123456789') end\nkel_dialog_ok('printed')\n");
    EXPECT_EXIT(
        {
            LetBrokenPipeWritesFail();
            int ends[2];
            if (pipe(ends) != 0 || dup2(ends[1], STDOUT_FILENO) < 0) _exit(2);
            close(ends[0]);
            const int status = RunFile(dir + "print.lua");
            _exit(status == 0 && Messages() == std::vector<std::string>{"printed"} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A script written as Windows text (code page 932), as scripts for the
// program were on Windows, reads as the text it holds: its messages, the
// layer names it gives and the source line of its failure report came out
// as replacement characters. Its lines keep their numbers.
TEST_F(ScriptHostTest, WindowsTextScriptsReadAsTheTextTheyHold)
{
    CMangaEngine& document = OpenDocument(64, 64);
    const std::string text =
        "-- 線画レイヤーを作る\n"
        "kel_layer_setname(0, \"線画\")\n"
        "kel_dialog_ok(\"表示しました\")\n"
        "local x = nil + 1 -- 表示エラー\n";
    const std::string windows = Utf8ToCp932(text);
    ASSERT_NE(windows, text);
    Write("windows.lua", windows);
    EXPECT_EQ(RunFile(dir + "windows.lua"), LUA_ERRRUN);
    EXPECT_EQ(document.GetLayer(0)->prop.name, "線画");
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{
                  "表示しました", "実行時エラーが発生 (LUA_ERRRUN)\n\n4 行目\n\nlocal x = nil + 1 -- 表示エラー"}));
    // UTF-8 text saved with a byte-order mark runs and reports its lines
    // without the mark.
    Write("marked.lua", "\xEF\xBB\xBFkel_dialog_ok(\"印\")\nlocal y = nil + 1\n");
    EXPECT_EQ(RunFile(dir + "marked.lua"), LUA_ERRRUN);
    EXPECT_EQ(Messages().back(), "実行時エラーが発生 (LUA_ERRRUN)\n\n2 行目\n\nlocal y = nil + 1");
    EXPECT_EQ(Messages().end()[-2], "印");
    // Bytes that are neither UTF-8 nor Windows text run as they are.
    EXPECT_EQ(Run("local s = '\x81'\nkel_dialog_ok(#s == 1 and 'one' or 'more')\n"), 0);
    EXPECT_EQ(Messages().back(), "one");
}

TEST_F(ScriptHostTest, TerminateStopsBeforeTheNextLineWithoutAReport)
{
    OpenDocument(64, 64);
    EXPECT_EQ(Run("kel_img32_pixelcopy(-1, 1, 1, 9, 9, 9, 9) kel_terminate('stopped') kel_img32_pixelcopy(-1, 2, 2, 9, "
                  "9, 9, 9)\n"
                  "kel_img32_pixelcopy(-1, 3, 3, 9, 9, 9, 9)\n"),
              LUA_ERRRUN);
    EXPECT_EQ(Messages(), std::vector<std::string>{"stopped"});
    const CImageTile32& image = Document()->GetLayer(0)->image32;
    EXPECT_NE(image.GetPixel(2, 2), 0u);  // the same line runs on
    EXPECT_EQ(image.GetPixel(3, 3), 0u);
    EXPECT_EQ(host.refreshes, 1);
    // kel_halt without text shows an empty box all the same.
    EXPECT_EQ(Run("kel_halt()\nerror('not reached')\n"), LUA_ERRRUN);
    EXPECT_EQ(Messages().back(), "");
    // Called in a coroutine, it stops the main chunk before its next line
    // too: the line after the coroutine's return painted the layer.
    EXPECT_EQ(Run("local check = coroutine.wrap(function() kel_halt('bad input') end)\n"
                  "check()\n"
                  "kel_img32_pixelcopy(-1, 4, 4, 9, 9, 9, 9)\n"),
              LUA_ERRRUN);
    EXPECT_EQ(Messages().back(), "bad input");
    EXPECT_EQ(image.GetPixel(4, 4), 0u);
}

TEST_F(ScriptHostTest, CancelFromTheProgressWindowStopsTheScript)
{
    {
        CFakeTickClock clock(1000);
        host.cancelAt = 0;
        EXPECT_EQ(Run("local n = 0\nwhile true do\n  n = n + 1\nend\n", false, true), LUA_ERRRUN);
        EXPECT_EQ(host.progressShown, 1);
        EXPECT_EQ(Messages().back(), "実行時エラーが発生 (LUA_ERRRUN)\n\n1 行目\n\nlocal n = 0");
    }
    // Without the progress window nothing asks.
    host.reports = 0;
    EXPECT_EQ(Run("kel_sleep(30)\n", false, false), 0);
    EXPECT_EQ(host.reports, 0);

    // kel_sleep is held to a minute, asks the window between its steps, and
    // a cancel ends it there. The clock stands still until the sleep has
    // read it many times, so that a run held up on a loaded machine cannot
    // meet the cancel on the line before the sleep.
    host.reports = 0;
    host.cancelAt = 1;
    {
        CFakeTickClock clock(1000);
        std::atomic<bool> ended{false};
        std::thread turnClock([&] {
            while (clock.Reads() < 20 && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            clock.Advance(1000);
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Run("local t = 1\nkel_sleep(100000000)\nlocal u = 2\n", false, true), LUA_ERRRUN);
        ended = true;
        turnClock.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    }
    EXPECT_EQ(Messages().back(), "実行時エラーが発生 (LUA_ERRRUN)\n\n3 行目\n\nlocal u = 2");
}

// How soon after a cancel a running script must have stopped: the loops
// below never end unless the cancel reaches them, and the bound leaves room
// for a loaded machine under the sanitizers (a second was once exceeded).
constexpr long long kPromptStopMs = 5000;

// A cancel that comes while the script runs stops it promptly wherever it
// loops: inside coroutines, in message handlers and finalizers
// (where Lua turns hooks off), while the state closes, and in the parser.
TEST_F(ScriptHostTest, CancelReachesEveryRunningLoop)
{
    const char* const loops[] = {
        "local n = 0\nwhile true do\n  n = n + 1\nend\n",
        "local co = coroutine.create(function()\n  while true do end\nend)\nassert(coroutine.resume(co))\n",
        "coroutine.wrap(function()\n  coroutine.wrap(function() while true do end end)()\nend)()\n",
        "xpcall(function() error('x') end, function() while true do end end)\n",
        "while true do\n  xpcall(function() while true do end end, function() while true do end end)\nend\n",
        "local p = newproxy(true)\ngetmetatable(p).__gc = function() while true do end end\np = nil\n"
        "collectgarbage()\n",
        "kept = newproxy(true)\ngetmetatable(kept).__gc = function() while true do end end\n",
        "loadstring('return a' .. string.rep(' or a', 80000))\n",
    };
    for (const char* loop : loops) {
        SCOPED_TRACE(loop);
        host.reports = 0;
        host.cancelAt = 1;  // the report at the start passes, the next cancels
        EXPECT_EQ(Run(loop, false, true), LUA_ERRRUN);
        EXPECT_EQ(Messages().back().rfind("実行時エラーが発生 (LUA_ERRRUN)", 0), 0u);
        EXPECT_LT(host.StopMs(), kPromptStopMs);
    }
}

// The long image functions look at a cancel between their rows: each
// stops promptly after it, however much of the image is left.
TEST_F(ScriptHostTest, CancelStopsLongImageWork)
{
    const char* const calls[] = {
        "kel_img32_gaussblur(1, 0, 2000)",
        "kel_img32_level(0, 10, 200, 0, 255, 1.5)",
        "kel_img32_fill(1, 1, 2, 3, 255)",
        "kel_img32_fit(1, 0)",
        "kel_img32_bltmode_normal(128) kel_img32_blt(1, 1, 1, 0, 0, 0, 6000, 6000)",
        "kel_img32_bltstr(1, 0, 0, 6000, 6000, 0, 0, 0, 3000, 3000)",
        "kel_img32_ellipse(1, 0, 0, 6000, 6000, 9, 9, 9, 128)",
        "kel_img8_rect(2, 0, 0, 12000, 12000, 9, 255)",
    };
    for (const char* call : calls) {
        SCOPED_TRACE(call);
        // The images are made before the run, so that the cancel comes
        // while the function works on them.
        CMangaScriptBuffer& buffer = GetScriptBuffer();
        for (int slot : {0, 1}) ASSERT_TRUE(buffer.GetImage32(slot)->Resize(6000, 6000));
        ASSERT_TRUE(buffer.GetImage32(0)->Fill(0xFF102030));
        ASSERT_TRUE(buffer.GetImage8(2)->Resize(12000, 12000));
        host.reports = 0;
        host.cancelAt = 1;
        host.cancelled = CScriptTestHost::TClock::time_point();
        EXPECT_EQ(Run(std::string(call) + "\n", false, true), LUA_ERRRUN);
        EXPECT_NE(host.cancelled, CScriptTestHost::TClock::time_point());
        EXPECT_LT(host.StopMs(), kPromptStopMs);
    }
}

// A save the user cancels stops between its rows and leaves the file that
// was there as it was.
TEST_F(ScriptHostTest, CancelledSaveKeepsTheOldFile)
{
    for (const char* save : {"kel_img32_save_png", "kel_img32_save_bitmap"}) {
        SCOPED_TRACE(save);
        Write("picture", "old");
        // Large enough to take longer than the first ask of the progress
        // window; empty, so that it takes no memory.
        ASSERT_TRUE(GetScriptBuffer().GetImage32(0)->Resize(12000, 12000));
        host.reports = 0;
        host.cancelAt = 1;
        EXPECT_EQ(Run(std::string(save) + "(0, '" + dir + "picture')\n", true, true), LUA_ERRRUN);
        // Compared whole, the picture would be printed whole.
        EXPECT_TRUE(Read("picture") == "old");
    }
}

TEST_F(ScriptHostTest, EmptyPathRunsNothing)
{
    EXPECT_EQ(RunFile(""), 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(host.refreshes, 0);
}

// A script's edits count like any other: closing asks about them whether
// the script recorded its own step before them or not, and the run adds no
// step to the one it recorded. A run that only reads leaves the document as
// saved.
TEST_F(ScriptHostTest, ScriptEditsCountAsChangesAndKeepTheScriptsOwnStep)
{
    const struct {
        const char* script;
        bool changed;
        int steps;
    } cases[] = {
        {"kel_layer_num() kel_width()", false, 0},
        {"local n = kel_layer_add(8)\nkel_img8_rect(kel_img_layer(n), 1, 1, 10, 10, 255, 0)", true, 0},
        {"kel_undo_layer()\nkel_img32_fill(-1, 1, 2, 3, 255)", true, 1},
        {"kel_undo_all()\nkel_layer_setname(0, 'ink') kel_layer_setmode(0, 'mul')", true, 1},
        {"kel_layer_setvisible(0, 0)", true, 0},
        {"kel_layer_add(1) kel_layer_insert(0, 1)", true, 0},
    };
    for (const auto& c : cases) {
        host.documents.windows.clear();
        CMangaEngine& document = OpenDocument(64, 64);
        CMangaUndo& undo = *host.documents.GetActiveUndo();
        ASSERT_EQ(Run(c.script), 0) << c.script;
        EXPECT_EQ(undo.IsChanged(), c.changed) << c.script;
        EXPECT_EQ(document.modified, c.changed) << c.script;
        int steps = 0;
        while (undo.CanUndo()) {
            undo.Execute(kDirectionUndo, document);
            ++steps;
        }
        EXPECT_EQ(steps, c.steps) << c.script;
    }
}

// A script's layer functions record no step. When they move layers to
// other places (an added layer under others, a reorder), the steps before
// name layers by their old places: undone they would paint another layer.
// Those steps are dropped, and the person told, unless the step last
// applied is a copy of the whole document, which puts every layer back.
TEST_F(ScriptHostTest, UndoNeverLandsOnALayerAScriptMoved)
{
    const char* const kTold =
        "A script changed the order of the layers without an undo step; the changes before it can no longer be "
        "undone.";
    const struct {
        const char* script;
        int active;
        bool kept;
    } cases[] = {
        {"kel_layer_add(32)", 0, false},  // lands between the two
        {"kel_layer_insert(0, 1)", 1, false},
        {"kel_layer_add(8)", 1, true},  // on top: nothing moves
        {"kel_undo_all()\nkel_layer_insert(0, 1) kel_layer_add(1)", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        host.documents.windows.clear();
        CMangaEngine& document = OpenDocument(64, 64, 2);
        CMangaUndo& undo = *host.documents.GetActiveUndo();
        CMangaLayer* const inked = document.GetLayer(1);
        undo.PushLayerPixels32(inked->image32, NRECT(0, 0, 16, 16), 1, "Brush");
        inked->image32.SetPixel(5, 5, 0xFFFF0000u);
        document.SetActiveLayer(c.active);
        const int shown = GetLastMessageBox().shownCount;
        ASSERT_EQ(Run(c.script), 0);
        EXPECT_TRUE(undo.IsChanged());
        EXPECT_EQ(GetLastMessageBox().shownCount, shown + (c.kept ? 0 : 1));
        if (!c.kept) {
            EXPECT_EQ(GetLastMessageBox().text, kTold);
            EXPECT_FALSE(undo.CanUndo());
            EXPECT_EQ(inked->image32.GetPixel(5, 5), 0xFFFF0000u);
            continue;
        }
        while (undo.CanUndo()) undo.Execute(kDirectionUndo, document);
        EXPECT_EQ(document.layers.count, c.active == 1 ? 3 : 2);
        for (int i = 0; i < document.layers.count; ++i) EXPECT_EQ(document.GetLayer(i)->image32.GetPixel(5, 5), 0u) << i;
    }
}

// A script that copies a smaller slot into a layer, recording no step of
// its own, leaves the layer's earlier strokes with tiles beyond its grid:
// Undo skips such a step as no longer matching and goes on to the ones
// before it, in both directions, rather than reporting a lack of memory
// and staying on it for good.
TEST_F(ScriptHostTest, StepsALayerShrunkByAScriptNoLongerFitAreSkipped)
{
    CMangaEngine& document = OpenDocument(300, 300);
    CMangaUndo& undo = *host.documents.GetActiveUndo();
    CImageTile32& ink = document.GetLayer(0)->image32;
    const int dpi = document.dpi;
    undo.PushResolution(dpi, dpi + 1, "Resolution");
    document.dpi = dpi + 1;
    ink.Fill(0xFF0000FFu);
    undo.PushLayerPixels32(ink, NRECT(0, 0, 300, 300), 0, "Brush");
    ink.Fill(0xFFFF0000u);
    ASSERT_EQ(Run("kel_img32_resize(0, 100, 100) kel_img32_fill(0, 9, 9, 9, 255)\nkel_img32_copy(-1, 0)\n"), 0);
    ASSERT_EQ(ink.width, 100);

    const int shown = GetLastMessageBox().shownCount;
    EXPECT_EQ(undo.Execute(kDirectionUndo, document), 0u);
    EXPECT_EQ(GetLastMessageBox().text, "Undo data does not match the document; the step was skipped.");
    EXPECT_EQ(ink.GetPixel(50, 50), 0xFF090909u);
    EXPECT_NE(undo.Execute(kDirectionUndo, document), 0u);
    EXPECT_EQ(document.dpi, dpi);
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_NE(undo.Execute(kDirectionRedo, document), 0u);
    EXPECT_EQ(undo.Execute(kDirectionRedo, document), 0u);  // the skipped step has nothing to redo
    EXPECT_FALSE(undo.CanRedo());
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
}

// A script that paints without recording a step of its own leaves nothing
// for the steps undone before it to come back to: redone, a stroke's copy
// would lay the pixels from before the run over the script's paint. Like
// any new edit, the run drops them, and the steps before it stay.
TEST_F(ScriptHostTest, AScriptsUnrecordedPaintDropsTheStepsWaitingToBeRedone)
{
    const struct {
        const char* script;
        bool redo;
    } cases[] = {
        {"kel_img32_fill(-1, 0, 160, 0, 255)", false},
        {"kel_undo_layer()\nkel_img32_fill(-1, 0, 160, 0, 255)", false},
        {"kel_layer_setname(0, 'ink')", true},  // names no pixel a redo would put back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        host.documents.windows.clear();
        CMangaEngine& document = OpenDocument(64, 64);
        CMangaUndo& undo = *host.documents.GetActiveUndo();
        CImageTile32& ink = document.GetLayer(0)->image32;
        undo.PushLayerPixels32(ink, NRECT(0, 0, 64, 64), 0, "Fill");
        ink.Fill(0xFF0000FFu);
        undo.PushLayerPixels32(ink, NRECT(0, 0, 64, 64), 0, "Brush");
        ink.SetPixel(5, 5, 0xFFFF0000u);
        ASSERT_NE(undo.Execute(kDirectionUndo, document), 0u);
        ASSERT_EQ(Run(c.script), 0);
        EXPECT_EQ(undo.CanRedo(), c.redo);
        if (c.redo) continue;
        EXPECT_EQ(undo.Execute(kDirectionRedo, document), 0u);
        EXPECT_EQ(ink.GetPixel(5, 5), 0xFF00A000u);
        EXPECT_EQ(ink.GetPixel(40, 40), 0xFF00A000u);
        EXPECT_TRUE(undo.CanUndo());
    }
}

// The layers a script painted are brought up to date wherever they end up:
// in the run's document after the script opened another one, or at a new
// index after it added or moved layers. Their thumbnails then show the
// paint, and the active layer's pre-edit copy holds it, so that the next
// stroke, which restores from that copy, does not wipe it out.
TEST_F(ScriptHostTest, PaintedLayersAreRefreshedWhereverTheyEnd)
{
    const struct {
        const char* script;
        int layers, painted;  // the painted layer's index after the run
    } cases[] = {
        {"kel_img32_fill(-1, 0, 160, 0, 255)\nkel_new_style(64, 64, 600, 32)", 1, 0},
        {"kel_img32_fill(-2, 0, 160, 0, 255)\nkel_layer_add(32)", 2, 2},
        {"kel_img32_fill(-1, 0, 160, 0, 255)\nkel_layer_insert(0, 1)", 2, 1},
    };
    for (const auto& c : cases) {
        host.documents.windows.clear();
        CMangaEngine& document = OpenDocument(256, 256, c.layers);
        document.SetActiveLayer(0);
        for (int i = 0; i < document.layers.count; ++i) document.GetLayer(i)->EnsureThumbnail();
        ASSERT_EQ(Run(c.script), 0) << c.script;
        CMangaLayer& painted = *document.GetLayer(c.painted);
        ASSERT_EQ(painted.image32.GetPixel(100, 100), 0xFF00A000u) << c.script;
        painted.EnsureThumbnail();
        EXPECT_EQ(painted.thumbnail32.GetPixel(painted.thumbnail32.width / 2, painted.thumbnail32.height / 2),
                  0xFF00A000u)
            << c.script;
        const CImageTile32& active = document.GetActiveLayer()->image32;
        EXPECT_EQ(document.preEdit32.GetPixel(100, 100), active.GetPixel(100, 100)) << c.script;
    }
}

// A script may give a layer's image another size, by a resize or a copy of
// a slot: the layer's caches take that size, so an 8-bit layer under a
// halftone screen shows all its dots and the thumbnail the new shape.
TEST_F(ScriptHostTest, LayerImagesAScriptResizedKeepTheirCachesInStep)
{
    CMangaEngine& document = OpenDocument(256, 256, 1);
    document.dpi = 150;  // a small halftone cell keeps the screen quick to build
    CMangaLayer& ink = *document.AddLayer8(nullptr);
    ink.SetHalftone(kHalftoneCircle, 60);
    ink.Update();
    ASSERT_EQ(Run("kel_img8_resize(3, 512, 128)\nkel_img8_rect(3, 0, 0, 512, 128, 255, 255)\n"
                  "kel_img8_copy(-2, 3)\n"),
              0);
    ASSERT_EQ(ink.image8.width, 512);
    EXPECT_EQ(ink.image1.width, 512);
    EXPECT_EQ(ink.image1.GetPixel(400, 100), 1);
    ink.EnsureThumbnail();
    EXPECT_GT(ink.thumbnail8.width, 2 * ink.thumbnail8.height);
}

TEST_F(ScriptHostTest, RunStartsFromAFreshBuffer)
{
    OpenDocument(300, 200, 3);
    // Slots and the vertex list of one run are gone in the next.
    EXPECT_EQ(Run("kel_img32_resize(5, 100, 100)\nkel_img32_fill(5, 1, 2, 3, 4)\nkel_vertex_add(1, 1)\nkel_setaa(0)\n"),
              0);
    EXPECT_EQ(Run("local w, h = kel_img32_size(5)\nassert(w == 1 and h == 1)\n"
                  "assert(select('#', kel_img32_pixelget(5, 0, 0)) == 4 and kel_img32_pixelget(5, 0, 0) == 0)\n"
                  "kel_vertex_add(0, 0) kel_vertex_add(10, 0)\n"
                  "kel_img32_resize(6, 10, 10) kel_img32_polygon(6, 255, 255, 255, 255)\n"
                  "assert(kel_img32_pixelget(6, 5, 0) == 0)\n"),
              0)
        << (Messages().empty() ? "" : Messages().back());
    EXPECT_FALSE(GetScriptBuffer().IsLayerTouched(0));
    EXPECT_TRUE(GetScriptBuffer().antialias);
}

}  // namespace
}  // namespace vorn
