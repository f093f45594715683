#include "platform/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace vorn {

bool QueryCpuid(uint32_t leaf, TCpuidResult& out)
{
    out = TCpuidResult{};
#if defined(__x86_64__) || defined(__i386__)
    __cpuid(leaf, out.eax, out.ebx, out.ecx, out.edx);
    return true;
#else
    (void)leaf;
    return false;
#endif
}

}  // namespace vorn
