/*
 * Lets tool windows run in tests and demos with no real main window. Its constructor registers the
 * object with both host hooks, and the windows' questions are then answered from public fields
 * that the caller sets beforehand. Requests coming back are counted, stored or ignored, so a test
 * can read afterwards what a window asked for.
 */
#pragma once
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "brush/manga_control.h"
#include "foundation/config_file.h"
#include "toolpanels/gui/tool_window_host.h"
#include "view/program_host.h"
#include "view/tool_state.h"

namespace vorn {

// A main window without windows: a settings store, tool settings, a place,
// and a record of the refresh masks and commands asked for. It answers both
// the shared questions and the tool windows' own, installed while it lives.
class CFakeToolWindowHost : public IToolWindowHost, public IProgramHost {
public:
    CConfigFile config;
    CMangaControl control;
    TMangaToolState tools;
    CMangaEvent* controller = nullptr;
    int toolHints = 0;
    int colourChanges = 0;
    std::string statusText;
    std::string folder;
    // Left unset, every text id yields an empty string.
    std::function<std::string(uint8_t id)> text;
    NRECT mainPlace{100, 50, 1000, 700};
    NRECT neighbours[kNeighbourCount];
    std::vector<uint32_t> masks;
    int zoomIns = 0, zoomOuts = 0;

    CFakeToolWindowHost()
    {
        SetToolWindowHost(this);
        SetProgramHost(this);
    }
    ~CFakeToolWindowHost() override
    {
        // Both hooks go back to null, not to an earlier host, so two of these must not overlap in
        // lifetime.
        SetProgramHost(nullptr);
        SetToolWindowHost(nullptr);
    }

    // IProgramHost.
    CMangaEvent* ActiveController() override { return controller; }
    void ZoomDocument(bool zoomIn) override { ++(zoomIn ? zoomIns : zoomOuts); }
    std::string UiText(uint8_t id) override { return text ? text(id) : std::string(); }
    // The store belongs to the host, so settings outlast a window that is destroyed and created
    // again.
    CConfigFile* Config() override { return &config; }
    std::string ProgramFolder() override { return folder; }
    // Masks pile up in call order and are not cleared here; back() is the latest.
    void UpdateWindows(uint32_t mask) override { masks.push_back(mask); }
    NRECT MainWindowPlace() override { return mainPlace; }
    int MainStatusBarHeight() override { return 20; }
    // With mainPlace.y at 50, a top of 10 becomes 90 and 200 stays.
    int ClampToolWindowTop(int y) override { return std::max(y, mainPlace.y + 40); }
    CMangaControl* ToolSettings() override { return &control; }
    TMangaToolState* ToolState() override { return &tools; }

    // IToolWindowHost.
    NRECT NeighbourBounds(TNeighbour window) override { return neighbours[window]; }
    CDeviceContext* ActiveSurface() override { return nullptr; }
    CMangaUndo* ActiveUndo() override { return nullptr; }
    void SetZoom(double) override {}
    void UpdateCaption() override {}
    void Mirror() override {}
    void Undo() override {}
    void Redo() override {}
    void RedrawBrushPreviews() override {}
    void ShowToolHint() override { ++toolHints; }
    void ShowStatusText(const std::string& text) override { statusText = text; }
    void ColourChanged() override { ++colourChanges; }
};

}  // namespace vorn
