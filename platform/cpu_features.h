#pragma once
#include <cstdint>

namespace vorn {

// The processor's answer to one cpuid query.
struct TCpuidResult {
    uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

// Runs cpuid for the given leaf (subleaf 0). False where the instruction does
// not exist (any processor other than x86), leaving the result zero.
bool QueryCpuid(uint32_t leaf, TCpuidResult& out);

// The register states the operating system saves on a task switch (XCR0);
// 0 where the processor cannot report them (no OSXSAVE, not x86).
uint64_t QuerySavedStates();

}  // namespace vorn
