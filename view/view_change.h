#pragma once
#include <cstdint>

namespace vorn {

// What changed that is no edit of a document: how a document window shows
// it, the tool and its settings, the colours and the brush. None of it is
// undone or marks a document modified. The windows that show each follow
// from RefreshForView alone, as those of an edit follow from
// RefreshForChange.
enum TViewChange : uint32_t {
    kViewNone = 0,
    kViewZoom = 0x1,            // the document window's zoom
    kViewPlace = 0x2,           // the document window's scroll, size, turn or mirror
    kViewActiveLayerRow = 0x4,  // the active layer's row must be in sight in the layer window
    kViewTool = 0x8,            // the current tool or its correction
    kViewToolBar = 0x10,        // what the tool bar and tool options show of the tool (the stamp's source)
    kViewForeColour = 0x20,     // the drawing colour
    kViewBackColour = 0x40,     // the background colour
    kViewPalette = 0x80,        // the palette shown, in which the drawing colour is marked
    kViewBrush = 0x100,         // the current brush or its settings
    kViewBrushSize = 0x200,     // the current brush's size, while it is dragged
    kViewSnapPoint = 0x400,     // the point the shape grid snaps to
    kViewStrokeShape = 0x800,   // the last stroke, as the stroke analysis shows it
    kViewColorRange = 0x1000,   // the colour-range mask
    kViewPreview = 0x2000,      // a preview in the document window of an edit not made yet
};

// The refresh mask (UPDATE_ bits) of the windows that show a set of
// TViewChange bits; 0 for kViewNone.
uint32_t RefreshForView(uint32_t changes);

}  // namespace vorn
