#pragma once
#include <cstdint>
#include <string>

#include "document/edit_change.h"
#include "document/undo_direction.h"
#include "document/undo_records.h"

namespace vorn {

class CMangaEngine;
class CMangaUndo;

// What applying a record reaches: the document (which tells its views) and
// the history's tile method for the packers of reverse records.
struct TUndoContext {
    CMangaEngine& engine;
    int32_t tileMethod;
};

// What an apply answers when memory ran out: nothing changed.
constexpr uint32_t kApplyNoMemory = kChangeNone;

// The rules of one record kind.
struct TUndoRule {
    // Whether the record's indices and copies fit the document for applying
    // in the mode (a TUndoDirection: undo records undo, reverse records redo).
    bool (*fits)(const TUndoData& record, int mode, const CMangaEngine& engine);
    // Fills the reverse record from the document before the undo record is
    // applied; runs only when the undo record fits. False when memory for a
    // copy ran out: the undo is then not done.
    bool (*reverse)(const TUndoData& record, TUndoData& out, const TUndoContext& context);
    // Applies the record and returns what it changed (TEditChange bits), or
    // kApplyNoMemory, with the document as it was, when memory ran out.
    uint32_t (*apply)(const TUndoData& record, int mode, const TUndoContext& context);
};

// Null for a kind without a rule.
const TUndoRule* FindUndoRule(int kind);
const TUndoRule* FindVectorUndoRule(int kind);

// Writes a pixel or selection record back into its layer or mask tile by
// tile, in place rather than all or nothing: where every tile it holds is
// still there (a change that only painted), no tile memory is needed. Of a
// selected-pixels record only the pixels go back, so a move's is written
// back before its selection moves. What
// it changed, or kApplyNoMemory when the record is no such record that fits
// the document or a tile could not be had (the image then partly written
// back).
uint32_t PutPixelsBackInPlace(const TUndoData& record, CMangaEngine& engine);

// Begins a step of the kind with its label.
TUndoData& BeginRecord(CMangaUndo& undo, TUndoKind kind, const std::string& label);
// Copies the numbers of a record: values, reals, index list, transform code.
void CopyRecordValues(const TUndoData& record, TUndoData& out);

// Shared view calls of the rules; nothing without a view.
void RedrawView(const TUndoContext& context);
void RerenderVectorLayers(const TUndoContext& context);

}  // namespace vorn
