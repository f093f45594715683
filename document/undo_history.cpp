/*
 * Keeps the undo steps in a ring of slots, with a second ring holding at the same slot the reverse
 * record that redoes each step. A new step runs from BeginStep, through the caller filling the
 * record, to EndStep, which counts it and trims the history to its memory budget. position is the
 * slot for the next step, and redoOffset is zero or minus the number of steps undone, so undoing
 * moves only the offset. Execute picks the record, checks it against the document and applies it
 * through the rule for its kind. Step ids identify document states and tell whether the document
 * differs from the saved one.
 */
#include "document/undo_history.h"

#include "document/edit_change.h"
#include "document/manga_engine.h"
#include "document/no_memory_text.h"
#include "document/undo_rules.h"
#include "platform/system_hooks.h"

namespace vorn {

namespace {

const char kUndefinedRedoText[] = "Undefined Redo Data";
const char kStaleRecordText[] = "Undo data does not match the document; the step was skipped.";
const char kReorderedText[] =
    "A script changed the order of the layers without an undo step; the changes before it can no longer be undone.";
const char kStepNotStoredText[] =
    "Not enough memory to keep this change for undo; the changes before it can no longer be undone.";

template <class TTiled>
int64_t TilesOf(const std::unique_ptr<TTiled>& image)
{
    return image ? TiledImageBytes(*image) : 0;
}

template <class T>
int64_t PackerBytes(const std::unique_ptr<T>& packer)
{
    return packer ? packer->MemorySize() : 0;
}

// The pictures (and their reduced levels) of the whole objects that the
// moves, turns and canvas steps keep: a picture object nudged again and
// again holds a copy of its picture in every step, as a layer's copy holds
// its pixels.
int64_t ObjectCopyBytes(const std::vector<TObjectCopy>& copies)
{
    int64_t bytes = 0;
    for (const TObjectCopy& copy : copies) {
        if (!copy.object) continue;
        const CMangaVector& o = *copy.object;
        bytes += TiledImageBytes(o.image32) + TiledImageBytes(o.image8) + TiledImageBytes(o.image1);
        bytes += LevelBytes(o.mip32) + LevelBytes(o.mip8) + LevelBytes(o.mip1);
    }
    return bytes;
}

}  // namespace

TUndoData::TUndoData() = default;
TUndoData::~TUndoData() = default;

void TUndoData::Reset()
{
    kind = 0;
    label.clear();
    filled = false;
    stepId = 0;
    document.reset();
    pixels32.reset();
    pixels8.reset();
    mask.reset();
    pixels1.reset();
    rect.Clear();
    packer32.reset();
    packer8.reset();
    packer1.reset();
    layer1.reset();
    layer2.reset();
    object.reset();
    filler.reset();
    objects.clear();
    layerProp = TMangaLayerProp();
    objectProp = TMangaVectorProp();
    indices.clear();
    value1 = value2 = value3 = value4 = 0;
    real1 = real2 = real3 = 0;
    selectState = transformCode = 0;
}

void CMangaUndo::FreeSlot(int32_t slot)
{
    undoRing[slot].Reset();
    redoRing[slot].Reset();
}

// Passing false makes the present state count as saved: with no steps left the current id is
// baseStateId, which savedStateId then equals.
void CMangaUndo::Clear(bool changed)
{
    for (int32_t s = 0; s < kSlots; ++s) FreeSlot(s);
    count = position = redoOffset = 0;
    baseStateId = 0;
    savedStateId = changed ? kNeverSaved : baseStateId;
}

// count still includes the undone steps: with count 5 and redoOffset -5 everything is undone and
// nothing remains to undo.
bool CMangaUndo::CanUndo() const { return count != 0 && count + redoOffset != 0; }

bool CMangaUndo::CanRedo() const { return redoOffset != 0; }

const TUndoData* CMangaUndo::GetUndoRecord() const
{
    return CanUndo() ? &undoRing[Slot(position + redoOffset - 1)] : nullptr;
}

const TUndoData* CMangaUndo::GetRedoRecord() const
{
    return CanRedo() ? &redoRing[Slot(position + redoOffset)] : nullptr;
}

// Makes the present state the end of the history. With position 5, count 5 and redoOffset -2,
// position and count become 3 and slots 3 and 4 are freed. The offset is cleared last because the
// loop takes its length from it.
void CMangaUndo::DropUndoneSteps()
{
    if (redoOffset == 0) return;
    position = Slot(position + redoOffset);
    count += redoOffset;
    for (int32_t i = 0; i < -redoOffset; ++i) FreeSlot(Slot(position + i));
    redoOffset = 0;
}

TUndoData& CMangaUndo::BeginStep()
{
    // Must come first, as it moves position to the slot this step will take.
    DropUndoneSteps();  // a new step drops the undone ones
    // With a full ring the slot holds the oldest step, which is discarded.
    if (count == kSlots) baseStateId = undoRing[position].stepId;
    FreeSlot(position);
    TUndoData& record = undoRing[position];
    // The id stands for the state after this step. The record is neither filled nor counted until
    // EndStep.
    record.stepId = nextStepId++;
    return record;
}

void CMangaUndo::EndStep(bool stored)
{
    if (!stored) {
        // The document has already changed without a record, so older records would no longer
        // follow on from its state.
        Clear(true);
        ShowMessageBox(nullptr, kStepNotStoredText, kMbIconWarning, kMbOk);
        return;
    }
    undoRing[position].filled = true;
    if (count < kSlots) ++count;
    position = Slot(position + 1);
    ApplyBudget();
}

// Adds up sizes from the newest step backwards and drops the steps older than the one that crosses
// the budget. That one stays: with a budget of 100 and sizes 60, 50 and 40, newest first, the sum
// reaches 110 at the second, so two steps remain. The newest step is therefore kept however large
// it is.
void CMangaUndo::ApplyBudget()
{
    int64_t sum = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t s = Slot(position - i - 1);
        sum += RecordSize(undoRing[s]) + RecordSize(redoRing[s]);
        if (sum <= budget) continue;
        // The newest step dropped becomes the oldest state undoing can reach. When the crossing
        // step is already the oldest, nothing is dropped and the base stays.
        if (i + 1 < count) baseStateId = undoRing[Slot(position - i - 2)].stepId;
        count = i + 1;
        for (int32_t j = 0; j < kSlots - count; ++j) FreeSlot(Slot(position + j));
        return;
    }
}

