#include "platform/tablet_input.h"

namespace vorn {

void CTabletInput::SetPenInRange(bool inRange)
{
    penInRange_ = inRange;
    if (listener_) listener_(false);
}

void CTabletInput::AddPacket(const TTabletPacket& packet)
{
    last_ = packet;
    // A full ring drops its oldest report: the newest ones matter for drawing.
    if (count_ == kCapacity) {
        head_ = (head_ + 1) % kCapacity;
        --count_;
    }
    ring_[(head_ + count_) % kCapacity] = packet;
    ++count_;
    if (listener_) listener_(true);
}

bool CTabletInput::TakePacket(TTabletPacket& packet)
{
    if (count_ == 0) return false;
    packet = ring_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return true;
}

CTabletInput& GetTabletInput()
{
    static CTabletInput input;
    return input;
}

}  // namespace vorn
