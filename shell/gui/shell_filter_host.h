#pragma once
#include "filters/gui/filter_host.h"

namespace vorn {

// The filter dialogs' way to the active document window and the main
// window's refreshes.
class CShellFilterHost : public CFilterHost {
public:
    CMangaEvent* GetActiveDocument() override;
    void GetPreviewArea(TFilterArea& area) override;
    void RedrawDocument() override;
    void UpdateWindows(uint32_t mask) override;
};

}  // namespace vorn
