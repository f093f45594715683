#include <gtest/gtest.h>

#include <vector>

#include "command_fixture.h"
#include "commands/command_frame.h"
#include "commands/gradient_fill.h"
#include "document/notify.h"
#include "foundation/pixel_blend.h"
#include "whole_or_nothing.h"

namespace vorn {
namespace {

TGradientParam Line(int x0, int y0, int x1, int y1, uint8_t shape = kGradientLinear, uint8_t wrap = kGradientClamp,
                    uint8_t colours = kGradientForeToBack)
{
    TGradientParam p;
    p.x0 = x0, p.y0 = y0, p.x1 = x1, p.y1 = y1;
    p.shape = shape, p.wrap = wrap, p.colours = colours;
    return p;
}

// The position value the renderer used, read back from an 8-bit ramp of
// ink 0 to 255 painted over nothing.
int ValueAt(TGradientParam p, int x, int y, int w = 600, int h = 40)
{
    CImageTile8 image;
    EXPECT_TRUE(image.Resize(w, h));
    p.foreground = 0;
    p.background = 255;
    DrawGradient8(image, nullptr, NRECT(x, y, 1, 1), p, false, nullptr);
    return image.GetPixel(x, y);
}

TEST(Gradient, PositionGoldensOfEveryShapeAndWrap)
{
    const TGradientParam linear = Line(0, 0, 256, 0);
    EXPECT_EQ(ValueAt(linear, 0, 0), 0);
    EXPECT_EQ(ValueAt(linear, 128, 0), 128);
    EXPECT_EQ(ValueAt(linear, 255, 0), 255);
    EXPECT_EQ(ValueAt(linear, 400, 0), 255);
    // Repeat starts over every len pixels; mirror reflects at the start.
    const TGradientParam repeat = Line(100, 0, 356, 0, kGradientLinear, kGradientRepeat);
    EXPECT_EQ(ValueAt(repeat, 100 + 256 + 10, 0), ValueAt(repeat, 110, 0));
    const TGradientParam mirror = Line(100, 0, 356, 0, kGradientLinear, kGradientMirror);
    EXPECT_EQ(ValueAt(mirror, 90, 0), ValueAt(mirror, 110, 0));
    EXPECT_EQ(ValueAt(mirror, 100 + 256 + 10, 0), 255 - 10);
    // Circle, clamp: the square of the distance.
    const TGradientParam circle = Line(300, 20, 400, 20, kGradientCircle);
    EXPECT_EQ(ValueAt(circle, 350, 20), 63);
    EXPECT_EQ(ValueAt(circle, 300, 20), 0);
    EXPECT_EQ(ValueAt(circle, 450, 20), 255);
    const TGradientParam circle2 = Line(300, 20, 400, 20, kGradientCircle2);
    EXPECT_EQ(ValueAt(circle2, 300, 20), 255);
    EXPECT_EQ(ValueAt(circle2, 410, 20), 0);
    EXPECT_EQ(ValueAt(Line(300, 20, 400, 20, kGradientCircle, kGradientRepeat), 350, 20), 127);
    EXPECT_EQ(ValueAt(Line(300, 20, 400, 20, kGradientCircle, kGradientMirror), 450, 20), 255 - 126);
}

TEST(Gradient, FarEndPointsAndWideLayersDoNotOverflow)
{
    // A line from far left: the 32-bit product A x + C would pass 2^31 here.
    TGradientParam far = Line(-2000000000, 0, 2000000000, 0);
    EXPECT_EQ(ValueAt(far, 100, 0), 128);
    // A circle whose squared radius passes 2^63 / 255.
    TGradientParam huge = Line(0, 0, 2000000000, 2000000000, kGradientCircle);
    EXPECT_EQ(ValueAt(huge, 5, 5), 0);
    // On a wide layer the result at the far end matches a narrow one's.
    EXPECT_EQ(ValueAt(Line(32000, 0, 32256, 0), 32128, 0, 32760, 1), 128);
}

TEST(Gradient, ThirtyTwoBitColoursSelectionAndProtectAlpha)
{
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(300, 50));
    TGradientParam p = Line(0, 0, 256, 0);
    p.foreground = 0xFFFF0000;
    p.background = 0xFF0000FF;
    EXPECT_TRUE(DrawGradient32(image, nullptr, NRECT(0, 0, 300, 50), p, false, nullptr));
    TBpp32 mid = p.foreground;
    BlendMix32(mid, p.background, 128);
    EXPECT_EQ(image.GetPixel(128, 10), mid);
    TBpp32 start = p.foreground;  // the mix at v = 0 keeps a trace of the background
    BlendMix32(start, p.background, 0);
    EXPECT_EQ(image.GetPixel(0, 10), start);
    EXPECT_EQ(image.GetPixel(290, 10), 0xFF0000FFu);
    // Foreground only: full at the start, nothing at and beyond the end.
    CImageTile32 fade;
    ASSERT_TRUE(fade.Resize(300, 50));
    p.colours = kGradientForeOnly;
    DrawGradient32(fade, nullptr, NRECT(0, 0, 300, 50), p, false, nullptr);
    EXPECT_EQ(fade.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(fade.GetPixel(270, 0), 0u);
    // A selection weighs the paint; protect alpha leaves missing tiles and alphas alone.
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(300, 50));
    mask.SetPixel(10, 10, 128);
    CImageTile32 masked;
    ASSERT_TRUE(masked.Resize(300, 50));
    p.colours = kGradientForeToBack;
    DrawGradient32(masked, &mask, NRECT(0, 0, 300, 50), p, false, nullptr);
    EXPECT_EQ(masked.GetPixel(11, 10), 0u);
    EXPECT_NE(masked.GetPixel(10, 10), 0u);
    CImageTile32 kept;
    ASSERT_TRUE(kept.Resize(300, 200));
    kept.SetPixel(5, 5, 0x40FFFFFF);
    DrawGradient32(kept, nullptr, NRECT(0, 0, 300, 200), p, true, nullptr);
    EXPECT_EQ(kept.CountTiles(), 1);
    EXPECT_EQ(kept.GetPixel(5, 5) >> 24, 0x40u);
    EXPECT_NE(kept.GetPixel(5, 5), 0x40FFFFFFu);
    EXPECT_FALSE(DrawGradient32(kept, nullptr, NRECT(0, 0, 300, 200), Line(3, 3, 3, 3), false, nullptr));
}

// The position values of a gradient over a w x h image, read back from an
// 8-bit foreground-only fade (ink 255 at opacity 255 - v over nothing).
std::vector<int> ValueMap(TGradientParam p, int w, int h)
{
    CImageTile8 fade;
    EXPECT_TRUE(fade.Resize(w, h));
    p.colours = kGradientForeOnly;
    p.foreground = 255;
    DrawGradient8(fade, nullptr, NRECT(0, 0, w, h), p, false, nullptr);
    std::vector<int> values;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) values.push_back(255 - fade.GetPixel(x, y));
    return values;
}

