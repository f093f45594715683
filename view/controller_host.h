#pragma once
#include <cstdint>
#include <string>

#include "foundation/progress.h"

namespace vorn {

// What an input controller needs of the program around it and cannot reach
// from the view layer: the interface texts, the progress window and the
// program-wide busy state. The application shell fills it; without a host
// the texts are empty and progress is not shown.
class CControllerHost {
public:
    virtual ~CControllerHost() = default;

    // The interface text of an id in the current language.
    virtual std::string GetUIText(uint8_t id) = 0;
    // The progress window around a long command.
    virtual void BeginProgress(bool cancellable) = 0;
    virtual void LockProgressCancel() = 0;
    virtual void EndProgress() = 0;
    // The callback long engine operations poll for progress and cancel.
    virtual TProgressProc GetProgressCallback() = 0;
};

}  // namespace vorn
