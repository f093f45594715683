#pragma once
#include <cstdint>

namespace vorn {

// Processor levels: 0..3 count the MMX, SSE and SSE2 feature bits (3 on
// every x86-64 processor, the SSE2 blends); 4 adds AVX2 with its registers
// saved by the system, for the eight-pixel row blends.
constexpr int32_t kCpuLevelSse2 = 3;
constexpr int32_t kCpuLevelAvx2 = 4;

// The one program-wide environment record: the processor's SIMD level and the
// interface language. Callers read and write the fields directly.
struct TEngineEnv {
    int32_t cpuLevel;  // 0..4, as above
    uint8_t language;  // 0 Japanese, 1 English

    TEngineEnv();
};

TEngineEnv& GetEngineEnv();

// Level from the highest standard cpuid leaf and the EDX word of leaf 1: the
// number of the MMX (23), SSE (25) and SSE2 (26) bits that are set. Where
// all three are, level 4 also needs leaf 1 ECX bits OSXSAVE (27) and AVX
// (28), leaf 7 EBX bit AVX2 (5) and the SSE and AVX states (XCR0 bits 1
// and 2) saved by the system.
int CpuLevelFromFeatures(uint32_t maxStandardLeaf, uint32_t leaf1Edx, uint32_t leaf1Ecx = 0, uint32_t leaf7Ebx = 0,
                         uint64_t savedStates = 0);

// Counts the processor's level, stores it in `level` and returns it.
int DetectCpuLevel(int32_t* level);

}  // namespace vorn
