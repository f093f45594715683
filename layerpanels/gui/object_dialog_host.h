#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace vorn {

class CFontList;

// What the object dialogs need of the program around them; the main window
// fills it at start-up. Every member may stay empty: the dialogs then work
// as without a document window (zoom 1, no redraw, an empty font list,
// empty interface texts).
struct TObjectDialogHost {
    // The zoom of the active document view.
    std::function<double()> viewZoom;
    // Redraws the active document window, so that a change made while a
    // dialog is open shows at once (and the old look after a Cancel).
    std::function<void()> redrawDocument;
    // The program's list of installed fonts.
    std::function<const CFontList*()> fontList;
    // The interface text of an id in the current language.
    std::function<std::string(uint8_t)> uiText;
};

// The one host of the object dialogs.
TObjectDialogHost& ObjectDialogHost();

// The host's services, with their fallbacks when a member is empty.
double HostViewZoom();
void HostRedrawDocument();
const CFontList& HostFontList();
std::string HostUiText(uint8_t id);

}  // namespace vorn
