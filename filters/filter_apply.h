#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "commands/edit_context.h"
#include "foundation/filter_area.h"
#include "foundation/image_tile.h"

namespace vorn {

class CMangaLayer;

// One filter's kernels by layer depth; an empty one means that the filter
// leaves layers of that depth alone. Each filters the image it is given in
// place within the area, and answers false when memory ran out or the
// progress was cancelled.
struct TFilterKernels {
    std::function<bool(const TFilterArea&, CImageTile32&)> on32;
    std::function<bool(const TFilterArea&, CImageTile8&)> on8;
    std::function<bool(const TFilterArea&, CImageTile1&)> on1;
    // Where the kernels write past the filter rectangle they are given (the
    // mosaic's whole cells), in the same coordinates; unset: nowhere.
    std::function<NRECT(const NRECT& target)> reach;
    // How far from a pixel the kernels read (the Gaussian's taps, which stay
    // inside the rectangle they are given, and the motion blur's samples): a
    // preview of part of the layer copies the layer that far beyond it and
    // filters a rectangle grown by it, so that its edges take the pixels
    // beyond them as the whole layer's filter does.
    int32_t readReach = 0;
};

enum class TFilterOutcome : uint8_t {
    kApplied,     // one undo step recorded
    kNotApplied,  // no document or layer, a vector layer, or a depth the filter leaves alone
    kNoMemory,    // told to the user; the layer and the history are as they were
    kCancelled,   // the layer and the history are as they were
};

// Tells the user that memory ran out ("not enough memory").
void TellNotEnoughMemory(CEditContext& context);

// The undo label of a filter: "Filter (" + name + ")".
std::string FilterLabel(const std::string& name);

// The kernels as they act on the layer. On a transparency-protected 32-bit
// layer the 32-bit kernel only recolours: afterwards every pixel keeps the
// alpha it had, and a pixel that was transparent, or that the kernel left
// transparent, stays as it was (the blurs and the mosaic would else spread
// the drawing into the protected transparency).
TFilterKernels KernelsForLayer(const TFilterKernels& kernels, const CMangaLayer& layer);

// The apply step of the filter dialogs, on the active raster layer: the
// kernel of its depth filters a copy of the layer's image within the filter
// rectangle (commands/filter_frame.h) and the selection mask, read through
// the layer offset, under the progress window; only once it succeeded is
// the undo step recorded, holding the rectangle and the kernels' reach, and the copy put in the layer's place, so a
// lack of memory (told as "not enough memory") or a cancel (where `cancellable` offers one) changes neither the layer
// nor the history. The kernels act as KernelsForLayer gives them.
TFilterOutcome ApplyFilter(CEditContext& context, const std::string& name, const TFilterKernels& kernels,
                           bool cancellable = false);

}  // namespace vorn
