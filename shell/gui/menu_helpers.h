#pragma once
#include <cstdint>
#include <string>

#include "platform/gui/menus.h"

namespace vorn {

// A menu item added at the end of `parent`: "-" makes a separator; the
// click handler and the shortcut are optional.
TMenuItem* AddItem(TMenuContainer* parent, const std::string& caption, TNotifyEvent onClick = nullptr,
                   TShortCut shortcut = 0);

// The hourglass for the length of a scope.
class CWait {
public:
    CWait();
    ~CWait();
    CWait(const CWait&) = delete;
    CWait& operator=(const CWait&) = delete;

private:
    intptr_t previous_;
};

}  // namespace vorn
