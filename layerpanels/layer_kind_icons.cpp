/*
 * Each icon is painted from back to front: the whole square takes the frame colour, then the
 * slot's drawing covers the inner 10 x 10 pixels and leaves the border standing.
 */
#include "layerpanels/layer_kind_icons.h"

#include "foundation/image32.h"

namespace vorn {

namespace {

constexpr int kSide = 12, kInner = kSide - 2;
constexpr TBpp32 kFrame = 0xFF202020, kWhite = 0xFFFFFFFF;
// Red, magenta, blue, cyan, green, yellow, orange, left to right.
constexpr TBpp32 kHues[] = {0xFFFF0000, 0xFFFF00FF, 0xFF0000FF, 0xFF00FFFF, 0xFF00FF00, 0xFFFFFF00, 0xFFFF8000};

void FillColumns(CImage32& icon, TBpp32 (*colourOf)(int column))
{
    for (int x = 0; x < kInner; ++x) icon.FillRect(1 + x, 1, 1, kInner, colourOf(x));
}

}  // namespace

void DrawLayerKindIcon(CImage32& icon, int slot)
{
    // An icon: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(icon.Create(kSide, kSide));
    icon.Fill(kFrame);
    switch (slot) {
    case 0:
        // Ten columns share seven hues, so x 0 to 9 picks entries 0, 0, 1, 2, 2, 3, 4, 4, 5, 6.
        FillColumns(icon, [](int x) { return kHues[x * 7 / kInner]; });
        break;
    case 1:
        FillColumns(icon, [](int x) {
            // Dividing by kInner - 1 lets the last column reach 0xF0 exactly: 64, 83 and so on up
            // to 240.
            const TBpp32 v = static_cast<TBpp32>(0x40 + x * (0xF0 - 0x40) / (kInner - 1));
            return 0xFF000000u | v << 16 | v << 8 | v;
        });
        break;
    case 2:
        icon.FillRect(1, 1, kInner / 2, kInner, kFrame);
        icon.FillRect(1 + kInner / 2, 1, kInner / 2, kInner, kWhite);
        break;
    default:
        icon.FillRect(1, 1, kInner, kInner, kWhite);
        icon.FillRect(2, 2, 6, 5, 0xFF9030C0);
        for (int y = 0; y < kInner; ++y)
            for (int x = 0; x < kInner; ++x) {
                const int dx = x - 6, dy = y - 6;
                // Offset (3, 1) gives 10 and is inside, (3, 2) gives 13 and is not; the disc ends
                // at inner column 9, just short of the frame.
                if (dx * dx + dy * dy <= 10) icon.SetPixel(1 + x, 1 + y, 0xFFFFD800);
            }
        break;
    }
}

}  // namespace vorn
