#pragma once
#include <cstdint>
#include <string>

#include "foundation/rect.h"

namespace vorn {

class CConfigFile;
class CFontList;
class CMangaControl;
class CMangaEvent;
struct TMangaToolState;

// The questions every window below the shell asks of the program around it:
// the active document, the interface texts, the settings store, the refresh
// of the windows, the main window's keys, place and tool settings. The shell
// installs one at start-up; each window's own host asks only what is the
// window's own. Every answer has a form for a program without windows (no
// document, empty texts, no settings, nothing done), which is what a window
// gets before the shell installs its host and what a test host inherits.
class IProgramHost {
public:
    virtual ~IProgramHost() = default;

    // The active document window's input controller, with its view, undo
    // history and document; null without a document window.
    virtual CMangaEvent* ActiveController() { return nullptr; }
    // Repaints the active document window.
    virtual void RedrawDocument() {}
    // Lays the active document window out again and repaints it.
    virtual void LayOutDocument() {}
    // Zooms the active document window in or out by one step.
    virtual void ZoomDocument(bool /*zoomIn*/) {}
    // Settles a pending selection transform first; false when the person
    // keeps it pending.
    virtual bool ConfirmPendingTransform() { return true; }

    // The interface text of an id in the current language.
    virtual std::string UiText(uint8_t /*id*/) { return std::string(); }
    // The program's settings store; null before it exists.
    virtual CConfigFile* Config() { return nullptr; }
    // The program's list of installed fonts; an empty list before it exists.
    virtual const CFontList& FontList();
    // The program's folder, ending in "/" ("" when unknown).
    virtual std::string ProgramFolder() { return std::string(); }

    // Passes a refresh mask to the program's windows.
    virtual void UpdateWindows(uint32_t /*mask*/) {}
    // Keys pressed in a tool window act as in the main window.
    virtual void ForwardKeyDown(uint16_t /*key*/) {}
    virtual void ForwardKeyUp(uint16_t /*key*/) {}

    // The main window's outer place on the desktop and the height of its
    // status bar; empty and 0 without it.
    virtual NRECT MainWindowPlace() { return NRECT(); }
    virtual int MainStatusBarHeight() { return 0; }
    // A tool window's top edge moved down below the main window's menu bar
    // where it lies above it.
    virtual int ClampToolWindowTop(int y) { return y; }

    // The program's tool settings (colours, options) and current-tool
    // record; null before the main window exists.
    virtual CMangaControl* ToolSettings() { return nullptr; }
    virtual TMangaToolState* ToolState() { return nullptr; }
};

// The installed host, or one that answers as a program without windows.
IProgramHost& ProgramHost();
// Installs the host (null puts back the one without windows); the host must
// outlive its installation.
void SetProgramHost(IProgramHost* host);

}  // namespace vorn
