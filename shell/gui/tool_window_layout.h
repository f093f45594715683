#pragma once

namespace vorn {

class CConfigFile;

// The tool windows' default places: each window leans on the ones placed
// before it, so they are laid out in this order: navigator, snap, layer,
// object, tool options, object fill, colour, palette, brush, brush control,
// tool palette. Then every shown one is kept inside the screen's available
// area; where the right-hand column cannot hold the tool options and five
// layer rows, the room of the tool options' largest panel stands above the
// palette.
void LayOutToolWindows();

// Whether the settings keep the place of any tool window ("Left" in its
// section); a start with none takes the first start's layout.
bool StoresAToolWindowPlace(const CConfigFile& config);

// The tool windows whose sections keep no place took their default places
// while the program's windows were being made, leaning on neighbours not yet
// placed and on frames not yet known: the tool palette over the colour
// window, the navigator over the main window's menu row. This lays them out
// again, in layout order, beside the windows placed from the settings, now
// and again as the frames come (the main window's among them).
void LayOutUnplacedToolWindows(const CConfigFile& config);

// Brings every shown tool window wholly onto one monitor, shrunk to it
// where it is larger: a place kept from a larger or another screen, or a
// default place leaning on a main window that reaches past the screen, would
// leave a window where it cannot be reached. Windows that lie wholly on a
// monitor stay where they are.
void KeepToolWindowsOnScreen();

// A window manager frames a window some moments after it was first shown, so
// a default layout made before that lets each frame cover its neighbour. This
// lays the tool windows out again whenever a shown window that had no frame
// yet receives it, until every such window has its frame (or a few seconds
// have passed: without a window manager no frame ever comes). A main window
// given the whole available area before its frame was known
// (TMainForm::FitToAreaWhenFramed) is fitted to it again, frame included,
// when the frame comes.
void SettleToolWindowLayout();

// Fits the main window onto the screen again, frame included, when its frame
// comes, if it is marked so (TMainForm::FitToAreaWhenFramed); the tool
// windows keep their places.
void FitMainWindowWhenFramed();

}  // namespace vorn
