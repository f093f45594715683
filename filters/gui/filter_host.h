#pragma once
#include "foundation/filter_area.h"

namespace vorn {

// What the filter dialogs ask of the document windows beyond the shared
// questions of IProgramHost (view/program_host.h): the shell installs one
// host at start-up.
class IFilterHost {
public:
    virtual ~IFilterHost() = default;
    // The filter context of a preview in the active window: the view's
    // preview source rectangle, the preview-level selection mask when a
    // selection exists and the layer offset at that level.
    virtual void GetPreviewArea(TFilterArea& area) = 0;
};

// The installed host, or null (the dialogs then do nothing).
IFilterHost* GetFilterHost();
void SetFilterHost(IFilterHost* host);

}  // namespace vorn