// Whole segments under full coverage are written in one pass; they must
// give what painting each pixel by the rule gives, over present and absent
// tiles, beside partly covered segments, at every shape.
TEST(Gradient, FullCoverageMatchesPaintingEachPixel)
{
    constexpr int kW = 300, kH = 140;
    const NRECT area(5, 3, 290, 130);
    CImageTile8 mask;  // full over most of the image, partial and empty at its edges
    ASSERT_TRUE(mask.Resize(kW, kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) mask.SetPixel(x, y, x < 200 ? 255 : (x * 7 + y) & 255);
    const struct {
        TGradientParam line;
        TBpp32 fore, back;
    } cases[] = {
        {Line(10, 10, 250, 120), 0xFF204080, 0xFFFFFFFF},
        {Line(280, 0, 30, 0, kGradientLinear, kGradientMirror), 0xFF000000, 0xFFFF0000},
        {Line(150, 70, 200, 90, kGradientCircle), 0xFF00FF00, 0xFF0000FF},
        {Line(150, 70, 100, 20, kGradientCircle2, kGradientRepeat), 0xFF101010, 0xFFF0F0F0},
        {Line(10, 10, 250, 120), 0x80204080, 0xFFFFFFFF},  // not opaque: painted pixel by pixel
    };
    for (const auto& k : cases) {
        const std::vector<int> v = ValueMap(k.line, kW, kH);
        const CImageTile8* const masks[] = {nullptr, &mask};
        for (const CImageTile8* m : masks) {
            TGradientParam p = k.line;
            p.foreground = k.fore, p.background = k.back;
            p.offsetX = 13, p.offsetY = -4;  // the mask is read past its edges
            CImageTile32 image, expected;
            ASSERT_TRUE(image.Resize(kW, kH));
            ASSERT_TRUE(expected.Resize(kW, kH));
            CImageTile8 image8, expected8;
            ASSERT_TRUE(image8.Resize(kW, kH));
            ASSERT_TRUE(expected8.Resize(kW, kH));
            for (int x = 0; x < 120; ++x) {  // old content in the first tile only
                image.SetPixel(x, x / 2, 0x40FFFFFF), expected.SetPixel(x, x / 2, 0x40FFFFFF);
                image8.SetPixel(x, x / 2, 90), expected8.SetPixel(x, x / 2, 90);
            }
            DrawGradient32(image, m, area, p, false, nullptr);
            TGradientParam p8 = p;
            p8.foreground = 200, p8.background = 30;
            DrawGradient8(image8, m, area, p8, false, nullptr);
            for (int y = area.y; y < area.y + area.height; ++y)
                for (int x = area.x; x < area.x + area.width; ++x) {
                    const uint8_t coverage = m ? m->GetPixel(x + p.offsetX, y + p.offsetY) : 255;
                    if (!coverage) continue;
                    const uint8_t at = static_cast<uint8_t>(v[y * kW + x]);
                    TBpp32 colour = p.foreground;
                    BlendMix32(colour, p.background, at);
                    expected.SetPixelOp(x, y, colour, coverage);
                    uint8_t ink = 200;
                    BlendMix8(ink, 30, at);
                    expected8.PutPixel(x, y, ink, coverage);
                }
            EXPECT_EQ(image.CountTiles(), expected.CountTiles());
            EXPECT_EQ(image8.CountTiles(), expected8.CountTiles());
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    ASSERT_EQ(image.GetPixel(x, y), expected.GetPixel(x, y)) << x << "," << y;
                    ASSERT_EQ(image8.GetPixel(x, y), expected8.GetPixel(x, y)) << x << "," << y;
                }
        }
    }
}

