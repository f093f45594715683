#pragma once
#include <cstdint>

namespace vorn {

// The program's millisecond clock: a wrapping unsigned 32-bit count from the
// system's monotonic clock. Time stamps, throttles and time-outs take their
// differences in unsigned arithmetic, so they stay right across the wrap.
uint32_t GetTickMs();

// Replaces the clock's source; null restores the monotonic clock.
using TTickSource = uint32_t (*)();
void SetTickSource(TTickSource source);

// A clock that only moves when told to, installed for its lifetime (tests).
// It may be read from other threads, and counts its reads, so that a test can
// wait until code on another thread has looked at the time.
class CFakeTickClock {
public:
    explicit CFakeTickClock(uint32_t start = 0);
    ~CFakeTickClock();
    CFakeTickClock(const CFakeTickClock&) = delete;
    CFakeTickClock& operator=(const CFakeTickClock&) = delete;

    void Set(uint32_t ms);
    void Advance(uint32_t ms);
    uint32_t Now() const;
    // How often the program's clock was read since this one was installed.
    uint32_t Reads() const;
};

}  // namespace vorn
