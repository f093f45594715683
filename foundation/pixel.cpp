/*
 * Reorders the channels or bytes of values in place and measures the brightness of pixels or the
 * difference between them in integer arithmetic.
 */
#include "foundation/pixel.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vorn {

void SwapRedBlue(TBpp32& c)
{
    // Alpha and green stay in place: 0x11223344 becomes 0x11443322.
    c = (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
}

void SwapRedBlueBytes(uint8_t* pixel)
{
    std::swap(pixel[0], pixel[2]);
}

void SwapBytes(void* p, size_t size)
{
    // Other sizes leave the bytes untouched.
    if (size != 2 && size != 4 && size != 8) return;
    auto* b = static_cast<uint8_t*>(p);
    std::reverse(b, b + size);
}

int RgbLuminance(TBpp32 c)
{
    // The weights add up to the divisor, so a grey keeps its value and white gives exactly 255.
    int l = (RedOf(c) * 19595 + GreenOf(c) * 38469 + BlueOf(c) * 7471) / 65535;
    return std::min(l, 255);
}

int RgbAverage(TBpp32 c)
{
    return (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3;
}

int RgbLightness(TBpp32 c)
{
    int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    return (std::max({r, g, b}) + std::min({r, g, b})) / 2;
}

int RgbDistanceSq(TBpp32 a, TBpp32 b)
{
    int dr = RedOf(a) - RedOf(b);
    int dg = GreenOf(a) - GreenOf(b);
    int db = BlueOf(a) - BlueOf(b);
    return dr * dr + dg * dg + db * db;
}

int PixelDifference32(TBpp32 a, TBpp32 b)
{
    int s = std::abs(AlphaOf(a) - AlphaOf(b)) + std::abs(RedOf(a) - RedOf(b)) +
            std::abs(GreenOf(a) - GreenOf(b)) + std::abs(BlueOf(a) - BlueOf(b));
    if (s == 0) return 0;
    // Unequal pixels must not report 0: one channel off by 2 gives 2 / 4 = 0, raised to 1.
    return std::max(s / 4, 1);
}

int PixelDifference8(uint8_t a, uint8_t b)
{
    return std::abs(a - b);
}

int PixelDifference1(uint8_t a, uint8_t b)
{
    // Only the lowest bit of each byte counts.
    return ((a ^ b) & 1) ? 255 : 0;
}

}  // namespace vorn