// The clamped circle divides in floating point; it must give the integer
// quotient everywhere, also where that quotient is whole.
TEST(Gradient, ClampedCircleIsTheIntegerQuotient)
{
    constexpr int kW = 300, kH = 140;
    const TGradientParam lines[] = {Line(50, 40, 53, 44, kGradientCircle), Line(60, 30, 315, 30, kGradientCircle),
                                    Line(10, 10, 300, 139, kGradientCircle), Line(150, 70, 151, 70, kGradientCircle2)};
    for (const TGradientParam& p : lines) {
        const std::vector<int> v = ValueMap(p, kW, kH);
        const int64_t l2 = int64_t(p.x1 - p.x0) * (p.x1 - p.x0) + int64_t(p.y1 - p.y0) * (p.y1 - p.y0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const int64_t d2 = int64_t(x - p.x0) * (x - p.x0) + int64_t(y - p.y0) * (y - p.y0);
                const int value = d2 >= l2 ? 255 : static_cast<int>(255 * d2 / l2);
                ASSERT_EQ(v[y * kW + x], p.shape == kGradientCircle2 ? 255 - value : value) << x << "," << y;
            }
    }
}

// The 1-bit gradient works on whole tile rows; it must leave each pixel as
// setting it alone by the dither rule would: the ramp between two inks sets
// and clears, the fading fore ink only sets, a mask below one half leaves
// the bit, and a tile the gradient never inks is not created.
TEST(Gradient, OneBitMatchesDitheringEachPixel)
{
    constexpr int kW = 300, kH = 140;
    const NRECT area(5, 3, 290, 130);
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(kW, kH));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) mask.SetPixel(x, y, x < 200 ? 255 : (x * 7 + y) & 255);
    CDither irregular;
    irregular.SetSize(3);
    for (int i = 0; i < 9; ++i) irregular.SetValue(i % 3, i / 3, (i * 5) % 9);
    CDither none;
    none.SetSize(0);
    const struct {
        TGradientParam line;
        uint8_t fore, back;
        const CDither* dither;
    } cases[] = {
        {Line(10, 10, 250, 120), 200, 30, nullptr},
        {Line(280, 0, 30, 0, kGradientLinear, kGradientMirror), 0, 255, &irregular},
        {Line(150, 70, 200, 90, kGradientCircle, kGradientClamp, kGradientForeOnly), 220, 0, nullptr},
        {Line(150, 70, 100, 20, kGradientCircle2, kGradientRepeat, kGradientForeOnly), 255, 0, &irregular},
        {Line(10, 10, 250, 120), 255, 0, &none},
        {Line(40, 130, 260, 5, kGradientCircle, kGradientMirror), 30, 220, nullptr},
        {Line(7, 0, 9, 0, kGradientLinear, kGradientRepeat), 128, 128, &irregular},
    };
    const CDither standard;
    for (const auto& k : cases) {
        const CDither& dither = k.dither ? *k.dither : standard;
        const CImageTile8* const masks[] = {nullptr, &mask};
        for (const CImageTile8* m : masks) {
            TGradientParam p = k.line;
            p.foreground = k.fore, p.background = k.back;
            p.offsetX = 13, p.offsetY = -4;
            CImageTile1 image, expected;
            ASSERT_TRUE(image.Resize(kW, kH));
            ASSERT_TRUE(expected.Resize(kW, kH));
            for (int x = 0; x < 120; ++x) image.SetPixel(x, x / 2, 1), expected.SetPixel(x, x / 2, 1);
            DrawGradient1(image, m, area, p, dither, nullptr);
            const std::vector<int> v = ValueMap(p, kW, kH);
            for (int y = area.y; y < area.y + area.height; ++y)
                for (int x = area.x; x < area.x + area.width; ++x) {
                    if ((m ? m->GetPixel(x + p.offsetX, y + p.offsetY) : 255) < 128) continue;
                    const int at = v[y * kW + x];
                    if (p.colours == kGradientForeToBack)
                        expected.SetPixel(x, y, dither.IsSet(x, y, k.fore + (k.back - k.fore) * at / 255));
                    else if (dither.IsSet(x, y, (255 - at) * k.fore / 255))
                        expected.SetPixel(x, y, 1);
                }
            EXPECT_EQ(image.CountTiles(), expected.CountTiles());
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) ASSERT_EQ(image.GetPixel(x, y), expected.GetPixel(x, y)) << x << "," << y;
        }
    }
}

