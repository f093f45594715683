#pragma once
#include "filters/gui/filter_host.h"

namespace vorn {

// The filter dialogs' way to the active document window's preview.
class CShellFilterHost : public IFilterHost {
public:
    void GetPreviewArea(TFilterArea& area) override;
};

}  // namespace vorn
