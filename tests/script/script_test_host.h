#pragma once
#include <chrono>
#include <lua.hpp>
#include <string>

#include "files/scripted_host.h"
#include "script/script_host.h"
#include "support/temp_folder.h"

namespace vorn {

// A script host over the scripted document host; its progress window
// answers "cancel" from the report numbered `cancelAt` on (never at -1).
// The reports come at most every 200 ms, so cancelling at report 1 is a
// cancel 200 ms into the run, as from a timer.
class CScriptTestHost : public IScriptHost {
public:
    using TClock = std::chrono::steady_clock;

    CScriptedHost documents;
    int cancelAt = -1;
    int reports = 0;
    int progressShown = 0;
    int refreshes = 0;
    // When the window first answered "cancel", and when the run's progress
    // window closed.
    TClock::time_point cancelled, ended;

    IDocumentHost& Documents() override { return documents; }
    void BeginScriptProgress() override { ++progressShown; }
    void EndScriptProgress() override { ended = TClock::now(); }
    TProgressProc GetScriptProgress() override
    {
        return [this](TProgressInfo) {
            const bool goOn = cancelAt < 0 || reports++ < cancelAt;
            if (!goOn && reports == cancelAt + 1) cancelled = TClock::now();
            return goOn;
        };
    }
    // Milliseconds from the cancel to the end of the run.
    long long StopMs() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(ended - cancelled).count();
    }
    void RefreshAfterScript() override { ++refreshes; }
};

// Runs scripts written into a temporary folder.
class ScriptTest : public TempFolderTest {
protected:
    // Writes the text as "test.lua" and runs it; returns the status.
    int Run(const std::string& text, bool allowFiles = false, bool showProgress = false)
    {
        Write("test.lua", text);
        return RunFile(dir + "test.lua", allowFiles, showProgress);
    }
    int RunFile(const std::string& path, bool allowFiles = false, bool showProgress = false)
    {
        TScriptRunOptions options;
        options.path = path;
        options.allowFiles = allowFiles;
        options.showProgress = showProgress;
        lua_State* state = nullptr;
        const int status = RunScriptFile(host, options, state);
        EXPECT_EQ(state, nullptr);
        return status;
    }
    // The texts of the message boxes shown.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& m : host.documents.messages) texts.push_back(m.text);
        return texts;
    }
    CMangaEngine* Document(int i = 0) { return host.documents.windows.at(i).document.get(); }
    // A document window with a 32-bit canvas of the size and `layers` layers.
    CMangaEngine& OpenDocument(int width, int height, int layers = 1)
    {
        std::unique_ptr<CMangaEngine> document(new CMangaEngine);
        EXPECT_TRUE(document->InitDocument(width, height, kLayer32));
        for (int i = 1; i < layers; ++i) EXPECT_NE(document->AddLayer32(nullptr), nullptr);
        host.documents.AddDocumentWindow(std::move(document));
        return *host.documents.GetActiveDocument();
    }

    CScriptTestHost host;
};

}  // namespace vorn
