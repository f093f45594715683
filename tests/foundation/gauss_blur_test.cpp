#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "foundation/gauss_blur.h"
#include "platform/parallel_jobs.h"
#include "support/cpu_level.h"

namespace vorn {
namespace {

// The blur's rule written out pixel by pixel: separable taps inside the
// clipped rectangle, all-zero lines left alone, the mask weighing each pass
// against its input.
std::vector<uint8_t> ReferenceBlur(const std::vector<uint8_t>& src, int w, int h, NRECT rect,
                                   const std::vector<uint8_t>* mask, double sigma)
{
    const int r = static_cast<int>(std::trunc(3 * sigma));
    std::vector<int> weight(r + 1);
    for (int i = 0; i <= r; ++i) weight[i] = static_cast<int>(std::exp(-i * i / (2 * sigma * sigma)) * 64);
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = std::min(w, rect.x + rect.width), y1 = std::min(h, rect.y + rect.height);
    auto mix = [&](int res, int in, int x, int y) {
        if (!mask) return res;
        const int m = (*mask)[y * w + x];
        return m == 255 ? res : (m * res + (255 - m) * in) / 255;
    };
    std::vector<uint8_t> t = mask ? src : std::vector<uint8_t>(src.size(), 0);
    for (int y = y0; y < y1; ++y) {
        bool any = false;
        for (int x = x0; x < x1; ++x) any |= src[y * w + x] != 0;
        if (!any) continue;
        for (int x = x0; x < x1; ++x) {
            long s = 0, ws = 0;
            for (int k = -r; k <= r; ++k)
                if (x + k >= x0 && x + k < x1) s += src[y * w + x + k] * weight[std::abs(k)], ws += weight[std::abs(k)];
            t[y * w + x] = static_cast<uint8_t>(mix(s ? static_cast<int>(s / ws) : 0, src[y * w + x], x, y));
        }
    }
    std::vector<uint8_t> d = mask ? t : src;
    for (int x = x0; x < x1; ++x) {
        bool any = false;
        for (int y = y0; y < y1; ++y) any |= t[y * w + x] != 0;
        if (!any) continue;
        for (int y = y0; y < y1; ++y) {
            long s = 0, ws = 0;
            for (int k = -r; k <= r; ++k)
                if (y + k >= y0 && y + k < y1) s += t[(y + k) * w + x] * weight[std::abs(k)], ws += weight[std::abs(k)];
            d[y * w + x] = static_cast<uint8_t>(mix(s ? static_cast<int>(s / ws) : 0, t[y * w + x], x, y));
        }
    }
    return d;
}

void Load(CImageTile8& image, const std::vector<uint8_t>& v, int w, int h)
{
    EXPECT_TRUE(image.Resize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.SetPixel(x, y, v[y * w + x]);
}

template <class TTiled>
std::vector<typename TTiled::TStored> Values(const TTiled& image)
{
    std::vector<typename TTiled::TStored> v;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) v.push_back(image.GetPixel(x, y));
    return v;
}

TEST(GaussBlur8, MatchesThePixelRuleWithAndWithoutMask)
{
    const int w = 300, h = 170;
    std::srand(7);
    std::vector<uint8_t> src(w * h, 0), mask(w * h);
    // A hard block, a soft ramp and noise, leaving empty rows and columns.
    for (int y = 20; y < 150; ++y)
        for (int x = 10; x < 280; ++x) {
            if (x < 140 && y < 90) src[y * w + x] = 255;
            else if (x > 200) src[y * w + x] = static_cast<uint8_t>(x - 20);
            else if (std::rand() % 5 == 0) src[y * w + x] = static_cast<uint8_t>(std::rand());
        }
    for (int i = 0; i < w * h; ++i) mask[i] = static_cast<uint8_t>(i % 3 == 0 ? 255 : i % 3 == 1 ? 128 : 0);
    CImageTile8 maskImage;
    Load(maskImage, mask, w, h);
    struct TCase {
        double sigma;
        NRECT rect;
        bool masked;
        bool inPlace;
    } cases[] = {
        {0.2, NRECT(0, 0, w, h), false, false},   {1.0, NRECT(0, 0, w, h), false, true},
        {5.0, NRECT(-5, 30, 400, 100), false, false}, {3.3, NRECT(50, 10, 200, 140), true, true},
        {50.0, NRECT(0, 0, w, h), false, true},    {2.0, NRECT(0, 0, w, h), true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sigma);
        CImageTile8 source, destination;
        Load(source, src, w, h);
        TFilterArea area;
        area.rect = c.rect;
        area.mask = c.masked ? &maskImage : nullptr;
        std::vector<uint8_t> got;
        if (c.inPlace) {
            ASSERT_TRUE(GaussBlurTiled8(area, source, source, c.sigma));
            got = Values(source);
        } else {
            Load(destination, src, w, h);
            ASSERT_TRUE(GaussBlur8(area, source, destination, c.sigma));
            got = Values(destination);
        }
        EXPECT_EQ(got, ReferenceBlur(src, w, h, c.rect, c.masked ? &mask : nullptr, c.sigma));
    }
}

TEST(GaussBlur8, ReportsHalvesEveryThirtySecondLineAndStopsAtACancel)
{
    CImageTile8 image;
    EXPECT_TRUE(image.Resize(64, 64));
    TSpanOp fill;
    fill.value = 255;
    image.SpanFillRect(fill, 0, 0, 64, 64);
    std::vector<double> seen;
    TFilterArea area;
    area.rect = NRECT(0, 0, 64, 64);
    area.progress = [&](TProgressInfo info) {
        seen.push_back(info.percent);
        return true;
    };
    EXPECT_TRUE(GaussBlur8(area, image, image, 2.0));
    EXPECT_EQ(seen, (std::vector<double>{0, 25, 50, 75}));
    EXPECT_EQ(image.GetPixel(0, 0), 255);  // a flat field stays flat up to its edge

    seen.clear();
    area.progress = [&](TProgressInfo info) {
        seen.push_back(info.percent);
        return info.percent < 50;
    };
    EXPECT_FALSE(GaussBlur8(area, image, image, 2.0));
    EXPECT_EQ(seen, (std::vector<double>{0, 25, 50}));
}

// The 32-bit form on a grey picture: its alpha is the 8-bit blur of the
// alpha, and the grey stays put however little alpha lends it.
TEST(GaussBlur32, AlphaAgreesWithTheEightBitBlur)
{
    const int w = 200, h = 150;
    std::srand(11);
    CImageTile8 alpha;
    CImageTile32 grey;
    EXPECT_TRUE(alpha.Resize(w, h));
    EXPECT_TRUE(grey.Resize(w, h));
    for (int y = 10; y < 140; ++y)
        for (int x = 5; x < 190; ++x) {
            const uint8_t a = (x < 60 && y < 70) ? 255 : std::rand() % 4 == 0 ? static_cast<uint8_t>(std::rand()) : 0;
            alpha.SetPixel(x, y, a);
            if (a) grey.SetPixel(x, y, MakeArgb(a, 90, 90, 90));
        }
    CImageTile8 mask;
    EXPECT_TRUE(mask.Resize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) mask.SetPixel(x, y, static_cast<uint8_t>((x * 7 + y) % 256));
    for (const bool masked : {false, true}) {
        CImageTile8 alphaOut;
        CImageTile32 greyOut;
        EXPECT_TRUE(alphaOut.CopyFrom(alpha));
        EXPECT_TRUE(greyOut.CopyFrom(grey));
        TFilterArea area;
        area.rect = NRECT(3, 0, 180, 150);
        area.mask = masked ? &mask : nullptr;
        ASSERT_TRUE(GaussBlur8(area, alpha, alphaOut, 4.0));
        ASSERT_TRUE(GaussBlur32(area, grey, greyOut, 4.0));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const TBpp32 p = greyOut.GetPixel(x, y);
                ASSERT_EQ(AlphaOf(p), alphaOut.GetPixel(x, y)) << x << "," << y;
                if (AlphaOf(p) && !masked) ASSERT_EQ(p & 0xFFFFFF, 0x5A5A5Au) << x << "," << y;
            }
    }
}

TEST(GaussBlur32, WeightsOfSmallSigmas)
{
    // One opaque pixel on a 1-row image: the row pass gives the weights
    // over their sum, trunc(64 exp(-i^2 / (2 sigma^2))): 64, 15 for sigma
    // 0.6 and 64, 38, 8 (and 0) for sigma 1; the centre alone for a sigma
    // whose square underflows to 0.
    struct TCase {
        double sigma;
        std::vector<int> alphas;  // at the centre, 1 and 2 away
    } cases[] = {
        {0.6, {255 * 64 / 94, 255 * 15 / 94, 0}},
        {1.0, {255 * 64 / 156, 255 * 38 / 156, 255 * 8 / 156}},
        {0.2, {255, 0, 0}},
        {1e-300, {255, 0, 0}},
    };
    for (const TCase& c : cases) {
        CImageTile32 image;
        EXPECT_TRUE(image.Resize(9, 1));
        image.SetPixel(4, 0, 0xFF204060);
        TFilterArea area;
        area.rect = NRECT(0, 0, 9, 1);
        ASSERT_TRUE(GaussBlur32(area, image, image, c.sigma));
        for (int d = 0; d < 3; ++d) {
            EXPECT_EQ(AlphaOf(image.GetPixel(4 + d, 0)), c.alphas[d]) << c.sigma << " " << d;
            EXPECT_EQ(image.GetPixel(4 - d, 0), image.GetPixel(4 + d, 0));
            if (c.alphas[d]) EXPECT_EQ(image.GetPixel(4 + d, 0) & 0xFFFFFF, 0x204060u);
        }
    }
}

TEST(GaussBlur32, RefusedSigmasLeaveTheImageAndHugeOnesStayBounded)
{
    for (const double sigma : {0.0, -3.0, std::nan("")}) {
        CImageTile32 image;
        EXPECT_TRUE(image.Resize(4, 4));
        image.SetPixel(1, 1, 0x00FFFFFF);
        TFilterArea area;
        area.rect = NRECT(0, 0, 4, 4);
        EXPECT_TRUE(GaussBlur32(area, image, image, sigma));
        EXPECT_EQ(image.GetPixel(1, 1), 0x00FFFFFFu);
    }
    // Far above the limit of 32-bit sums: the weights over the image are 64
    // at the centre and 63 beside it, as flat as they get.
    CImageTile32 image;
    EXPECT_TRUE(image.Resize(4, 1));
    image.SetPixel(0, 0, 0xFFFFFFFF);
    image.SetPixel(1, 0, 0xFFFFFFFF);
    TFilterArea area;
    area.rect = NRECT(0, 0, 4, 1);
    EXPECT_TRUE(GaussBlur32(area, image, image, 1e6));
    EXPECT_EQ(image.GetPixel(3, 0), MakeArgb(255 * 126 / 253, 255, 255, 255));
}


// The 32-bit rule written out pixel by pixel: per pass, the alpha is the
// weighted mean of the alphas over the taps inside the clipped rectangle and
// each colour the alpha-weighted mean; all-zero lines are left alone and the
// mask weighs each pass against its input, channel by channel.
std::vector<TBpp32> ReferenceBlur32(const std::vector<TBpp32>& src, int w, int h, NRECT rect,
                                    const std::vector<uint8_t>* mask, double sigma)
{
    const int r = static_cast<int>(std::trunc(3 * sigma));
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = std::min(w, rect.x + rect.width), y1 = std::min(h, rect.y + rect.height);
    std::vector<int64_t> weights(std::max(w, h));
    for (int k = 0; k < std::max(w, h) && k <= r; ++k)
        weights[k] = static_cast<int64_t>(std::exp(-k * k / (2 * sigma * sigma)) * 64);
    const auto weight = [&](int k) { return weights[k]; };
    // One pass over lines; at(line, i) is the index of position i of a line.
    const auto pass = [&](const std::vector<TBpp32>& in, std::vector<TBpp32>& out, int lines0, int lines1, int lo,
                          int hi, auto at) {
        for (int line = lines0; line < lines1; ++line) {
            bool any = false;
            for (int i = lo; i < hi; ++i) any |= in[at(line, i)] != 0;
            if (!any) continue;
            for (int i = lo; i < hi; ++i) {
                int64_t used = 0, s[4] = {};  // alpha, red, green, blue
                for (int j = std::max(lo, i - r); j < std::min(hi, i + r + 1); ++j) {
                    const TBpp32 p = in[at(line, j)];
                    const int64_t wa = weight(std::abs(j - i)) * AlphaOf(p);
                    used += weight(std::abs(j - i));
                    s[0] += wa, s[1] += wa * RedOf(p), s[2] += wa * GreenOf(p), s[3] += wa * BlueOf(p);
                }
                const TBpp32 mean = s[0] ? MakeArgb(static_cast<uint32_t>(s[0] / used), static_cast<uint32_t>(s[1] / s[0]),
                                                    static_cast<uint32_t>(s[2] / s[0]), static_cast<uint32_t>(s[3] / s[0]))
                                         : 0;
                const TBpp32 input = in[at(line, i)];
                const int m = mask ? (*mask)[at(line, i)] : 255;
                TBpp32 mixed = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const uint32_t a = (mean >> shift) & 255, b = (input >> shift) & 255;
                    mixed |= (m == 255 ? a : (m * a + (255 - m) * b) / 255) << shift;
                }
                out[at(line, i)] = mixed;
            }
        }
    };
    std::vector<TBpp32> t = mask ? src : std::vector<TBpp32>(src.size(), 0);
    pass(src, t, y0, y1, x0, x1, [&](int y, int x) { return y * w + x; });
    std::vector<TBpp32> d = mask ? t : src;
    pass(t, d, x0, x1, y0, y1, [&](int x, int y) { return y * w + x; });
    return d;
}

