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

// A text from data (a path, a document's name) as a menu item's caption
// that shows it as it is: each "&" doubled, so that none marks an access key
// or vanishes from the item.
std::string LiteralMenuText(const std::string& text);

// The hourglass for the length of a scope.
using CWait = CWaitCursor;

}  // namespace vorn
