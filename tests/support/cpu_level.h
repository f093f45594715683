#pragma once
// Runs a block of a test at a chosen processor level and puts the old one back.
#include <vector>

#include "foundation/engine_env.h"

namespace vorn {

class ScopedCpuLevel {
public:
    explicit ScopedCpuLevel(int level) : saved_(GetEngineEnv().cpuLevel) { GetEngineEnv().cpuLevel = level; }
    ~ScopedCpuLevel() { GetEngineEnv().cpuLevel = saved_; }
    ScopedCpuLevel(const ScopedCpuLevel&) = delete;
    ScopedCpuLevel& operator=(const ScopedCpuLevel&) = delete;

private:
    int32_t saved_;
};

// The scalar level, the SSE2 level and every higher level this processor
// has, for tests that run each.
inline std::vector<int> AvailableCpuLevels()
{
    std::vector<int> levels = {0, kCpuLevelSse2};
    int32_t detected = 0;
    DetectCpuLevel(&detected);
    for (int level = kCpuLevelSse2 + 1; level <= detected; ++level) levels.push_back(level);
    return levels;
}
inline const std::vector<int> kCpuLevels = AvailableCpuLevels();

}  // namespace vorn
