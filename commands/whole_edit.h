#pragma once
#include <cstdint>

#include "commands/edit_context.h"
#include "foundation/tile_shortage.h"

namespace vorn {

class CMangaEngine;

// Runs `change` and answers whether every tile it wrote could be had. The
// tiled writers skip a tile they find no memory for, so an edit that must be
// whole or nothing asks this before it records or keeps its result.
template <class TChange>
bool RunWhole(TChange&& change)
{
    const uint64_t shortages = TileShortageCount();
    change();
    return TileShortageCount() == shortages;
}

// Takes back the pixel or mask step just pushed (CMangaUndo::
// TakeBackLastPixels) and tells the person that memory ran out. True when
// the step was taken back; false when it stays for the person to undo.
bool TakeBackAndReport(CEditContext& context, CMangaEngine& document);

// Runs `change` of the layer pixels or the selection mask whose step
// (PushLayerPixels*, PushSelection) was just pushed. When a tile went
// without memory, the step is taken back, leaving the layer or mask as it
// was, and the person is told. True when the change stands for the caller
// to announce: it was whole, or the take back itself found no memory and the
// step stays for the person to undo.
template <class TChange>
bool ChangeWholeOrTakeBack(CEditContext& context, CMangaEngine& document, TChange&& change)
{
    return RunWhole(change) || !TakeBackAndReport(context, document);
}

}  // namespace vorn