// The threaded lane sums and the scalar 64-bit sums against the rule, at
// every processor level and on one thread or all: small and middling sigmas,
// one whose taps reach past the image (the 64-bit sums) and one past the
// lines but within the lane sums, over rectangles across tile bands and
// touching the image's edges.
TEST(GaussBlur32, MatchesThePixelRuleAtEveryLevelAndThreadCount)
{
    const int w = 290, h = 260;  // three tile bands each way, the last partial
    std::srand(5);
    std::vector<TBpp32> src(w * h, 0);
    std::vector<uint8_t> mask(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            TBpp32& p = src[y * w + x];
            if (y < 30 || x > 270 || y % 40 == 7) continue;  // empty rows and columns
            if (x < 120 && y < 140) p = 0xFF3080C0;           // a flat opaque block
            else if (x < 200) p = std::rand() % 3 ? static_cast<TBpp32>(std::rand()) << 16 ^ std::rand() : 0;
            else p = MakeArgb(static_cast<uint32_t>(x + y) & 255, 200, static_cast<uint32_t>(y), 10);
            if (x % 17 == 0) p &= 0x00FFFFFF;  // colour under no alpha lends nothing
        }
    for (int i = 0; i < w * h; ++i) mask[i] = static_cast<uint8_t>(i % 7 == 0 ? 0 : i % 5 == 0 ? 90 : 255);
    CImageTile8 maskImage;
    EXPECT_TRUE(maskImage.Resize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) maskImage.SetPixel(x, y, mask[y * w + x]);
    struct TCase {
        double sigma;
        NRECT rect;
        bool masked;
    } cases[] = {
        {1.3, NRECT(0, 0, w, h), false},          {20.0, NRECT(0, 0, w, h), false},
        {20.0, NRECT(37, 21, 200, 190), true},    {3.0, NRECT(-10, 100, 400, 300), false},
        {60.0, NRECT(128, 0, 500, 129), true},    {1000.0, NRECT(20, 100, 260, 40), true},
    };
    struct TLimitGuard {
        ~TLimitGuard() { SetParallelThreadLimit(0); }
    } guard;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.sigma);
        const std::vector<TBpp32> want = ReferenceBlur32(src, w, h, c.rect, c.masked ? &mask : nullptr, c.sigma);
        for (const int level : kCpuLevels)
            for (const int threads : {1, 0}) {
                ScopedCpuLevel scoped(level);
                SetParallelThreadLimit(threads);
                CImageTile32 source, destination;
                EXPECT_TRUE(source.Resize(w, h));
                EXPECT_TRUE(destination.Resize(w, h));
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        source.SetPixel(x, y, src[y * w + x]);
                        destination.SetPixel(x, y, src[y * w + x]);
                    }
                TFilterArea area;
                area.rect = c.rect;
                area.mask = c.masked ? &maskImage : nullptr;
                ASSERT_TRUE(GaussBlur32(area, source, destination, c.sigma));
                EXPECT_TRUE(Values(destination) == want) << "level " << level << " threads " << threads;
            }
    }
}


