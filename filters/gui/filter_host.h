#pragma once
#include <cstdint>

#include "foundation/filter_area.h"

namespace vorn {

class CMangaEvent;

// What the filter dialogs reach of the document windows, which live in the
// shell above them: the shell installs one host at start-up.
class CFilterHost {
public:
    virtual ~CFilterHost() = default;
    // The input controller of the active document window (with its view and
    // document); null without one.
    virtual CMangaEvent* GetActiveDocument() = 0;
    // The filter context of a preview in the active window: the view's
    // preview source rectangle, the preview-level selection mask when a
    // selection exists and the layer offset at that level.
    virtual void GetPreviewArea(TFilterArea& area) = 0;
    // Repaints the active document window in full.
    virtual void RedrawDocument() = 0;
    // Passes a refresh mask to the program's windows.
    virtual void UpdateWindows(uint32_t mask) = 0;
};

// The installed host, or null (the dialogs then do nothing).
CFilterHost* GetFilterHost();
void SetFilterHost(CFilterHost* host);

}  // namespace vorn
