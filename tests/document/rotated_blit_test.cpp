#include "document/rotated_blit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "support/cpu_level.h"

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
    EXPECT_TRUE(src8.Resize(4, 4));
    EXPECT_TRUE(src32.Resize(4, 4));
    EXPECT_TRUE(src1.Resize(4, 4));
    EXPECT_TRUE(dst8.Resize(5, 5));
    EXPECT_TRUE(dst32.Resize(5, 5));
    EXPECT_TRUE(dst1.Resize(5, 5));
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
    EXPECT_TRUE(src.Resize(300, 300));
    EXPECT_TRUE(dst.Resize(600, 600));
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
    EXPECT_TRUE(far.Resize(600, 600));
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

    // Unturned, smoothing keeps every pixel, mirrored too: a mirrored view
    // is as sharp as a plain one.
    for (double flip : {1.0, -1.0}) {
        r.f1 = flip;
        CImage32 nearest(6, 4);
        nearest.Fill(0x12345678u);
        dst.Fill(0x12345678u);
        r.bilinear = false;
        EXPECT_TRUE(DrawRotated(nearest, src, r, NRECT(0, 0, 6, 4)));
        r.bilinear = true;
        EXPECT_TRUE(DrawRotated(dst, src, r, NRECT(0, 0, 6, 4)));
        for (int i = 0; i < 6 * 4; ++i) EXPECT_EQ(dst.pixels[i], nearest.pixels[i]) << "flip " << flip << " at " << i;
        EXPECT_EQ(dst.GetPixel(flip > 0 ? 2 : 4, 1), 0u);
    }

    // Turned a little, bilinear blocks never start on the source's last
    // column or row, so those stay as they were; the rest mixes the uniform
    // colour exactly.
    src.Fill(0x80FF8040u);
    dst.Fill(0x12345678u);
    r.f1 = 1;
    r.angle = 1e-9;
    EXPECT_TRUE(DrawRotated(dst, src, r, NRECT(0, 0, 6, 4)));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            const bool edge = x == 5 || y == 3;
            EXPECT_EQ(dst.GetPixel(x, y), edge ? 0x12345678u : 0xFFFF8040u) << x << "," << y;
        }
    }
}

// The rule the view's turned copy follows, pixel by pixel: each row's 16.16
// position at column 0 from its centre offset, stepped along the row (also
// up to the rectangle, so that a part gets the whole's positions); a
// sample is stored only where it lies on the source (nearest), or where its
// 2 x 2 block does (bilinear, opaque mix of the block). Unturned at whole
// steps, smoothing is left out: the copy is exact.
void TurnPixelByPixel(CImage32& dst, const CImage32& src, TRotation r, const NRECT& rect)
{
    if (r.angle == 0 && std::abs(r.f1) == 1) r.bilinear = false;
    const double c = std::cos(r.angle), s = std::sin(r.angle);
    auto fixed = [](double v) { return static_cast<int64_t>(v * 65536); };
    const int64_t stepX = fixed(r.f1 * c), stepY = fixed(r.f1 * s);
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const double u = -static_cast<double>(dst.width / 2) * r.f1;
        const double v = static_cast<double>(y - dst.height / 2) * r.f2;
        int64_t sx = fixed(u * c - v * s + r.cx + 0.5) + rect.x * stepX;
        int64_t sy = fixed(u * s + v * c + r.cy + 0.5) + rect.x * stepY;
        for (int x = rect.x; x < rect.x + rect.width; ++x, sx += stepX, sy += stepY) {
            if (sx < 0 || sy < 0) continue;
            const int px = static_cast<int>(sx >> 16), py = static_cast<int>(sy >> 16);
            if (!r.bilinear) {
                if (px < src.width && py < src.height) dst.SetPixel(x, y, src.GetPixel(px, py));
                continue;
            }
            if (px >= src.width - 1 || py >= src.height - 1) continue;
            const uint32_t fx = (sx >> 8) & 255, fy = (sy >> 8) & 255;
            const uint32_t w00 = (255 - fx) * (255 - fy) >> 8, w10 = (255 - fy) * fx >> 8, w01 = fy * (255 - fx) >> 8;
            const uint32_t weights[4] = {w00, w10, w01, 255 - w00 - w10 - w01};
            const uint32_t k[4] = {src.GetPixel(px, py), src.GetPixel(px + 1, py), src.GetPixel(px, py + 1),
                                   src.GetPixel(px + 1, py + 1)};
            uint32_t sum[3] = {0, 0, 0};
            for (int i = 0; i < 4; ++i)
                for (int ch = 0; ch < 3; ++ch) sum[ch] += weights[i] * ((k[i] >> (16 - 8 * ch)) & 255);
            dst.SetPixel(x, y, 0xFF000000u | (sum[0] / 255) << 16 | (sum[1] / 255) << 8 | sum[2] / 255);
        }
    }
}

// The turned copy cuts each run to its samples on the source and copies
// four at a time where the processor allows; at every level it must store
// exactly what the pixel-by-pixel rule stores, at any angle, mirror, scale
// and centre, with the source partly off the destination, runs of every
// length and blocks on the source's last column and row.
TEST(RotatedBlit, PlainTurnMatchesThePixelRule)
{
    CImage32 src(97, 61);
    uint32_t h = 12345;
    for (int i = 0; i < src.width * src.height; ++i) {
        h = h * 1103515245u + 12345u;
        src.pixels[i] = h;
    }
    // White blocks mix to sums of 255 · 255, the largest a lane holds.
    src.FillRect(40, 20, 6, 5, 0xFFFFFFFFu);
    const struct {
        double angle, f1, f2, cx, cy;
    } cases[] = {{0.5236, 1, 1, 48, 30},     {2.0, -1, 1, 10, 70},      {3.5, 1, -1, 90, 5},
                 {5.9, -1, -1, -20, 40},     {0.7854, 1, 1, 48.4, 30.6}, {1e-7, 1, 1, 0, 0},
                 {kQuarter, 1, 1, 48, 30},   {4.0, 1, 1, 200, 200},     {0, -1, 1, 48, 30},
                 {0, 1, -1, 47.5, 29.5},     {0.3, 0.5, 0.5, 48, 30},   {1.1, 3, -3, 48, 30},
                 {0.5236, 0.37, 1.9, 96, 60}, {6.1, -0.25, 0.25, 43, 22}};
    for (int level : kCpuLevels) {
        ScopedCpuLevel at(level);
        for (const auto& k : cases) {
            for (bool bilinear : {false, true}) {
                TRotation r;
                r.angle = k.angle;
                r.f1 = k.f1;
                r.f2 = k.f2;
                r.cx = k.cx;
                r.cy = k.cy;
                r.bilinear = bilinear;
                for (const NRECT& rect : {NRECT(7, 3, 150, 90), NRECT(0, 0, 180, 110), NRECT(61, 40, 5, 2)}) {
                    CImage32 fast(180, 110), plain(180, 110);
                    fast.Fill(0x12345678u);
                    plain.Fill(0x12345678u);
                    ASSERT_TRUE(DrawRotated(fast, src, r, rect));
                    TurnPixelByPixel(plain, src, r, rect);
                    for (int i = 0; i < fast.width * fast.height; ++i)
                        ASSERT_EQ(fast.pixels[i], plain.pixels[i])
                            << "level " << level << " angle " << k.angle << " factors " << k.f1 << "," << k.f2
                            << (bilinear ? " bilinear " : " nearest ") << i % fast.width << "," << i / fast.width;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vorn
