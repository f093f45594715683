#pragma once
#include "platform/system_hooks.h"

namespace vorn {

// The hourglass for the length of a scope.
class CWaitCursor {
public:
    CWaitCursor() : previous_(BeginWaitCursor()) {}
    ~CWaitCursor() { EndWaitCursor(previous_); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    TCursorHandle previous_;
};

}  // namespace vorn
