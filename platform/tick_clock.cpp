/*
 * Serves a 32-bit millisecond count through a replaceable function pointer, aimed either at the
 * system's monotonic clock or at a fake time held in process-wide atomics.
 */
#include "platform/tick_clock.h"

#include <time.h>

#include <atomic>

namespace vorn {

namespace {

uint32_t MonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u +
                        static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    // The cast keeps the low 32 bits, so 4294967296 ms, about 49.7 days, reads as 0 again.
    return static_cast<uint32_t>(ms);
}

TTickSource g_source = &MonotonicMs;
std::atomic<uint32_t> g_fakeNow{0};
std::atomic<uint32_t> g_fakeReads{0};

uint32_t FakeNow()
{
    ++g_fakeReads;
    return g_fakeNow;
}

}  // namespace

uint32_t GetTickMs() { return g_source(); }

void SetTickSource(TTickSource source) { g_source = source ? source : &MonotonicMs; }

CFakeTickClock::CFakeTickClock(uint32_t start)
{
    g_fakeNow = start;
    g_fakeReads = 0;
    SetTickSource(&FakeNow);
}

CFakeTickClock::~CFakeTickClock() { SetTickSource(nullptr); }

void CFakeTickClock::Set(uint32_t ms) { g_fakeNow = ms; }

void CFakeTickClock::Advance(uint32_t ms) { g_fakeNow += ms; }

// Reads the value directly, so it does not add to Reads().
uint32_t CFakeTickClock::Now() const { return g_fakeNow; }

uint32_t CFakeTickClock::Reads() const { return g_fakeReads; }

}  // namespace vorn
