#include "foundation/engine_env.h"

#include "platform/cpu_features.h"

namespace vorn {

TEngineEnv::TEngineEnv() : cpuLevel(0), language(0) {}

TEngineEnv& GetEngineEnv()
{
    static TEngineEnv env;
    return env;
}

int CpuLevelFromFeatures(uint32_t maxStandardLeaf, uint32_t leaf1Edx)
{
    if (maxStandardLeaf < 1) return 0;
    static const int kFeatureBits[] = {23, 25, 26};  // MMX, SSE, SSE2
    int level = 0;
    for (int bit : kFeatureBits) level += (leaf1Edx >> bit) & 1;
    return level;
}

int DetectCpuLevel(int32_t* level)
{
    TCpuidResult leaf0, leaf1;
    int result = 0;
    if (QueryCpuid(0, leaf0) && leaf0.eax >= 1 && QueryCpuid(1, leaf1))
        result = CpuLevelFromFeatures(leaf0.eax, leaf1.edx);
    *level = result;
    return result;
}

}  // namespace vorn
