#pragma once

namespace vorn {

// The tool windows' default places: each window leans on the ones placed
// before it, so they are laid out in this order: navigator, snap, layer,
// object, tool options, object fill, colour, palette, brush, brush control,
// tool palette.
void LayOutToolWindows();

// A window manager frames a window some moments after it was first shown, so
// a default layout made before that lets each frame cover its neighbour. This
// lays the tool windows out again whenever a shown window that had no frame
// yet receives it, until every such window has its frame (or a few seconds
// have passed: without a window manager no frame ever comes).
void SettleToolWindowLayout();

}  // namespace vorn
