/*
 * Answers with the smallest of the system's figure, read afresh on each call, the soft
 * address-space limit and the ceiling, where the last two are set.
 */
#include "platform/memory_status.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

namespace vorn {

namespace {

constexpr uint64_t kBytesPerKilobyte = 1024;

std::atomic<uint64_t> g_ceiling{0};

// The "MemAvailable" line of /proc/meminfo in bytes; 0 when there is none.
uint64_t ReportedAvailableBytes()
{
    std::FILE* f = std::fopen("/proc/meminfo", "re");
    if (!f) return 0;
    char line[256];
    unsigned long long kilobytes = 0;
    // Lines that do not match leave kilobytes at 0, which sends the caller on to sysconf.
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1) break;
    std::fclose(f);
    return static_cast<uint64_t>(kilobytes) * kBytesPerKilobyte;
}

}  // namespace

uint64_t GetAvailableMemoryBytes()
{
    uint64_t available = ReportedAvailableBytes();
    if (available == 0) {
        const long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
        // sysconf returns -1 on failure, which the cast would turn into a huge size.
        if (pages > 0 && pageSize > 0) available = static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        available = std::min<uint64_t>(available, limit.rlim_cur);
    // Read once, so that the test and the minimum use one value even if another thread changes it.
    const uint64_t ceiling = g_ceiling;
    return ceiling ? std::min(available, ceiling) : available;
}

void SetMemoryCeiling(uint64_t bytes) { g_ceiling = bytes; }

}  // namespace vorn
