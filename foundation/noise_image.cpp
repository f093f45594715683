/*
 * Keeps one shared noise image that is made on first use, refilled on request and read by wrapped
 * position. Reading before a fill is allowed and yields 0.
 */
#include "foundation/noise_image.h"

#include "platform/random15.h"
#include "platform/tick_clock.h"

namespace vorn {

CImage8& NoiseImage()
{
    static CImage8 image;
    static const bool emptied = (image.Free(), true);  // no pixels until the first fill
    (void)emptied;
    return image;
}

void FillNoiseImage()
{
    SeedRandom15(GetTickMs());
    CImage8& noise = NoiseImage();
    if (!noise.Create(kNoiseSide, kNoiseSide)) return;
    for (int i = 0; i < kNoiseSide * kNoiseSide; ++i) noise.pixels[i] = static_cast<uint8_t>(NextRandom15());
}

uint8_t GetNoiseValue(int x, int y)
{
    const CImage8& noise = NoiseImage();
    if (!noise.pixels || noise.width != kNoiseSide || noise.height != kNoiseSide) return 0;
    // The mask wraps because the side is a power of two: x = -1 gives 511.
    return noise.pixels[(y & (kNoiseSide - 1)) * kNoiseSide + (x & (kNoiseSide - 1))];
}

}  // namespace vorn
