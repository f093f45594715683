#pragma once
#include <cstdint>

namespace vorn {

// The one program-wide environment record: the processor's SIMD level and the
// interface language. Callers read and write the fields directly.
struct TEngineEnv {
    int32_t cpuLevel;  // 0..3: count of the MMX, SSE and SSE2 feature bits
    uint8_t language;  // 0 Japanese, 1 English

    TEngineEnv();
};

TEngineEnv& GetEngineEnv();

// Level from the highest standard cpuid leaf and the EDX word of leaf 1: the
// number of the MMX (23), SSE (25) and SSE2 (26) bits that are set.
int CpuLevelFromFeatures(uint32_t maxStandardLeaf, uint32_t leaf1Edx);

// Counts the processor's level, stores it in `level` and returns it.
int DetectCpuLevel(int32_t* level);

}  // namespace vorn
