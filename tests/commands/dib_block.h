#pragma once
#include <cstdint>
#include <vector>

#include "foundation/byte_order.h"
#include "platform/clipboard.h"

namespace vorn {

// A packed bitmap as another program writes it: a 40-byte header, the
// palette (or bit-field masks) and the rows as given.
inline TClipBytes Dib(int32_t width, int32_t height, int bits, std::vector<uint32_t> palette, TClipBytes rows,
                      uint32_t compression = 0)
{
    TClipBytes b(40 + 4 * palette.size(), 0);
    StoreLe32(&b[0], 40);
    StoreLe32(&b[4], static_cast<uint32_t>(width));
    StoreLe32(&b[8], static_cast<uint32_t>(height));
    StoreLe16(&b[12], 1);
    StoreLe16(&b[14], static_cast<uint16_t>(bits));
    StoreLe32(&b[16], compression);
    StoreLe32(&b[32], static_cast<uint32_t>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) StoreLe32(&b[40 + 4 * i], palette[i]);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

}  // namespace vorn
