#pragma once
#include <cstdint>

#include "files/document_host.h"

namespace vorn {

// The comic page guide templates of a new canvas; any other value adds none.
enum : int { kTemplateSubmission = 0, kTemplateDoujinshi = 1 };

// What the new-canvas dialog gives: the canvas in pixels and its
// resolution, the first layer's kind, an optional background colour and
// template.
struct TNewCanvas {
    int width = 1;
    int height = 1;
    int dpi = 600;
    int kind = 0;
    bool background = false;
    uint32_t backgroundColour = 0xFFFFFFFF;
    int templateIndex = -1;
};

// A new, untitled document in a new active window: one empty layer of the
// kind (each side kept within 1..32760); with a background, a vector layer
// named UI text kTextBackground holding a canvas-sized rectangle in the colour; with a
// template, that layer (made when there is no background) also holds the
// comic page guide. The vector layer goes to the bottom and the first layer
// stays active. False, with no window made and the person told (UI text
// 174), when the document does not fit in memory.
bool NewBlankDocument(IDocumentHost& host, const TNewCanvas& canvas);

// A new document from the clipboard's image at the clipboard resolution,
// its layer named UI text kTextFromClipboard. A 32-bit image that this program did not copy
// asks whether to keep its transparency (No makes it opaque). Without an
// image of a depth the program takes, says so (UI text kTextUnsupportedColours).
void NewDocumentFromClipboard(IDocumentHost& host);

}  // namespace vorn
