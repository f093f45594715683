/*
 * Holds the program's shared settings record and works out the processor level. The record starts
 * at zero and detection does not touch it unless a caller passes its cpuLevel to DetectCpuLevel,
 * which gathers the cpuid words and leaves the decision to CpuLevelFromFeatures.
 */
#include "foundation/engine_env.h"

#include "platform/cpu_features.h"

namespace vorn {

TEngineEnv::TEngineEnv() : cpuLevel(0), language(0) {}

TEngineEnv& GetEngineEnv()
{
    static TEngineEnv env;
    return env;
}

int CpuLevelFromFeatures(uint32_t maxStandardLeaf, uint32_t leaf1Edx, uint32_t leaf1Ecx, uint32_t leaf7Ebx,
                         uint64_t savedStates)
{
    if (maxStandardLeaf < 1) return 0;
    static const int kFeatureBits[] = {23, 25, 26};  // MMX, SSE, SSE2
    int level = 0;
    for (int bit : kFeatureBits) level += (leaf1Edx >> bit) & 1;
    constexpr uint32_t kOsxsaveAvx = 3u << 27, kAvx2 = 1u << 5;
    constexpr uint64_t kSseAvxStates = 6;
    // The mask 3 << 27 covers bits 27 and 28, and both must be set.
    const bool avx2 = maxStandardLeaf >= 7 && (leaf1Ecx & kOsxsaveAvx) == kOsxsaveAvx && (leaf7Ebx & kAvx2) != 0 &&
                      (savedStates & kSseAvxStates) == kSseAvxStates;
    return level == kCpuLevelSse2 && avx2 ? kCpuLevelAvx2 : level;
}

int DetectCpuLevel(int32_t* level)
{
    TCpuidResult leaf0, leaf1, leaf7;
    int result = 0;
    if (QueryCpuid(0, leaf0) && leaf0.eax >= 1 && QueryCpuid(1, leaf1)) {
        // When leaf 7 is not reported, CpuLevelFromFeatures ignores its word.
        if (leaf0.eax >= 7) QueryCpuid(7, leaf7);
        result = CpuLevelFromFeatures(leaf0.eax, leaf1.edx, leaf1.ecx, leaf7.ebx, QuerySavedStates());
    }
    *level = result;
    return result;
}

}  // namespace vorn
