#pragma once
#include <cstdint>

#include "foundation/pixel.h"

namespace vorn {

// Bilinear sample at the 16.16 position (u, v) of a picture repeated without
// end: 8-bit weights from the fraction bits, the four neighbours wrapped into
// width x height and weighted by their alpha; transparent black where all
// are clear. `get(x, y)` reads a pixel inside the picture.
template <class TGetPixel>
TBpp32 SampleBilinearWrap(int32_t width, int32_t height, int64_t u, int64_t v, TGetPixel get)
{
    auto wrap = [](int64_t p, int32_t size) {
        const int64_t q = p % size;
        return static_cast<int32_t>(q < 0 ? q + size : q);
    };
    const int64_t ix = u >> 16, iy = v >> 16;
    const int fx = static_cast<int>((u >> 8) & 0xFF), fy = static_cast<int>((v >> 8) & 0xFF);
    const int w00 = (255 - fy) * (255 - fx) / 255;
    const int w10 = fx * (255 - fy) / 255;
    const int w01 = fy * (255 - fx) / 255;
    const int weights[4] = {w00, w10, w01, 255 - w00 - w10 - w01};
    const int32_t xs[2] = {wrap(ix, width), wrap(ix + 1, width)};
    const int32_t ys[2] = {wrap(iy, height), wrap(iy + 1, height)};
    int64_t sum = 0, channels[3] = {0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        const TBpp32 p = get(xs[i & 1], ys[i >> 1]);
        const int64_t aw = static_cast<int64_t>(AlphaOf(p)) * weights[i];
        sum += aw;
        for (int c = 0; c < 3; ++c) channels[c] += ((p >> (8 * c)) & 0xFF) * aw;
    }
    if (sum == 0) return 0;
    TBpp32 out = static_cast<TBpp32>(sum / 255) << 24;
    for (int c = 0; c < 3; ++c) out |= static_cast<TBpp32>(channels[c] / sum) << (8 * c);
    return out;
}

}  // namespace vorn
