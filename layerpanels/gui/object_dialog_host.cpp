/*
 * Keeps the one table of callbacks through which the object dialogs reach the program, and wraps
 * each call so that an empty callback yields a neutral result.
 */
#include "layerpanels/gui/object_dialog_host.h"

#include "vector/font_list.h"

namespace vorn {

TObjectDialogHost& ObjectDialogHost()
{
    static TObjectDialogHost host;
    return host;
}

double HostViewZoom()
{
    const auto& zoom = ObjectDialogHost().viewZoom;
    return zoom ? zoom() : 1.0;
}

void HostRedrawDocument()
{
    if (ObjectDialogHost().redrawDocument) ObjectDialogHost().redrawDocument();
}

const CFontList& HostFontList()
{
    // Static because a reference to it is returned; it also serves when the callback is set but
    // gives null.
    static const CFontList empty;
    const auto& list = ObjectDialogHost().fontList;
    const CFontList* fonts = list ? list() : nullptr;
    return fonts ? *fonts : empty;
}

std::string HostUiText(uint8_t id)
{
    const auto& text = ObjectDialogHost().uiText;
    return text ? text(id) : std::string();
}

}  // namespace vorn