int64_t CMangaUndo::RecordSize(const TUndoData& r)
{
    int64_t size = r.document ? r.document->GetMemorySize() : 0;
    size += TilesOf(r.pixels32) + TilesOf(r.pixels8) + TilesOf(r.mask) + TilesOf(r.pixels1);
    size += PackerBytes(r.packer32) + PackerBytes(r.packer8) + PackerBytes(r.packer1);
    if (r.layer1) size += r.layer1->GetMemorySize();
    if (r.layer2) size += r.layer2->GetMemorySize();
    return size + ObjectCopyBytes(r.objects);
}

int64_t CMangaUndo::TotalSize() const
{
    int64_t size = 0;
    for (int32_t s = 0; s < kSlots; ++s) size += RecordSize(undoRing[s]) + RecordSize(redoRing[s]);
    return size;
}

TUndoData& BeginRecord(CMangaUndo& undo, TUndoKind kind, const std::string& label)
{
    TUndoData& r = undo.BeginStep();
    r.kind = kind;
    r.label = label;
    return r;
}

// Copies only the plain parameters; kind, label, pixels, layers and the filled flag of the target
// stay as they were.
void CopyRecordValues(const TUndoData& r, TUndoData& out)
{
    out.value1 = r.value1;
    out.value2 = r.value2;
    out.value3 = r.value3;
    out.value4 = r.value4;
    out.real1 = r.real1;
    out.real2 = r.real2;
    out.real3 = r.real3;
    out.indices = r.indices;
    out.transformCode = r.transformCode;
}

// The id of the last step still in effect, or of the state before the oldest kept step when none
// is.
uint64_t CMangaUndo::CurrentStateId() const
{
    return CanUndo() ? undoRing[Slot(position + redoOffset - 1)].stepId : baseStateId;
}

void CMangaUndo::MarkSaved() { savedStateId = CurrentStateId(); }

bool CMangaUndo::IsChanged() const { return CurrentStateId() != savedStateId; }

void CMangaUndo::MarkUnrecordedChange()
{
    savedStateId = kNeverSaved;
}

// Leaves the history alone when it is empty or its latest step in effect is a kUndoDocument one;
// otherwise all steps go and the document counts as changed.
void CMangaUndo::ForgetStepsOnUnrecordedReorder()
{
    DropUndoneSteps();
    const TUndoData* top = GetUndoRecord();
    if (!top || top->kind == kUndoDocument) return;
    Clear(true);
    ShowMessageBox(nullptr, kReorderedText, kMbIconWarning, kMbOk);
}

