#pragma once
// Layered PSD files made byte by byte, for readers to meet what no writer
// of ours produces: groups, more layers than a document holds, rectangles
// larger than their data.
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

// One layer record of a hand-made file: a square of `side` pixels, flags,
// the section divider setting when `section` is not -1, the opacity, and
// the data of a Unicode name block ("luni") when `unicodeName` is not empty.
struct THandLayer {
    THandLayer(int32_t side = 1, uint8_t flags = 8, int section = -1) : side(side), flags(flags), section(section) {}
    int32_t side;
    uint8_t flags;
    int section;
    uint8_t opacity = 255;
    std::string unicodeName;
};

// A layered file by hand, bottom record first; layer i holds one raw byte
// of grey i (a rectangle larger than 1 x 1 is short of data), its name "L"
// and the last digit of i.
inline std::vector<uint8_t> HandMadePsd(const std::vector<THandLayer>& layers)
{
    std::vector<uint8_t> f = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 4, 0, 8, 0, 3};
    auto be32 = [&f](uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) f.push_back(static_cast<uint8_t>(v >> s));
    };
    auto be16 = [&f](uint16_t v) {
        f.push_back(static_cast<uint8_t>(v >> 8));
        f.push_back(static_cast<uint8_t>(v));
    };
    be32(0);  // colour mode data
    be32(0);  // resources
    const size_t sectionAt = f.size();
    be32(0);
    be32(0);
    be16(static_cast<uint16_t>(layers.size()));
    for (size_t i = 0; i < layers.size(); ++i) {
        const THandLayer& l = layers[i];
        be32(0), be32(0), be32(static_cast<uint32_t>(l.side)), be32(static_cast<uint32_t>(l.side));
        be16(1);
        be16(0), be32(3);
        for (char c : std::string("8BIMnorm")) f.push_back(static_cast<uint8_t>(c));
        f.insert(f.end(), {l.opacity, 0, l.flags, 0});
        const size_t luni = l.unicodeName.empty() ? 0 : 12 + l.unicodeName.size();
        be32(static_cast<uint32_t>((l.section < 0 ? 12 : 28) + luni)), be32(0), be32(0);
        f.insert(f.end(), {3, 'L', static_cast<uint8_t>('0' + i % 10), 0});
        if (l.section >= 0) {
            for (char c : std::string("8BIMlsct")) f.push_back(static_cast<uint8_t>(c));
            be32(4), be32(static_cast<uint32_t>(l.section));
        }
        if (luni) {
            for (char c : std::string("8BIMluni")) f.push_back(static_cast<uint8_t>(c));
            be32(static_cast<uint32_t>(l.unicodeName.size()));
            f.insert(f.end(), l.unicodeName.begin(), l.unicodeName.end());
        }
    }
    for (size_t i = 0; i < layers.size(); ++i) be16(0), f.push_back(static_cast<uint8_t>(i));
    if (f.size() % 2) f.push_back(0);
    be32(0);
    const uint32_t total = static_cast<uint32_t>(f.size() - sectionAt);
    for (int k = 0; k < 4; ++k) f[sectionAt + k] = static_cast<uint8_t>((total - 4) >> (24 - 8 * k));
    for (int k = 0; k < 4; ++k) f[sectionAt + 4 + k] = static_cast<uint8_t>((total - 12) >> (24 - 8 * k));
    be16(0);
    for (int i = 0; i < 3 * 16; ++i) f.push_back(200);
    return f;
}

// `count` layers of `rectSide` square.
inline std::vector<uint8_t> HandMadePsd(int count, int32_t rectSide)
{
    THandLayer layer;
    layer.side = rectSide;
    return HandMadePsd(std::vector<THandLayer>(static_cast<size_t>(count), layer));
}

}  // namespace vorn
