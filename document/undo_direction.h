#pragma once

namespace vorn {

// Which way the undo history moves: the mode of `CMangaUndo::Execute` and of
// the record rules (an undo record applies undoing, its reverse redoing).
enum TUndoDirection : int {
    kDirectionUndo = 0,
    kDirectionRedo = 1,
};

}  // namespace vorn
