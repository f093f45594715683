#include "document/halftone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "brush/dab_mask_info.h"
#include "foundation/numeric.h"
#include "support/tile_pixels.h"

namespace vorn {
namespace {

int CountInk(const CImage1& image)
{
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) n += image.GetPixel(x, y);
    return n;
}

// One screen at the default settings, shared by the tests that only read it.
const CHalftoneData& Screen600At60()
{
    static CHalftoneData* screen = [] {
        auto* s = new CHalftoneData;
        s->Build(1, 60, 600);
        return s;
    }();
    return *screen;
}

TEST(Halftone, CellOf600DpiAt60Lines)
{
    const CHalftoneData& h = Screen600At60();
    ASSERT_TRUE(h.HasPatterns());
    EXPECT_EQ(h.levelPatterns[0].width, 7);
    EXPECT_EQ(h.tilePatterns[0].width, 14);
    EXPECT_EQ(h.tilePatterns[255].height, 14);
    EXPECT_EQ(CountInk(h.tilePatterns[0]), 0);
    EXPECT_EQ(CountInk(h.tilePatterns[255]), 14 * 14);
    EXPECT_TRUE(SamePixels(h.tilePatterns[127], h.tilePatterns[128]));
    EXPECT_EQ(CountInk(h.tilePatterns[127]), 2 * 49);
    // For a 7-pixel cell the smallest dot covers 1/49, farther from 1/127 than
    // nothing is, so level 1 stays empty.
    EXPECT_EQ(CountInk(h.levelPatterns[1]), 0);
    EXPECT_EQ(CountInk(h.levelPatterns[127]), 49);
}

TEST(Halftone, CoverageGrowsWithTheInkValue)
{
    const CHalftoneData& h = Screen600At60();
    int previous = 0;
    for (int v = 0; v < 256; ++v) {
        int ink = CountInk(h.tilePatterns[v]);
        EXPECT_GE(ink, previous) << v;
        EXPECT_NEAR(ink / 196.0, v / 255.0, 0.09) << v;
        previous = ink;
    }
    // Above the middle the off-diagonal cells are the inverted level dots.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(h.tilePatterns[200].GetPixel(7 + x, y), 1 - h.levelPatterns[55].GetPixel(x, y));
}

TEST(Halftone, CellSizeIsBoundedBeforeAllocating)
{
    struct Case { double lines; int dpi; int cell; } cases[] = {
        {60, 600, 7}, {200, 600, 4}, {5, 600, 85}, {5, 10000, CHalftoneData::kMaxCell},
        {60, 0, 0}, {60, -600, 0}, {60, 10001, 0}, {60, 2000000000, 0},
        {0, 600, 0}, {-60, 600, 0}, {1e-300, 600, CHalftoneData::kMaxCell}, {1e300, 600, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(CHalftoneData::CellSize(c.lines, c.dpi), c.cell) << c.lines << " " << c.dpi;

    CHalftoneData h;
    EXPECT_TRUE(h.Build(1, 200, 600));
    EXPECT_EQ(h.tilePatterns[0].width, 8);
    EXPECT_FALSE(h.Build(1, 60, 0));
    EXPECT_FALSE(h.HasPatterns());
    h.Free();
    h.Free();
}

TEST(Halftone, DrawDot1)
{
    TDabMaskInfo dot;
    dot.value = 1;
    CImage1 image;
    EXPECT_TRUE(image.Create(20, 20));
    for (double r : {0.0, -1.0, 250.5}) {
        image.Fill(0);
        DrawDot1(image, 10, 10, r, dot);
        EXPECT_EQ(CountInk(image), 0) << r;
    }
    DrawDot1(image, -100, -100, 5, dot);  // box wholly outside
    EXPECT_EQ(CountInk(image), 0);

    // A large disc: every pixel inside the circle is set, none far outside.
    DrawDot1(image, 10, 10, 6, dot);
    EXPECT_EQ(image.GetPixel(10, 10), 1);
    EXPECT_EQ(image.GetPixel(6, 10), 1);
    EXPECT_EQ(image.GetPixel(3, 10), 0);
    EXPECT_EQ(image.GetPixel(14, 14), 0);
    EXPECT_NEAR(CountInk(image), kPi * 36, 8);

    // The value's low bit is what covered pixels receive.
    dot.value = 0;
    DrawDot1(image, 10, 10, 6, dot);
    EXPECT_EQ(CountInk(image), 0);
}

// The disc rule of DrawDot1 written out pixel by pixel and sub-sample by
// sub-sample, without the shortcuts the screens take (coverage counted
// without drawing, a rim pixel's sub-samples counted a row at a time): the
// dots and screens below are compared with it bit for bit.
void ReferenceDot(std::vector<uint8_t>& bits, int w, int h, double cx, double cy, double r, int q)
{
    if (r > 250 || r <= 0) return;
    int bx = static_cast<int>(cx - r), by = static_cast<int>(cy - r);
    int side = static_cast<int>(2 * r + 2);
    int x0 = std::max(bx, 0), y0 = std::max(by, 0);
    int x1 = std::min(bx + side, w), y1 = std::min(by + side, h);
    if (x1 <= x0 || y1 <= y0) return;
    const int64_t R = static_cast<int>(32 * r), X = static_cast<int>(32 * cx), Y = static_cast<int>(32 * cy);
    int64_t inner = 0;
    if (r > 2) {
        int64_t t = static_cast<int>(32 * (r - 2));
        inner = t * t;
    }
    const int64_t Rq = static_cast<int>(q * r), Xq = static_cast<int>(q * cx), Yq = static_cast<int>(q * cy);
    auto sub = [&](int x, int y) {
        int64_t count = 0;
        for (int m = 0; m < q; ++m)
            for (int n = 0; n < q; ++n) {
                int64_t px = int64_t{q} * x + m - Xq, py = int64_t{q} * y + n - Yq;
                count += px * px + py * py < Rq * Rq;
            }
        return count * 255 / (int64_t{q} * q) > 127;
    };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int64_t B = 32 * x - X, C = 32 * y - Y;
            bool set;
            if (r <= 3) {
                set = sub(x, y);
            } else if (B * B + C * C < inner) {
                set = true;
            } else {
                int corners = (B * B + C * C < R * R) + ((B + 32) * (B + 32) + C * C < R * R) +
                              (B * B + (C + 32) * (C + 32) < R * R) + ((B + 32) * (B + 32) + (C + 32) * (C + 32) < R * R);
                set = corners == 4 || (corners > 0 && sub(x, y));
            }
            if (set) bits[y * w + x] = 1;
        }
}

// Discs of many radii, centred off the pixel grid, some reaching past the
// image, at the sub-sample counts the program uses.
TEST(Halftone, DotsFollowTheDiscRule)
{
    TDabMaskInfo dot;
    dot.value = 1;
    int mismatches = 0;
    for (int q : {1, 5, 20}) {
        dot.quality = q;
        for (int i = 0; i < 400; ++i) {
            double r = 0.05 + i * 0.137;
            double cx = 30 + std::fmod(i * 0.377, 3.0) - (i % 7 == 0 ? 40 : 0), cy = 31 + std::fmod(i * 0.193, 2.0);
            CImage1 image;
            ASSERT_TRUE(image.Create(64, 64));
            image.Fill(0);
            DrawDot1(image, cx, cy, r, dot);
            std::vector<uint8_t> ref(64 * 64, 0);
            ReferenceDot(ref, 64, 64, cx, cy, r, q);
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    if (image.GetPixel(x, y) != ref[y * 64 + x]) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Each level is the candidate disc nearest its coverage, the smallest among
// equals; each tile puts levels on its diagonal, then inverted levels off it.
TEST(Halftone, ScreensFollowTheLevelAndTileRules)
{
    for (int a : {4, 7, 13}) {
        CHalftoneData screen;
        ASSERT_TRUE(screen.Generate(a));
        const double cx = a * 0.5 + 0.25, cy = a * 0.5 + 0.16666666666666666;
        std::vector<std::vector<uint8_t>> cand(1024);
        std::vector<double> cov(1024);
        for (int i = 0; i < 1024; ++i) {
            long double rr = a * (std::sqrt(2.0L) * (i * (1.0L / 1023)) * 0.5L) * 1.1L;
            cand[i].assign(a * a, 0);
            ReferenceDot(cand[i], a, a, cx, cy, static_cast<double>(rr), 20);
            int n = 0;
            for (uint8_t b : cand[i]) n += b;
            cov[i] = static_cast<double>(n) / (a * a);
        }
        for (int p = 0; p < 128; ++p) {
            double target = p * 0.007874015748031496, best = 9999999.0;
            int chosen = 0;
            for (int i = 0; i < 1024; ++i) {
                if (std::fabs(cov[i] - target) < best) {
                    best = std::fabs(cov[i] - target);
                    chosen = i;
                }
            }
            for (int y = 0; y < a; ++y)
                for (int x = 0; x < a; ++x)
                    ASSERT_EQ(screen.levelPatterns[p].GetPixel(x, y), cand[chosen][y * a + x]) << a << " " << p;
        }
        for (int v = 0; v < 256; ++v)
            for (int y = 0; y < 2 * a; ++y)
                for (int x = 0; x < 2 * a; ++x) {
                    bool diagonal = (x < a) == (y < a);
                    int expect;
                    if (v <= 127)
                        expect = diagonal ? screen.levelPatterns[v].GetPixel(x % a, y % a) : 0;
                    else
                        expect = diagonal ? 1 : 1 - screen.levelPatterns[255 - v].GetPixel(x % a, y % a);
                    ASSERT_EQ(screen.tilePatterns[v].GetPixel(x, y), expect) << a << " " << v << " " << x << "," << y;
                }
    }
}

}  // namespace
}  // namespace vorn
