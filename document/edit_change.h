#pragma once
#include <cstdint>

namespace vorn {

// What an edit of a document changed, as the command that made it (or the
// undo step that reverts it) names it. The views and windows that show the
// document follow from these alone (RefreshForChange in commands/), never
// from the editor that asked for the edit.
enum TEditChange : uint32_t {
    kChangeNone = 0,
    kChangeLayerPixels = 0x1,     // pixels of a layer, inside the area the edit marked changed
    kChangeLayerProps = 0x2,      // a layer's name, opacity, mode, colour, antialias or halftone
    kChangeLayerList = 0x4,       // the layers' order, visibility or the active one
    kChangeObjects = 0x8,         // vector objects of a layer: shape, properties, order, visibility
    kChangeFills = 0x10,          // the fill styles of a vector object
    kChangeCanvasSize = 0x20,     // the canvas size, turn or resolution
    kChangeSelection = 0x40,      // the current selection's mask
    kChangeLayerContent = 0x80,   // pixels or objects of a layer, no area marked: moved, turned, mirrored, cut
    kChangeLayerStack = 0x100,    // layers added, removed, merged, replaced or converted
    kChangeObjectPick = 0x200,    // which vector objects are selected, and the current one
    kChangeObjectsDrawn = 0x400,  // an object drawn on a vector layer by a brush stroke, its view already drawn
};

}  // namespace vorn
