#pragma once
#include "view/controller_host.h"

namespace vorn {

// What a document's input controller reaches of the running program: the
// interface texts of the current language and the progress window.
class CShellControllerHost : public CControllerHost {
public:
    std::string GetUIText(uint8_t id) override;
    void BeginProgress(bool cancellable) override;
    void LockProgressCancel() override;
    void EndProgress() override;
    TProgressProc GetProgressCallback() override;
};

}  // namespace vorn
