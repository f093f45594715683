#pragma once
#include "foundation/progress.h"

namespace vorn {

// What an input controller needs of the program around it beyond the
// shared questions of IProgramHost (view/program_host.h): the progress
// window around a long command. The application shell fills it; without a
// host progress is not shown.
class IControllerHost {
public:
    virtual ~IControllerHost() = default;

    // The progress window around a long command.
    virtual void BeginProgress(bool cancellable) = 0;
    virtual void LockProgressCancel() = 0;
    virtual void EndProgress() = 0;
    // The callback long engine operations poll for progress and cancel.
    virtual TProgressProc GetProgressCallback() = 0;
};

}  // namespace vorn
