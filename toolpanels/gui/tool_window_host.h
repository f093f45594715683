#pragma once
#include <cstdint>
#include <string>

#include "foundation/rect.h"
#include "view/gui/tool_window_input.h"

namespace vorn {

class CConfigFile;
class CMangaControl;
class CDeviceContext;
class CMangaEvent;
class CMangaUndo;
struct TMangaToolState;

// What the tool windows reach of the main window and the active document
// window, which live in the shell above them: the shell installs one host at
// start-up. Without a host the windows act as if no document were open.
class CToolWindowHost {
public:
    virtual ~CToolWindowHost() = default;

    // The settings store the windows read at creation and write at exit.
    virtual CConfigFile* Config() = 0;
    // The main window's outer place on the desktop.
    virtual NRECT MainWindowPlace() = 0;
    // The outer bounds of the shell's snap window and of the object window,
    // which default places lean on; empty without the window.
    enum TNeighbour { kSnapWindow, kObjectWindow };
    virtual NRECT NeighbourBounds(TNeighbour window) = 0;
    // A tool window's top kept below the main window's menu bar.
    virtual int ClampToolWindowTop(int y) = 0;
    // Keys pressed in a tool window act as in the main window.
    virtual void ForwardKeyDown(uint16_t key) = 0;
    virtual void ForwardKeyUp(uint16_t key) = 0;
    // Passes a refresh mask to the program's windows.
    virtual void UpdateWindows(uint32_t mask) = 0;

    // The active document window's input controller (with its view and
    // document), its drawing surface and its history; null without one.
    virtual CMangaEvent* ActiveController() = 0;
    virtual CDeviceContext* ActiveSurface() = 0;
    virtual CMangaUndo* ActiveUndo() = 0;
    // Commands of the active document window and the main window's menus;
    // each does nothing without a document window.
    virtual void ZoomIn() = 0;
    virtual void ZoomOut() = 0;
    virtual void SetZoom(double zoom) = 0;
    virtual void UpdateCaption() = 0;
    virtual void Mirror() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // The brush windows draw brush sizes at the zoom; redrawn after it changed.
    virtual void RedrawBrushPreviews() = 0;

    // The program's tool settings (colours, options); never null while the
    // main window lives.
    virtual CMangaControl* ToolSettings() = 0;
    // Height of the main window's status bar.
    virtual int MainStatusBarHeight() = 0;
    // The program's current-tool record; never null while the main window lives.
    virtual TMangaToolState* ToolState() = 0;
    // After a sub-tool change: the active document window's status bar shows
    // the tool's hint and its caption follows.
    virtual void ShowToolHint() = 0;
    // A line of text on the main window's status bar.
    virtual void ShowStatusText(const std::string& text) = 0;
};

// The installed host, or null.
CToolWindowHost* GetToolWindowHost();
void SetToolWindowHost(CToolWindowHost* host);

// Keys forwarded to the installed host's main window, the wheel zooming its
// active document (down zooms in); nothing without a host.
const TToolWindowInput& HostWindowInput();

}  // namespace vorn
