#pragma once
#include <cstdint>

#include "commands/edit_context.h"
#include "foundation/rect.h"

namespace vorn {

// What committing a floating move reads and asks of the view; the view
// fills it.
class CFloatingMove {
public:
    virtual ~CFloatingMove() = default;
    // The pending move offset in pixels.
    virtual void GetMoveOffset(double& dx, double& dy) const = 0;
    // True for a move (the source was lifted), false for a copy.
    virtual bool IsMove() const = 0;
    // The rectangle the commit can change, in layer coordinates.
    virtual NRECT GetMoveUndoRect() const = 0;
    // Puts the lifted pixels back where they came from.
    virtual void RestoreFloatingSource() = 0;
    // Lays the floating pixels down at the rounded offset (a move erases the
    // source through the selection first) and ends the floating state; at a
    // zero offset only ends it.
    virtual void CommitFloating() = 0;
    // Ends the floating state without laying the pixels down, once they are
    // back where they were lifted from.
    virtual void DropFloating() = 0;
};

// Commits the pending floating move of the selection on the active raster
// layer as one undo step: "Move Selected" moves the pixels and the
// selection with them (the part pushed past the canvas is lost), "Copy
// Selected" leaves source and selection in place. The floating state ends
// on every path past the first test. Nothing while the busy flag is set, on
// a hidden, locked or vector layer. Without memory for the moved selection
// or the step's copies the pixels go back where they were lifted from,
// nothing is recorded and the person is told ("not enough memory"); so too
// when tiles for laying the pixels down could not be had. Returns
// kChangeLayerContent | kChangeSelection, else kChangeNone.
uint32_t EditMoveSelected(CEditContext& context, CFloatingMove& view);

}  // namespace vorn
