#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

namespace vorn {

// The pen's messages as the application's message hook delivers them. A
// packet message tells that a report waits (TakePacket); the low word of a
// proximity message's lParam is 1 when the pen came into range, 0 when it
// left.
constexpr uint32_t kWtPacket = 0x7FF0;
constexpr uint32_t kWtProximity = 0x7FF5;

// One pen report as the window layer observed it.
struct TTabletPacket {
    double x = 0, y = 0;     // screen pixels
    double pressure = 0;     // 0..1
    double azimuth = 0;      // direction of the tilt as a fraction of a turn, 0..1
    double altitude = 1;     // 1 upright, towards 0 laid flat; negative for the eraser end
    double twist = 0;        // rotation about the pen's axis as a fraction of a turn
    bool eraser = false;
    uint32_t time = 0;       // millisecond clock
};

// What the pen tablet gives the program: whether a tablet exists, whether the
// pen is in range, its last report, and the reports not taken yet. Fed by the
// window layer; read by the pen-tablet reader.
class CTabletInput {
public:
    // Called after every change: a packet (true) or a proximity change (false).
    using TListener = std::function<void(bool packet)>;

    bool DeviceFound() const { return deviceFound_; }
    bool PenInRange() const { return penInRange_; }
    const TTabletPacket& Last() const { return last_; }
    size_t Pending() const { return count_; }

    void SetDeviceFound(bool found) { deviceFound_ = found; }
    void SetPenInRange(bool inRange);
    void AddPacket(const TTabletPacket& packet);
    // The oldest report not taken; false when none waits.
    bool TakePacket(TTabletPacket& packet);
    void Flush() { head_ = count_ = 0; }
    void SetListener(TListener listener) { listener_ = std::move(listener); }

    static constexpr size_t kCapacity = 256;

private:
    bool deviceFound_ = false;
    bool penInRange_ = false;
    TTabletPacket last_;
    TTabletPacket ring_[kCapacity];
    size_t head_ = 0;
    size_t count_ = 0;
    TListener listener_;
};

CTabletInput& GetTabletInput();

}  // namespace vorn
