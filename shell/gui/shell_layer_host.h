#pragma once
#include "layerpanels/gui/layer_window_host.h"

namespace vorn {

// The layer window family's way to the document windows and the shell's
// resize and grow or shrink dialogs.
class CShellLayerHost : public ILayerWindowHost {
public:
    void ResizeDocumentWindows() override;
    void CenterDocumentOn(double x, double y) override;
    bool AskLayerSize(int dpi, double& width, double& height) override;
    bool AskAreaRadius(uint8_t captionText, int32_t& pixels) override;
    bool LongOperationRuns() override;
};

}  // namespace vorn
