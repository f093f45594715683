#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/undo_direction.h"
#include "document/undo_records.h"
#include "foundation/progress.h"

namespace vorn {

class CMangaEngine;
class CMangaSelect;

// The undo history of one document: up to 128 steps within a memory budget.
// The undo ring holds, per step, what returns the document to the state
// before it; the redo ring holds in the same slot the reverse record built
// when the step was undone. Each push operation records one step, before its
// change (after it only for an added layer or object).
//
// Whether the document differs from its saved state is kept as a position in
// the history: every step has a number of its own, and the document is
// unchanged exactly when the step on top of the applied ones is the one that
// was on top at the last save.
class CMangaUndo {
public:
    static constexpr int kSlots = 128;
    static constexpr int64_t kDefaultBudget = 0x4000000;  // 64 MiB

    int32_t tileMethod = kPackFastLz;  // handed to every tile packer of the history
    int64_t budget = kDefaultBudget;
    TUndoData undoRing[kSlots];
    TUndoData redoRing[kSlots];
    int32_t count = 0;       // steps held, undone ones included
    int32_t position = 0;    // slot of the next step
    int32_t redoOffset = 0;  // minus the steps now undone

    CMangaUndo() = default;
    CMangaUndo(const CMangaUndo&) = delete;
    CMangaUndo& operator=(const CMangaUndo&) = delete;

    // Empties both rings. The document then counts as saved, unless
    // `changed` says that it was just changed in a way no step records (a
    // vector-layer file loaded into a layer).
    void Clear(bool changed = false);
    bool CanUndo() const;
    bool CanRedo() const;
    const TUndoData* GetUndoRecord() const;
    const TUndoData* GetRedoRecord() const;

    // The step protocol of the push operations. A push tells EndStep whether
    // it could store its copies; a step that could not (memory ran out) is
    // not kept. The change it was to undo goes ahead without it, so the
    // steps before it can no longer be undone either: the history is
    // emptied, the document counts as changed, and the person is told at
    // once rather than at the undo.
    TUndoData& BeginStep();
    void EndStep(bool stored = true);

    // Undoes or redoes (mode: a TUndoDirection) one step and returns what it
    // changed (TEditChange bits); kChangeNone when nothing was done. A
    // record that no longer fits the document (a stale index or a missing
    // copy) is skipped, reported in a message box, and never applied; the
    // history still moves past it. A step that runs out of memory changes
    // nothing, is reported too, and the history stays where it was.
    uint32_t Execute(int mode, CMangaEngine& engine);
    // Takes back the pixel or mask step just pushed (PushLayerPixels*,
    // PushSelection; PushMoveSelected and PushCopySelected before the
    // selection moves) when the change it records could not be made whole
    // (memory ran out part way): its tiles are written back in place, which
    // after a change that only painted needs no memory for tiles, and the
    // step is dropped as if never pushed; no redo is left. False, with the
    // step kept for the person to undo, when the last step is no such step
    // or a tile could not be had.
    bool TakeBackLastPixels(CMangaEngine& engine);

    // Memory charged to the budget, in bytes.
    int64_t TotalSize() const;
    static int64_t RecordSize(const TUndoData& record);

    // The save point: the document window marks a successful save; closing
    // asks whether to save while IsChanged.
    void MarkSaved();
    bool IsChanged() const;
    // A change no step records (a script's, when it recorded none): the
    // document counts as changed until the next save, whatever is undone or
    // redone meanwhile; the steps held stay.
    void MarkUnrecordedChange();
    // Layers added or moved with no step (a script's layer functions record
    // none): the steps held name layers by their place, so undone they would
    // land on other layers. They stay only when the step last applied is a
    // copy of the whole document, which puts every layer back; otherwise the
    // history is emptied, the document counts as changed, and the person is
    // told. Undone steps go either way.
    void ForgetStepsOnUnrecordedReorder();
    // Pixels painted with no step (a script's, when it recorded none): a
    // step redone would lay its copy from before them over them, so the
    // undone steps are dropped as a new step drops them; the steps applied
    // stay.
    void ForgetStepsOnUnrecordedPaint();

