#pragma once
#include "view/controller_host.h"

namespace vorn {

// What a document's input controller reaches of the running program: the
// progress window.
class CShellControllerHost : public IControllerHost {
public:
    void BeginProgress(bool cancellable) override;
    void LockProgressCancel() override;
    void EndProgress() override;
    TProgressProc GetProgressCallback() override;
};

}  // namespace vorn
