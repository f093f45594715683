#pragma once
// The process's resident memory, for benchmarks that report what an
// operation holds or adds at its peak.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <malloc.h>
#include <string>

namespace vorn {

// A "VmRSS:" or "VmHWM:" line of /proc/self/status, in kilobytes.
inline long StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return 0;
}

// Gives the memory freed by earlier work back to the system first, so that
// a peak does not depend on what ran before, then makes the resident memory
// of now the high-water mark.
inline void ResetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace vorn
