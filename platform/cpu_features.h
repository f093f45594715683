#pragma once
#include <cstdint>

namespace vorn {

// The processor's answer to one cpuid query.
struct TCpuidResult {
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

// Runs cpuid for the given leaf. False where the instruction does not exist
// (any processor other than x86), leaving the result zero.
bool QueryCpuid(uint32_t leaf, TCpuidResult& out);

}  // namespace vorn
