#pragma once
#include "script/script_host.h"

namespace vorn {

class TMainForm;

// What a script run reaches of the running program: the main window's
// document host, the progress window with its Cancel button and the
// windows' refresh after the run.
class CShellScriptHost : public IScriptHost {
public:
    CShellScriptHost(TMainForm& main, IDocumentHost& documents) : main_(main), documents_(documents) {}

    IDocumentHost& Documents() override { return documents_; }
    void BeginScriptProgress() override;
    void EndScriptProgress() override;
    TProgressProc GetScriptProgress() override;
    void RefreshAfterScript() override;

private:
    TMainForm& main_;
    IDocumentHost& documents_;
};

}  // namespace vorn
