#include "view/tablet.h"

#include "platform/tablet_input.h"

namespace vorn {

namespace {

// The context messages between the packet and proximity messages, and the
// information-change message after them: taken, nothing read.
constexpr uint32_t kMsgContextFirst = 0x7FF1;
constexpr uint32_t kMsgContextLast = 0x7FF4;
constexpr uint32_t kMsgInfoChange = 0x7FF6;
constexpr intptr_t kLowWord = 0xFFFF;

}  // namespace

CTablet::CTablet(CTabletInput* input) : input_(input ? input : &GetTabletInput()) {}

bool CTablet::Initialize(int32_t mapping)
{
    mode = mapping;
    contextOpen = input_->DeviceFound();
    context = contextOpen ? context + 1 : 0;
    return contextOpen;
}

void CTablet::Reopen(int32_t mapping)
{
    mode = mapping;
    if (!contextOpen) return;
    FlushPackets();
    ++context;
}

void CTablet::FlushPackets()
{
    if (contextOpen) input_->Flush();
}

bool CTablet::HandleMessage(uint32_t message, uintptr_t, intptr_t lParam)
{
    if (!contextOpen) return false;
    if (message == kMsgPacket) {
        TTabletPacket p;
        if (!input_->TakePacket(p)) return false;
        x = p.x * scaleX;
        y = p.y * scaleY;
        pressure = p.pressure;
        if (hasAzimuth) azimuth = p.azimuth;
        // A pen held upside down (the eraser end) reads -1 and erases.
        if (hasAltitude) altitude = p.altitude < 0 || p.altitude > 1.0 ? -1.0 : p.altitude;
        if (hasTwist) twist = p.twist;
        return true;
    }
    if (message == kMsgProximity) {
        penInRange = (lParam & kLowWord) != 0;
        return true;
    }
    return (message >= kMsgContextFirst && message <= kMsgContextLast) || message == kMsgInfoChange;
}

}  // namespace vorn
