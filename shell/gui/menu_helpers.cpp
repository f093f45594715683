/*
 * Builds menu items and escapes text for their captions.
 */
#include "shell/gui/menu_helpers.h"

namespace vorn {

TMenuItem* AddItem(TMenuContainer* parent, const std::string& caption, TNotifyEvent onClick, TShortCut shortcut)
{
    auto* item = new TMenuItem(parent);
    item->Caption = caption;
    if (onClick) item->OnClick = onClick;
    if (shortcut) item->ShortCut = shortcut;
    return item;
}

std::string LiteralMenuText(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        // The extra ampersand goes in ahead of the character itself, so "A&B" becomes "A&&B" and
        // "&&" becomes four ampersands.
        if (c == '&') shown += '&';
        shown += c;
    }
    return shown;
}

}  // namespace vorn
