#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace vorn {

class CConfigFile;
class CMangaEvent;

// Where the main window stands on the screen, for the default placement of
// a tool window beside it.
struct TMainWindowPlace {
    int left = 0, top = 0, width = 0, height = 0;
    int statusBarHeight = 0;
};

// What the layer window family asks of the program around it, which lives
// in the shell above it: the shell fills one host at start-up. An empty
// member does nothing (or answers no).
struct TLayerWindowHost {
    // The active document window's input controller, with its view, undo
    // history and document; null without a document window.
    std::function<CMangaEvent*()> activeDocument;
    // Passes a refresh mask to the program's windows.
    std::function<void(uint32_t mask)> updateWindows;
    // Settles a pending selection transform first; false when the user
    // keeps it pending.
    std::function<bool()> confirmPendingTransform;
    // Keys of a tool window, handled as in the document window.
    std::function<void(uint16_t key)> forwardKeyDown;
    std::function<void(uint16_t key)> forwardKeyUp;
    // The active document window zooms in (down) or out by one wheel step.
    std::function<void(bool down)> wheelDocument;
    // Every document window lays itself out again.
    std::function<void()> resizeDocumentWindows;
    // The active document window shows the image point (x, y) at its centre.
    std::function<void(double x, double y)> centerDocumentOn;
    // The settings store of the program, null before it exists.
    std::function<CConfigFile*()> config;
    std::function<TMainWindowPlace()> mainWindowPlace;
    // A top edge moved down below the main window's menu bar where it lies
    // above it.
    std::function<int(int top)> clampToolWindowTop;
    // The interface text of an id in the current language.
    std::function<std::string(uint8_t id)> uiText;
    // The tool settings' foreground colour.
    std::function<uint32_t()> foreColor;
    // The layer resize dialog over a layer of width x height pixels at the
    // document's resolution; true with the chosen size in pixels on OK.
    std::function<bool(int dpi, double& width, double& height)> askLayerSize;
    // The grow or shrink dialog captioned with an interface text; true with
    // the radius in pixels on OK.
    std::function<bool(uint8_t captionText, int32_t& pixels)> askAreaRadius;
};

// The installed host; empty until the shell installs its own.
TLayerWindowHost& LayerWindowHost();

}  // namespace vorn
