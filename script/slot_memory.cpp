#include "script/slot_memory.h"

namespace vorn {

void CSlotMemory::Restart(size_t held)
{
    held_ = held;
    pendingImage_ = nullptr;
}

void CSlotMemory::Pend(const void* image, TMeasure measure, const TCells& cells, bool whole, size_t before)
{
    pendingImage_ = image;
    pendingMeasure_ = measure;
    pendingCells_ = cells;
    pendingWhole_ = whole;
    pendingBefore_ = before;
}

void CSlotMemory::Settle()
{
    if (!pendingImage_) return;
    const size_t after = pendingMeasure_(pendingImage_, pendingCells_, pendingWhole_);
    // A write that made tiles unasked would leave the count short; it then
    // starts again from what this part holds.
    held_ = held_ >= pendingBefore_ ? held_ - pendingBefore_ + after : after;
    pendingImage_ = nullptr;
}

}  // namespace vorn
