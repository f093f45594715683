#pragma once
#include <algorithm>
#include <vector>

#include "brush/manga_control.h"
#include "foundation/config_file.h"
#include "toolpanels/gui/tool_window_host.h"
#include "view/tool_state.h"

namespace vorn {

// A main window without windows: a settings store, tool settings, a place,
// and a record of the refresh masks and commands asked for.
class CFakeToolWindowHost : public CToolWindowHost {
public:
    CConfigFile config;
    CMangaControl control;
    TMangaToolState tools;
    int toolHints = 0;
    std::string statusText;
    NRECT mainPlace{100, 50, 1000, 700};
    NRECT neighbours[2];
    std::vector<uint32_t> masks;
    int zoomIns = 0, zoomOuts = 0;

    CFakeToolWindowHost() { SetToolWindowHost(this); }
    ~CFakeToolWindowHost() override { SetToolWindowHost(nullptr); }

    CConfigFile* Config() override { return &config; }
    NRECT MainWindowPlace() override { return mainPlace; }
    NRECT NeighbourBounds(TNeighbour window) override { return neighbours[window]; }
    int ClampToolWindowTop(int y) override { return std::max(y, mainPlace.y + 40); }
    void ForwardKeyDown(uint16_t) override {}
    void ForwardKeyUp(uint16_t) override {}
    void UpdateWindows(uint32_t mask) override { masks.push_back(mask); }
    CMangaEvent* ActiveController() override { return nullptr; }
    CDeviceContext* ActiveSurface() override { return nullptr; }
    CMangaUndo* ActiveUndo() override { return nullptr; }
    void ZoomIn() override { ++zoomIns; }
    void ZoomOut() override { ++zoomOuts; }
    void SetZoom(double) override {}
    void UpdateCaption() override {}
    void Mirror() override {}
    void Undo() override {}
    void Redo() override {}
    void RedrawBrushPreviews() override {}
    CMangaControl* ToolSettings() override { return &control; }
    int MainStatusBarHeight() override { return 20; }
    TMangaToolState* ToolState() override { return &tools; }
    void ShowToolHint() override { ++toolHints; }
    void ShowStatusText(const std::string& text) override { statusText = text; }
};

}  // namespace vorn
