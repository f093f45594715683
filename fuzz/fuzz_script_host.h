#pragma once
// The program around a fuzzed script run: the tests' scripted document host
// with one document, no progress window of its own, and a cancel that the
// target may ask for after a time.
#include <cstdint>
#include <memory>

#include "document/manga_engine.h"
#include "files/scripted_host.h"
#include "platform/tick_clock.h"
#include "script/script_host.h"

namespace vorn {

class CFuzzScriptHost : public IScriptHost {
public:
    // A cancel `cancelAfterMs` after the run began, as a person presses the
    // progress window's button; 0 never cancels.
    explicit CFuzzScriptHost(uint32_t cancelAfterMs = 0) : cancelAfterMs_(cancelAfterMs) {}
    CScriptedHost documents;
    IDocumentHost& Documents() override { return documents; }
    void BeginScriptProgress() override {}
    void EndScriptProgress() override {}
    TProgressProc GetScriptProgress() override
    {
        if (cancelAfterMs_ == 0) return TProgressProc();
        const uint32_t start = GetTickMs(), after = cancelAfterMs_;
        return [start, after](TProgressInfo) { return GetTickMs() - start < after; };
    }
    void RefreshAfterScript() override {}

private:
    uint32_t cancelAfterMs_;
};

// Adds the document the scripts run on, 300 x 200 with a 32-bit, an 8-bit
// and a 1-bit layer; false when it could not be made.
inline bool AddScriptDocument(CFuzzScriptHost& host)
{
    std::unique_ptr<CMangaEngine> document(new CMangaEngine);
    if (!document->InitDocument(300, 200, kLayer32) || !document->AddLayer8(nullptr) || !document->AddLayer1(nullptr))
        return false;
    host.documents.AddDocumentWindow(std::move(document));
    return true;
}

}  // namespace vorn
