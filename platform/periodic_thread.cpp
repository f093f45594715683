/*
 * Runs a callback on its own thread against absolute deadlines, until a flag set under the lock
 * ends the wait.
 */
#include "platform/periodic_thread.h"

#include <chrono>
#include <system_error>

namespace vorn {

CPeriodicThread::CPeriodicThread(uint32_t periodMs, std::function<void()> tickProc)
    : period(periodMs), tick(std::move(tickProc))
{
    try {
        thread = std::thread([this] { Loop(); });
    } catch (const std::system_error&) {
        // No thread: no ticks, as documented.
    }
}

CPeriodicThread::~CPeriodicThread()
{
    {
        std::lock_guard<std::mutex> hold(lock);
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

void CPeriodicThread::Loop()
{
    std::unique_lock<std::mutex> hold(lock);
    const auto step = std::chrono::milliseconds(period);
    auto next = std::chrono::steady_clock::now() + step;
    // Deadlines add up from the start, so lateness does not accumulate: with a period of 100, a
    // tick lasting from 100 to 350 is followed at once by those due at 200 and 300.
    while (!wake.wait_until(hold, next, [this] { return stopping; })) {
        tick();
        next += step;
    }
}

}  // namespace vorn