// On workers the reports still come from the calling thread, in line order,
// the same at any thread count, and a cancel stops the blur.
TEST(GaussBlur32, ReportsFromTheCallingThreadInOrderAtAnyThreadCount)
{
    struct TLimitGuard {
        ~TLimitGuard() { SetParallelThreadLimit(0); }
    } guard;
    const int side = 300;  // three tile bands each way
    std::vector<std::vector<double>> seen;
    for (const int threads : {1, 0}) {
        SetParallelThreadLimit(threads);
        CImageTile32 image;
        EXPECT_TRUE(image.Resize(side, side));
        for (int y = 0; y < side; y += 2) image.SetPixel(y, y, 0xFF102030);  // every other row and column empty
        TFilterArea area;
        area.rect = NRECT(0, 0, side, side);
        seen.emplace_back();
        const std::thread::id caller = std::this_thread::get_id();
        area.progress = [&](TProgressInfo info) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            seen.back().push_back(info.percent);
            return info.percent < 60;
        };
        EXPECT_FALSE(GaussBlur32(area, image, image, 1.0));
    }
    // The 150 rows that hold a pixel count on from 0, a report every 32nd:
    // rows 0, 64, .. 256; the row pass spreads every pixel to its column, so
    // the count goes on at column 0 with 150: columns 10, 42 and 74, whose
    // report cancels.
    const std::vector<double> want = {0, 64 / 6.0, 128 / 6.0, 192 / 6.0, 256 / 6.0, 50 + 10 / 6.0, 50 + 42 / 6.0, 50 + 74 / 6.0};
    ASSERT_EQ(seen[0].size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_DOUBLE_EQ(seen[0][i], want[i]) << i;
    EXPECT_EQ(seen[1], seen[0]);
}

}  // namespace
}  // namespace vorn
