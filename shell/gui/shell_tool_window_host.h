#pragma once
#include "toolpanels/gui/tool_window_host.h"

namespace vorn {

// The tool windows' way to the main window, its menu commands and the active
// document window.
class CShellToolWindowHost : public CToolWindowHost {
public:
    CConfigFile* Config() override;
    NRECT MainWindowPlace() override;
    int ClampToolWindowTop(int y) override;
    void ForwardKeyDown(uint16_t key) override;
    void ForwardKeyUp(uint16_t key) override;
    void UpdateWindows(uint32_t mask) override;
    CMangaEvent* ActiveController() override;
    CDeviceContext* ActiveSurface() override;
    CMangaUndo* ActiveUndo() override;
    void ZoomIn() override;
    void ZoomOut() override;
    void SetZoom(double zoom) override;
    void UpdateCaption() override;
    void Mirror() override;
    void Undo() override;
    void Redo() override;
    void RedrawBrushPreviews() override;
    CMangaControl* ToolSettings() override;
    int MainStatusBarHeight() override;
    NRECT NeighbourBounds(TNeighbour window) override;
    TMangaToolState* ToolState() override;
    void ShowToolHint() override;
    void ShowStatusText(const std::string& text) override;
};

}  // namespace vorn
