/*
 * Builds status texts from a ring of redraw times and from the undo history's next records.
 */
#include "toolpanels/navi_status.h"

#include "document/undo_history.h"

namespace vorn {

std::string CRenderTimes::Add(int ms)
{
    index_ = (index_ + 1) % kSlots;
    times_[index_] = ms;
    int sum = 0;
    for (int t : times_) sum += t;
    // Divides by all slots even before the ring is full: a first redraw of 16 ms gives 2 ms and
    // 500 fps, and one of 7 ms gives 0, which must not reach the division below.
    const int mean = sum / kSlots;
    if (mean == 0) return std::string();
    return std::to_string(mean) + " [ms] / " + std::to_string(1000 / mean) + " [fps] ";
}

namespace {

std::string StepText(const char* arrow, const TUndoData* record)
{
    if (!record || record->label.empty()) return std::string();
    return arrow + record->label;
}

}  // namespace

std::string UndoPanelText(const CMangaUndo& undo) { return StepText("<< ", undo.GetUndoRecord()); }
std::string RedoPanelText(const CMangaUndo& undo) { return StepText(">> ", undo.GetRedoRecord()); }

}  // namespace vorn
