#pragma once
#include <cstdint>

namespace vorn {

// The memory the system can give this process now, in bytes: what it
// reports as available without swapping (MemAvailable, or the free pages
// where that is not reported), and no more than an address-space limit set
// on the process, or the ceiling below, leaves. Readers of outside data hold
// what a file makes them allocate to it, as a size the file states is no
// proof that its data is there.
uint64_t GetAvailableMemoryBytes();

// Caps what GetAvailableMemoryBytes answers, for a process that must stay
// within less than the system has (the fuzz harnesses, which run under a
// memory limit of their own); 0 takes the cap away.
void SetMemoryCeiling(uint64_t bytes);

}  // namespace vorn