TEST(Gradient, OneBitForeOnlyFadesAndNeverErases)
{
    CImageTile1 image;
    ASSERT_TRUE(image.Resize(300, 64));
    image.SetPixel(250, 5, 1);
    CDither dither;
    TGradientParam p = Line(0, 0, 256, 0, kGradientLinear, kGradientClamp, kGradientForeOnly);
    p.foreground = 255;
    DrawGradient1(image, nullptr, NRECT(0, 0, 300, 64), p, dither, nullptr);
    int left = 0, right = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x) left += image.GetPixel(x, y), right += image.GetPixel(x + 200, y);
    EXPECT_GT(left, right);
    EXPECT_EQ(image.GetPixel(250, 5), 1);
    // A mask below 128 leaves bits alone.
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(300, 64));
    TSpanOp fill;
    fill.value = 127;
    mask.SpanFillRect(fill, 0, 0, 300, 64);
    CImageTile1 masked;
    ASSERT_TRUE(masked.Resize(300, 64));
    DrawGradient1(masked, &mask, NRECT(0, 0, 300, 64), p, dither, nullptr);
    EXPECT_EQ(masked.CountTiles(), 0);
}

TEST(Gradient, CommandOnLayersUndoAndRefusals)
{
    CTestContext c(300, 200, kLayer32);
    c.Layer().prop.ofsx = 10;
    TGradientParam tool;
    tool.foreground = 0xFF000000;
    tool.background = 0xFFFFFFFF;
    c.Layer().image32.SetPixel(1, 1, 0xFF00FF00);
    EditGradation(c, 10, 0, 266, 0, tool, nullptr);
    EXPECT_EQ(c.TopLabel(), "Gradation");
    EXPECT_EQ(c.Layer().image32.GetPixel(0, 50), 0xFF000000u);  // canvas x 10 is the start
    EXPECT_EQ(c.calls, (std::vector<std::string>{"begin", "end"}));
    c.Undo();
    EXPECT_EQ(c.Layer().image32.GetPixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(c.Layer().image32.CountTiles(), 1);
    // Zero length, busy, locked: nothing.
    EditGradation(c, 5, 5, 5, 5, tool, nullptr);
    SetEngineBusy(true);
    EditGradation(c, 0, 0, 50, 0, tool, nullptr);
    SetEngineBusy(false);
    c.Layer().prop.locked = true;
    EditGradation(c, 0, 0, 50, 0, tool, nullptr);
    EXPECT_EQ(c.TopLabel(), "");
    EXPECT_EQ(c.Layer().image32.CountTiles(), 1);
    // 8-bit ink is 255 minus the luminance.
    CTestContext c8(100, 100, kLayer8);
    tool.foreground = 0xFFFF0000;
    EditGradation(c8, 0, 0, 0, 256, tool, nullptr);
    EXPECT_EQ(c8.Layer().image8.GetPixel(50, 0), 255 - 76);
}

TEST(Gradient, VectorObjectGetsAnEntryUntilItsStyleIsFull)
{
    CTestContext c(200, 200, kLayerVector);
    TEditTarget target;
    LookUpEditTarget(c, target);
    CMangaVector* object = c.document.AddVectorObject(target.layer, 0);
    ASSERT_NE(object, nullptr);
    object->prop.kind = 1;
    TGradientParam tool;
    EditGradation(c, 0, 0, 50, 50, tool, nullptr);
    EXPECT_EQ(object->filler.entries.count, 1);
    EXPECT_EQ(c.TopLabel(), "Add (Filler)");
    while (object->filler.entries.count < CFiller::kMaxEntries) object->filler.AddEntry();
    c.undo.Clear();
    EditGradation(c, 0, 0, 50, 50, tool, nullptr);
    EXPECT_EQ(object->filler.entries.count, CFiller::kMaxEntries);
    EXPECT_EQ(c.TopLabel(), "");
}

// A gradient short of memory at any point covers the whole layer under its
// step or leaves the layer as it was, at each depth.
TEST(Gradient, AGradientShortOfMemoryIsTakenBackWhole)
{
    TGradientParam tool;
    tool.foreground = 0xFF000000;
    tool.background = 0xFFFFFFFF;
    for (const uint8_t kind : {kLayer32, kLayer8, kLayer1}) {
        SCOPED_TRACE(int{kind});
        ExpectWholeOrNothing([kind] { return std::make_unique<CTestContext>(300, 260, kind); },
                             [&](CTestContext& c) { EditGradation(c, 0, 0, 280, 250, tool, nullptr); }, "Gradation");
    }
}

}  // namespace
}  // namespace vorn
