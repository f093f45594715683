#pragma once
#include <cstdint>
#include <string>

#include "commands/command_frame.h"
#include "foundation/rect.h"

namespace vorn {

class CMangaUndo;

// How a new area meets the selection: the held keys pick it when a
// selection gesture ends (Shift alone adds, Ctrl alone subtracts).
enum TCombineMode : uint8_t { kCombineReplace = 0, kCombineAdd = 1, kCombineSubtract = 2 };

// What a selection command works on.
struct TSelectionEdit {
    TEditTarget target;
    CMangaSelect* selection = nullptr;
    CMangaUndo* undo = nullptr;
};

// The opening of every selection command: false, with nothing to do, while
// the busy flag is set or without a document, its selection or its undo
// history.
bool BeginSelectionEdit(CEditContext& context, TSelectionEdit& edit);

// Records the undo step of the selection's mask under the rectangle, with
// the kind the selection has before the change.
void PushSelectionStep(const TSelectionEdit& edit, const NRECT& rect, const std::string& label);

// Puts a new mask made apart in the selection's place: when it was made
// whole (no tile went without memory since `shortages`, a
// TileShortageCount), records the step over `rect` and swaps the mask in;
// else tells the person and leaves the selection as it was (false).
bool FinishMask(CEditContext& context, const TSelectionEdit& edit, CImageTile8& mask, uint64_t shortages,
                const NRECT& rect, const std::string& label);

// The kind of a selection after its mask moved: a moved whole-canvas
// selection no longer covers the canvas, and one moved wholly off it is no
// selection; a moved rectangle stays one. The undo history and the menus
// read the whole-canvas kind as "every pixel selected".
void SettleMovedSelectionKind(CMangaSelect& selection);

// The whole canvas of the edited document.
NRECT WholeCanvas(const TSelectionEdit& edit);

// "Select (" + "+" or "-" by the combine mode + the shape + ")".
std::string CombineLabel(const char* shape, uint8_t combineMode);

// The value a shape writes into the mask: 255, or 0 when subtracting.
uint8_t CombineValue(uint8_t combineMode);

}  // namespace vorn
