#pragma once
#include <cstdint>
#include <string>

#include "platform/gui/menus.h"
#include "platform/wait_cursor.h"

namespace vorn {

// A menu item added at the end of `parent`: "-" makes a separator; the
// click handler and the shortcut are optional.
TMenuItem* AddItem(TMenuContainer* parent, const std::string& caption, TNotifyEvent onClick = nullptr,
                   TShortCut shortcut = 0);

// The hourglass for the length of a scope.
using CWait = CWaitCursor;

}  // namespace vorn
