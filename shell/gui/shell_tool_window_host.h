#pragma once
#include "toolpanels/gui/tool_window_host.h"

namespace vorn {

// The tool windows' way to the main window, its menu commands and the active
// document window.
class CShellToolWindowHost : public IToolWindowHost {
public:
    NRECT NeighbourBounds(TNeighbour window) override;
    CDeviceContext* ActiveSurface() override;
    CMangaUndo* ActiveUndo() override;
    void SetZoom(double zoom) override;
    void UpdateCaption() override;
    void Mirror() override;
    void Undo() override;
    void Redo() override;
    void RedrawBrushPreviews() override;
    void ShowToolHint() override;
    void ShowStatusText(const std::string& text) override;
    void ColourChanged() override;
};

}  // namespace vorn
