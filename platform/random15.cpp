#include "platform/random15.h"

namespace vorn {

namespace {
// xorshift32 state; never zero.
uint32_t g_state = 0x9E3779B9u;
}

void SeedRandom15(uint32_t seed)
{
    // Spread the seed (clock values differ only in the low bits) and keep the
    // state away from zero, the one value xorshift cannot leave.
    uint32_t s = seed * 0x9E3779B9u + 0x7F4A7C15u;
    s ^= s >> 16;
    g_state = s ? s : 0x9E3779B9u;
}

int NextRandom15()
{
    uint32_t x = g_state;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    g_state = x;
    return static_cast<int>(x >> 17);  // top 15 bits
}

}  // namespace vorn
