#include "document/rotated_blit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

const double kQuarter = std::acos(0.0);

// A quarter turn of a 4 x 4 source into a 5 x 5 destination about (2, 2):
// destination (x, y) shows source (4 - y, x), so row 0 and column 4 stay
// empty (anticlockwise as seen on screen).
TEST(RotatedBlit, QuarterTurnOfEveryTiledDepth)
{
    CImageTile8 src8, dst8;
    CImageTile32 src32, dst32;
    CImageTile1 src1, dst1;
    src8.Resize(4, 4);
    src32.Resize(4, 4);
    src1.Resize(4, 4);
    dst8.Resize(5, 5);
    dst32.Resize(5, 5);
    dst1.Resize(5, 5);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            src8.SetPixel(x, y, static_cast<uint8_t>(1 + x + 4 * y));
            src32.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(1 + x + 4 * y));
            src1.SetPixel(x, y, (x + y) & 1);
        }
    }
    TRotation r;
    r.angle = kQuarter;
    r.cx = r.cy = 2;
    EXPECT_TRUE(DrawRotated8(dst8, src8, r, NRECT(0, 0, 5, 5), {}));
    EXPECT_TRUE(DrawRotated32(dst32, src32, r, NRECT(0, 0, 5, 5), {}));
    EXPECT_TRUE(DrawRotated1(dst1, src1, r, NRECT(0, 0, 5, 5), {}));
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const int sx = 4 - y, sy = x;
            const bool inside = sx < 4 && sy < 4;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(dst8.GetPixel(x, y), inside ? src8.GetPixel(sx, sy) : 0);
            EXPECT_EQ(dst32.GetPixel(x, y), inside ? src32.GetPixel(sx, sy) : 0u);
            EXPECT_EQ(dst1.GetPixel(x, y), inside ? src1.GetPixel(sx, sy) : 0);
        }
    }
    EXPECT_EQ(dst8.GetPixel(0, 4), 1);  // the source's top-left pixel
    EXPECT_EQ(dst8.GetPixel(0, 1), 4);  // its top-right pixel
}

TEST(RotatedBlit, ClipsAndLeavesEmptyAreasWithoutTiles)
{
    CImageTile8 src, dst;
    src.Resize(300, 300);
    dst.Resize(600, 600);
    src.SetPixel(150, 150, 200);
    TRotation r;
    r.angle = 0.3;
    r.cx = r.cy = 150;
    EXPECT_FALSE(DrawRotated8(dst, src, r, NRECT(600, 0, 10, 10), {}));
    EXPECT_EQ(dst.CountTiles(), 0);
    // A negative extent is turned round; only the tile under the one pixel
    // gets created.
    EXPECT_TRUE(DrawRotated8(dst, src, r, NRECT(600, 600, -600, -600), {}));
    EXPECT_EQ(dst.CountTiles(), 1);
    EXPECT_EQ(dst.GetPixel(300, 300), 200);

    // Factors far beyond any image keep every position outside, without
    // overflowing the fixed-point steps.
    r.f1 = r.f2 = 1e15;
    CImageTile8 far;
    far.Resize(600, 600);
    EXPECT_TRUE(DrawRotated8(far, src, r, NRECT(0, 0, 600, 600), {}));
    EXPECT_EQ(far.CountTiles(), 0);
}

TEST(RotatedBlit, PlainNearestAndBilinear)
{
    CImage32 src(6, 4), dst(6, 4);
    src.Fill(0xFFFF0000u);
    src.SetPixel(2, 1, 0);
    TRotation r;
    r.cx = 3;
    r.cy = 2;
    dst.Fill(0x12345678u);
    EXPECT_TRUE(DrawRotated(dst, src, r, NRECT(0, 0, 6, 4)));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(dst.GetPixel(x, y), src.GetPixel(x, y));  // zeros stored too
    }

    // Bilinear blocks never start on the source's last column or row, so
    // those stay as they were; the rest mixes the uniform colour exactly.
    src.Fill(0x80FF8040u);
    dst.Fill(0x12345678u);
    r.bilinear = true;
    EXPECT_TRUE(DrawRotated(dst, src, r, NRECT(0, 0, 6, 4)));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool edge = x == 5 || y == 3;
            EXPECT_EQ(dst.GetPixel(x, y), edge ? 0x12345678u : 0xFFFF8040u) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace vorn
