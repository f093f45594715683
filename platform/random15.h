#pragma once
#include <cstdint>

namespace vorn {

// The program's pseudo-random generator of 15-bit values 0..32767, seeded once
// from the millisecond clock at start-up. Its own, so that its range does not
// depend on the C library.
constexpr int kRandom15Max = 32767;

void SeedRandom15(uint32_t seed);
int NextRandom15();

}  // namespace vorn