    // Raster, selection, layer and document steps (undo_records.cpp).
    void PushLayerPixels32(const CImageTile32& image, const NRECT& rect, int layer, const std::string& label);
    void PushLayerPixels8(const CImageTile8& image, const NRECT& rect, int layer, const std::string& label);
    void PushLayerPixels1(const CImageTile1& image, const NRECT& rect, int layer, const std::string& label);
    void PushSelection(const CImageTile8& mask, const NRECT& rect, int selection, int state, const std::string& label);
    void PushLayer(const CMangaLayer& layer, int index, const std::string& label);
    // As PushLayer, keeping a copy of the layer made before the change, so a
    // command that copied first can record its step without copying again.
    void PushLayer(std::unique_ptr<CMangaLayer> before, int index, const std::string& label);
    void PushLayerAdd(int index, const std::string& label);
    void PushLayerDelete(const CMangaLayer& layer, int index, const std::string& label);
    // As PushLayerDelete and PushLayerCombine, keeping copies made before,
    // so that a command that could not copy records nothing.
    void PushLayerDelete(std::unique_ptr<CMangaLayer> copy, int index, const std::string& label);
    void PushLayerCombine(std::unique_ptr<CMangaLayer> upper, int upperIndex, std::unique_ptr<CMangaLayer> lower,
                          int lowerIndex, const std::string& label);
    void PushLayerOrder(int newIndex, int oldIndex, const std::string& label);
    void PushLayerProp(int index, const TMangaLayerProp& prop, const std::string& label);
    void PushLayerCombine(const CMangaLayer& upper, int upperIndex, const CMangaLayer& lower, int lowerIndex,
                          const std::string& label);
    // `extent`: the layer's image on the canvas before the move (its offset
    // and size), which the undo gives back exactly, so that the pixel steps
    // from before the move still fit the layer.
    void PushLayerMove(int index, int dx, int dy, const NRECT& extent, const std::string& label);
    // The steps of a move make their copies before the step begins: false,
    // recording nothing and keeping the steps held, when memory for them ran
    // out, and the caller refuses the move.
    [[nodiscard]] bool PushMoveSelected(const CMangaLayer& layer, int index, const CMangaSelect& selection,
                                        const NRECT& rect, const std::string& label);
    [[nodiscard]] bool PushCopySelected(const CMangaLayer& layer, int index, const NRECT& rect,
                                        const std::string& label);
    void PushLayerPair(const CMangaLayer& first, const CMangaLayer& second, int firstIndex, int secondIndex,
                       const std::string& label);
    // `objects`: every object of the vector layers as it was before the
    // turn (CopyEveryObject), which the undo puts back.
    void PushCanvasTransform(int code, std::vector<TObjectCopy> objects, const std::string& label);
    // `before` is the whole document as it was before a change, as
    // ChangeWholeDocument hands it out; the step keeps it.
    void PushDocument(std::unique_ptr<CMangaEngine> before, const std::string& label);
    void PushResolution(int before, int after, const std::string& label);

    // Vector object and fill style steps (undo_vector_records.cpp).
    void PushVectorChange(const CMangaVector& object, int layer, int index, const std::string& label);
    // As PushVectorChange, keeping a copy of the object made before the
    // change, so that a command that could not copy records nothing.
    void PushVectorChange(std::unique_ptr<CMangaVector> before, int layer, int index, const std::string& label);
    void PushVectorAdd(int layer, int index, const std::string& label);
    void PushVectorDelete(const CMangaVector& object, int layer, int index, const std::string& label);
    void PushVectorProp(const TMangaVectorProp& prop, int layer, int index, const std::string& label);
    void PushVectorOrder(int layer, int newIndex, int oldIndex, const std::string& label);
    // As PushMoveSelected, with `before`, the selected objects copied whole
    // before the move (CopySelectedObjects), which the undo puts back.
    void PushVectorMove(const CMangaLayer& layer, int layerIndex, int current, double dx, double dy,
                        std::vector<TObjectCopy> before, const std::string& label);
    // `before`: the selected objects as they were before the rotate tool
    // turned them by `angle` about (cx, cy) (CopySelectedObjects), which the
    // undo puts back.
    void PushVectorRotate(const CMangaLayer& layer, int layerIndex, int current, double angle, double cx, double cy,
                          std::vector<TObjectCopy> before, const std::string& label);
    void PushFiller(const CMangaVector& object, int layer, int index, const std::string& label);
    void PushFillerOrder(int layer, int index, int newPosition, int oldPosition, const std::string& label);

private:
    uint64_t nextStepId = 1;
    uint64_t baseStateId = 0;   // the state before the oldest step held
    uint64_t savedStateId = 0;
    // A state number no step ever gets: nothing matches it until the next save.
    static constexpr uint64_t kNeverSaved = UINT64_MAX;

    static int32_t Slot(int32_t s) { return ((s % kSlots) + kSlots) % kSlots; }
    void FreeSlot(int32_t slot);
    // Drops the steps undone and not redone, with their records.
    void DropUndoneSteps();
    void ApplyBudget();
    // Moves down one step and builds its reverse record; `noMemory` is set
    // when memory for the reverse ran out.
    TUndoData* PrepareUndo(CMangaEngine& engine, bool& noMemory);
    TUndoData* TakeRedo();
    // Takes back the move of PrepareUndo or TakeRedo (mode: the direction).
    void StepBack(int mode);
    uint64_t CurrentStateId() const;
};

}  // namespace vorn
