#pragma once
#include <cstdint>

#include "foundation/progress.h"

namespace vorn {

class CMangaEngine;
class CMangaUndo;

// The whole-canvas commands of the Edit menu on a document and its undo
// history: turns and flips, anchored resize, resampling and a change of
// resolution, each as one labelled undo step. The window side (dialogs,
// their texts, progress window, view refresh) stays with the shell.

// What a whole-canvas command did.
enum class TCanvasChange : uint8_t {
    kChanged,    // done, recorded as one undo step, modified flag set
    kUnchanged,  // nothing to do: the same size, an unknown code or anchor
    kTooLarge,   // a side would pass the canvas limits
    kNoMemory,   // memory ran out; the document is as it was
};

// Edit > rotate items, in the order the handlers pass them.
enum TTurnCommand : uint8_t {
    kTurnCommandRight = 0,
    kTurnCommandLeft = 1,
    kTurnCommandMirror = 2,
    kTurnCommandUpsideDown = 3,
    kTurnCommand180 = 4,
    kTurnCommandCount
};

// Records the turn (no pixels: undo turns back) and turns every layer and
// selection; quarter turns swap the canvas size. Anything but kChanged
// leaves the document and its history as they were.
TCanvasChange TurnDocument(CMangaEngine& document, CMangaUndo& undo, int turnCode, const TProgressProc& progress);

// The canvas size asked for by size fields holding `valueX` × `valueY`
// pixels: each rounded half away from zero, then clamped to 1..32760.
void RequestedCanvasSize(double valueX, double valueY, int& width, int& height);
// The same with the fractions cut off instead of rounded (a new canvas).
void TruncatedCanvasSize(double valueX, double valueY, int& width, int& height);

// Records a copy of the whole document as "Image (Resize)" and gives the
// canvas the new size with its content kept at the anchor cell (0..8, row
// by row). Anything but kChanged leaves the document and its history as
// they were.
TCanvasChange ResizeDocument(CMangaEngine& document, CMangaUndo& undo, int width, int height, int anchor,
                             const TProgressProc& progress);

// Records a copy of the whole document as "Image (Resolution)", sets the
// resolution and scales every layer and selection to the new size.
// kUnchanged for the same size or an invalid `dpi` other than the
// document's own (a file may have set that past the typed limits),
// kTooLarge when a layer would grow past the limits; anything but kChanged
// leaves the document and its history as they were.
TCanvasChange ResampleDocument(CMangaEngine& document, CMangaUndo& undo, int width, int height, int dpi,
                               const TProgressProc& progress);

// Records "Image (dpi)" and sets the resolution (halftone screens follow).
// False, with nothing recorded, when `dpi` equals the document's or is not a
// valid resolution.
bool ChangeResolution(CMangaEngine& document, CMangaUndo& undo, int dpi);

// Resolutions a document may take, in dots per inch.
constexpr int kMinResolution = 1, kMaxResolution = 10000;
bool IsValidResolution(int dpi);

}  // namespace vorn
