#pragma once
#include <cstdint>

namespace vorn {

class CTabletInput;

// Mapping of pen positions to the screen: the whole virtual screen, the
// primary screen, or the tablet's own extent. The window layer reports
// positions in screen pixels already, so all three read the same here; the
// mode is kept for the settings and the tablet menu.
enum : int32_t { kTabletMapVirtual = 0, kTabletMapPrimary = 1, kTabletMapTablet = 2 };

// The program's pen-tablet reader: the last pen report with its pressure and
// orientation as ratios, and whether the pen is in range. It reads the pen
// reports that the window layer collects (CTabletInput) when the message hook
// offers it the pen's messages. Without a tablet device the reader stays
// closed and every operation does nothing.
class CTablet {
public:
    static constexpr uint32_t kMsgPacket = 0x7FF0;
    static constexpr uint32_t kMsgProximity = 0x7FF5;

    double scaleX = 1.0, scaleY = 1.0;
    bool contextOpen = false;
    uint32_t context = 0;  // number of the open context, new at each opening; 0 while closed
    int32_t mode = kTabletMapVirtual;
    bool hasAzimuth = true, hasAltitude = true, hasTwist = true;
    bool penInRange = false;
    double x = 0, y = 0;  // pen position in screen pixels
    double pressure = 0;  // 0..1
    double azimuth = 0, altitude = 0, twist = 0;

    // Reads from the program's tablet input, or from the given one (tests).
    explicit CTablet(CTabletInput* input = nullptr);

    // Opens the reader when a tablet device exists; returns contextOpen.
    bool Initialize(int32_t mapping);
    // Keeps the mapping mode; with the reader open, drops waiting reports.
    void Reopen(int32_t mapping);
    // Drops every waiting pen report.
    void FlushPackets();
    // One message of the pen: a packet takes the oldest waiting report; a
    // proximity message sets penInRange from the low word of lParam; the
    // context messages in between are taken without effect. True when the
    // message was the pen's and was read; always false while closed.
    bool HandleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

private:
    CTabletInput* input_;
};

}  // namespace vorn
