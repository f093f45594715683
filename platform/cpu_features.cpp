#include "platform/cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace vorn {

bool QueryCpuid(uint32_t leaf, TCpuidResult& out)
{
    out = TCpuidResult{};
#if defined(__x86_64__) || defined(__i386__)
    // Leaves with subleaves (7 among them) read ECX: it must be set.
    __cpuid_count(leaf, 0, out.eax, out.ebx, out.ecx, out.edx);
    return true;
#else
    (void)leaf;
    return false;
#endif
}

uint64_t QuerySavedStates()
{
#if defined(__x86_64__) || defined(__i386__)
    constexpr uint32_t kOsxsave = 1u << 27;  // leaf 1, ECX: xgetbv may run
    TCpuidResult leaf1;
    QueryCpuid(1, leaf1);
    if ((leaf1.ecx & kOsxsave) == 0) return 0;
    uint32_t low = 0, high = 0;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return static_cast<uint64_t>(high) << 32 | low;
#else
    return 0;
#endif
}

}  // namespace vorn
