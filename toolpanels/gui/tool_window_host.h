#pragma once
#include <cstdint>
#include <string>

#include "foundation/rect.h"

namespace vorn {

class CDeviceContext;
class CMangaUndo;

// What the tool windows (navigator, palette, tool options, colour and brush
// windows) ask of the main window and the active document window beyond the
// shared questions of IProgramHost (view/program_host.h): the shell installs
// one host at start-up. Without a host the windows act as if no document
// were open.
class IToolWindowHost {
public:
    virtual ~IToolWindowHost() = default;

    // The outer bounds of the shell's snap window, of the object window and
    // of the navigator window, which default places lean on; empty without
    // the window.
    enum TNeighbour { kSnapWindow, kObjectWindow, kNavigatorWindow, kNeighbourCount };
    virtual NRECT NeighbourBounds(TNeighbour window) = 0;

    // The active document window's drawing surface and history; null
    // without one.
    virtual CDeviceContext* ActiveSurface() = 0;
    virtual CMangaUndo* ActiveUndo() = 0;
    // Commands of the active document window and the main window's menus;
    // each does nothing without a document window.
    virtual void SetZoom(double zoom) = 0;
    virtual void UpdateCaption() = 0;
    virtual void Mirror() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // The brush windows draw brush sizes at the zoom; redrawn after it changed.
    virtual void RedrawBrushPreviews() = 0;

    // After a sub-tool change: the active document window's status bar shows
    // the tool's hint and its caption follows.
    virtual void ShowToolHint() = 0;
    // A line of text on the main window's status bar.
    virtual void ShowStatusText(const std::string& text) = 0;
    // After the foreground colour changed in the colour window: the palette
    // window selects the matching swatch and the tool-option window renews
    // its previews.
    virtual void ColourChanged() = 0;
};

// The installed host, or null.
IToolWindowHost* GetToolWindowHost();
void SetToolWindowHost(IToolWindowHost* host);

}  // namespace vorn
