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
class CFakeTickClock {
public:
    explicit CFakeTickClock(uint32_t start = 0);
    ~CFakeTickClock();
    CFakeTickClock(const CFakeTickClock&) = delete;
    CFakeTickClock& operator=(const CFakeTickClock&) = delete;

    void Set(uint32_t ms);
    void Advance(uint32_t ms);
    uint32_t Now() const;
};

}  // namespace vorn
