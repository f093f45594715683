#pragma once
// Runs a block of a test at a chosen processor level and puts the old one back.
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

// The scalar level and the SIMD level, for tests that run both.
constexpr int kCpuLevels[] = {0, 3};

}  // namespace vorn