void CMangaUndo::ForgetStepsOnUnrecordedPaint() { DropUndoneSteps(); }

static const TUndoRule* RuleOf(int kind)
{
    const TUndoRule* rule = FindUndoRule(kind);
    return rule ? rule : FindVectorUndoRule(kind);
}

// Moves the offset first, so the slot is that of the step to undo: position 5 and offset 0 give
// offset -1 and slot 4. The reverse must be built here, before Execute applies the record and
// alters the document it is taken from. If the record does not fit, the reverse stays unfilled and
// Execute reports it.
TUndoData* CMangaUndo::PrepareUndo(CMangaEngine& engine, bool& noMemory)
{
    if (!CanUndo()) return nullptr;
    --redoOffset;
    const int32_t s = Slot(position + redoOffset);
    const TUndoData& record = undoRing[s];
    TUndoData& reverse = redoRing[s];
    reverse.Reset();
    reverse.kind = record.kind;
    reverse.label = record.label;
    const TUndoRule* rule = RuleOf(record.kind);
    if (!rule) {
        ShowMessageBox(nullptr, kUndefinedRedoText, kMbIconWarning, kMbOk);
    } else if (record.filled && rule->fits(record, 0, engine)) {
        // Without its reverse the step could not be redone: it is not undone.
        noMemory = !rule->reverse(record, reverse, TUndoContext{engine, tileMethod});
        reverse.filled = !noMemory;
    }
    return &undoRing[s];
}

// Cancels the offset move of PrepareUndo or TakeRedo. For an undo the reverse is discarded before
// the offset moves on, while the offset still points at its slot.
void CMangaUndo::StepBack(int mode)
{
    if (mode == kDirectionUndo) {
        redoRing[Slot(position + redoOffset)].Reset();
        ++redoOffset;
    } else {
        --redoOffset;
    }
}

TUndoData* CMangaUndo::TakeRedo()
{
    if (!CanRedo()) return nullptr;
    const int32_t s = Slot(position + redoOffset);
    ++redoOffset;
    return &redoRing[s];
}

uint32_t CMangaUndo::Execute(int mode, CMangaEngine& engine)
{
    if (!CanUndo() && !CanRedo()) return kChangeNone;
    const TCursorHandle cursor = BeginWaitCursor();
    bool noMemory = false;
    TUndoData* record = mode == kDirectionUndo   ? PrepareUndo(engine, noMemory)
                        : mode == kDirectionRedo ? TakeRedo()
                                                 : nullptr;
    uint32_t change = kChangeNone;
    if (noMemory) {
        StepBack(mode);
        ShowMessageBox(nullptr, NoMemoryText(), kMbIconWarning, kMbOk);
    } else if (record) {
        const TUndoRule* rule = RuleOf(record->kind);
        // A reverse record left empty was reported when its step was undone.
        if (rule && record->filled) {
            // The offset has already moved, so a record that does not fit is passed over and the
            // next call goes on to the following step.
            if (!rule->fits(*record, mode, engine)) {
                ShowMessageBox(nullptr, kStaleRecordText, kMbIconWarning, kMbOk);
            } else {
                change = rule->apply(*record, mode, TUndoContext{engine, tileMethod});
                if (change == kApplyNoMemory) {
                    // Nothing changed, so the step stays where it was.
                    StepBack(mode);
                    ShowMessageBox(nullptr, NoMemoryText(), kMbIconWarning, kMbOk);
                }
            }
        }
        engine.ClearObjectFlags();
    }
    EndWaitCursor(cursor);
    return change;
}

bool CMangaUndo::TakeBackLastPixels(CMangaEngine& engine)
{
    // Works only at the end of the history: with steps undone, the last slot would not be the step
    // in effect.
    if (count == 0 || redoOffset != 0) return false;
    const int32_t s = Slot(position - 1);
    if (!undoRing[s].filled || PutPixelsBackInPlace(undoRing[s], engine) == kApplyNoMemory) return false;
    // Read before FreeSlot, which resets the id to 0.
    nextStepId = undoRing[s].stepId;  // the next step takes its number
    FreeSlot(s);
    position = s;
    --count;
    return true;
}

}  // namespace vorn
