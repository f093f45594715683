#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace vorn {

// A thread that calls `tick` every `periodMs` milliseconds of real time, on
// itself, until the object is destroyed; the destructor wakes it, waits for
// a tick under way and joins it, so no tick runs after it returns. The first
// tick comes one period after construction. A thread that cannot be started
// leaves the object without ticks.
class CPeriodicThread {
public:
    CPeriodicThread(uint32_t periodMs, std::function<void()> tick);
    ~CPeriodicThread();
    CPeriodicThread(const CPeriodicThread&) = delete;
    CPeriodicThread& operator=(const CPeriodicThread&) = delete;

private:
    void Loop();

    const uint32_t period;
    const std::function<void()> tick;
    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

}  // namespace vorn
