#pragma once
#include <cstdint>

namespace vorn {

// What an edit of a document changed, as the command that made it names it.
// The views and windows that show the document follow from these alone
// (RefreshForChange), never from the editor that asked for the edit.
enum TEditChange : uint32_t {
    kChangeNone = 0,
    kChangeLayerPixels = 0x1,  // pixels of a layer
    kChangeLayerProps = 0x2,   // a layer's name, opacity, mode, colour, antialias or halftone
    kChangeLayerList = 0x4,    // the layers' order, visibility or the active one
    kChangeObjects = 0x8,      // vector objects of a layer: shape, properties, order, visibility
    kChangeFills = 0x10,       // the fill styles of a vector object
    kChangeCanvasSize = 0x20,  // the canvas size or resolution
    kChangeSelection = 0x40,   // the current selection's mask
};

// The refresh mask (UPDATE_ bits) of the views and windows that show a
// change, for a set of TEditChange bits; 0 for kChangeNone.
uint32_t RefreshForChange(uint32_t changes);

}  // namespace vorn
