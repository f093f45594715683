/*
 * Pins down how a CFiller turns a pixel position into a colour, for gradient entries and for
 * texture entries. Most tests add one entry, optionally move and scale it with SetPlacement, then
 * read it back through GetColor, which composites the entries over baseColor, or through Ramp,
 * which gives the bare 0 to 255 position along a gradient. Others check what lies around that
 * path: entry capacity, deep copies, the maps applied to end points, and the row and polygon
 * fills. Expected values are exact integers, so a change in rounding or in the order of operations
 * shows up here.
 */
#include "brush/fill_style.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/poly_fill.h"
#include "foundation/shape.h"

namespace vorn {
namespace {

constexpr TBpp32 kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000;

// On a black to white gradient the channels are equal, so blue alone gives the ramp value.
int Blue(TBpp32 c) { return static_cast<int>(c & 0xFF); }

TEST(FillStyle, VerticalLinearClampGradient)
{
    CFiller f;
    ASSERT_NE(f.AddGradient(10, 0, kBlack, 10, 100, kWhite, TFillerGradient::kLinear,
                            TFillerGradient::kClamp, TFillerGradient::kTwoColours),
              nullptr);
    // The axis runs straight down, so x must not matter, whether left of the end points, on them
    // or far to the right.
    for (int x : {-50, 0, 10, 300}) {
        EXPECT_EQ(f.GetColor(x, 0), kBlack);
        EXPECT_EQ(f.GetColor(x, -20), kBlack);
        EXPECT_EQ(f.GetColor(x, 100), kWhite);
        EXPECT_EQ(f.GetColor(x, 150), kWhite);
        EXPECT_EQ(f.GetColor(x, 50), f.GetColor(0, 50));  // rows are uniform
    }
    // 255 * 50 / 100 is 127.5, and the fraction is dropped.
    EXPECT_EQ(Blue(f.GetColor(0, 50)), 127);
}

TEST(FillStyle, RepeatAndMirrorWrap)
{
    CFiller repeat;
    // With a length of 256 the ramp rises by one per pixel, so inside the first period the
    // expected value is x itself.
    repeat.AddGradient(0, 0, kBlack, 256, 0, kWhite, TFillerGradient::kLinear,
                       TFillerGradient::kRepeat, TFillerGradient::kTwoColours);
    const TFillerGradient& g = repeat.entries.Get(0)->gradient;
    EXPECT_EQ(g.Ramp(0, 0), 0);
    EXPECT_EQ(g.Ramp(255, 0), 255);
    EXPECT_EQ(g.Ramp(256, 0), 0);    // restarts at every multiple of the length
    EXPECT_EQ(g.Ramp(-1, 0), 255);   // t = -1/256

    CFiller mirror;
    mirror.AddGradient(0, 0, kBlack, 256, 0, kWhite, TFillerGradient::kLinear,
                       TFillerGradient::kMirror, TFillerGradient::kTwoColours);
    const TFillerGradient& m = mirror.entries.Get(0)->gradient;
    EXPECT_EQ(m.Ramp(100, 0), 100);
    EXPECT_EQ(m.Ramp(256, 0), 255);  // back down over the second length
    // 356 is 100 pixels into the second length, which runs downwards: 255 - 100 = 155.
    EXPECT_EQ(m.Ramp(356, 0), 155);
    // The ramp is mirrored at its start as well, so -100 reads the same as 100.
    EXPECT_EQ(m.Ramp(-100, 0), 100);
}

TEST(FillStyle, CircleRamps)
{
    // Halfway out, the squared ratio is 0.25 and 255 * 0.25 = 63.75 gives 63, while the plain
    // distance gives 127. The circle2 value is 255 - 63 = 192: the inversion comes after the
    // truncation, as 255 * 0.75 = 191.25 would give 191.
    struct Case { uint8_t shape, wrap; int v50; } cases[] = {
        {TFillerGradient::kCircle, TFillerGradient::kClamp, 63},    // squared distance
        {TFillerGradient::kCircle, TFillerGradient::kRepeat, 127},  // distance
        {TFillerGradient::kCircle, TFillerGradient::kMirror, 127},
        {TFillerGradient::kCircle2, TFillerGradient::kClamp, 192},
    };
    for (auto& k : cases) {
        CFiller f;
        f.AddGradient(0, 0, kBlack, 100, 0, kWhite, k.shape, k.wrap, TFillerGradient::kTwoColours);
        EXPECT_EQ(f.entries.Get(0)->gradient.Ramp(50, 0), k.v50) << int(k.shape) << int(k.wrap);
        // Straight up from the centre at the same distance, to show that the ramp depends on the
        // radius and not on x.
        EXPECT_EQ(f.entries.Get(0)->gradient.Ramp(0, -50), k.v50);
    }
    // A radius of 2e9 pixels: squared distances near 1e18, whose product with
    // 255 leaves 64 bits.
    CFiller huge;
    huge.AddGradient(0, 0, kBlack, 2e9, 0, kWhite, TFillerGradient::kCircle,
                     TFillerGradient::kClamp, TFillerGradient::kTwoColours);
    EXPECT_EQ(huge.entries.Get(0)->gradient.Ramp(1000000000, 0), 63);  // 255 / 4
    EXPECT_EQ(huge.entries.Get(0)->gradient.Ramp(2000000000, 0), 255);

    CFiller reversed;  // circle2 puts c1 at the centre
    reversed.AddGradient(0, 0, kBlack, 100, 0, kWhite, TFillerGradient::kCircle2,
                         TFillerGradient::kClamp, TFillerGradient::kTwoColours);
    EXPECT_EQ(reversed.GetColor(0, 0), kWhite);
    EXPECT_EQ(reversed.GetColor(200, 0), kBlack);
}

// Both end points coincide, so there is no length to divide by and each shape needs a defined
// result: c1 for the clamped circle even at its centre, c0 for the repeating one.
TEST(FillStyle, ZeroLengthGradients)
{
    CFiller circle;
    circle.AddGradient(5, 5, kBlack, 5, 5, kWhite, TFillerGradient::kCircle,
                       TFillerGradient::kClamp, TFillerGradient::kTwoColours);
    EXPECT_EQ(circle.GetColor(5, 5), kWhite);
    CFiller ring;
    ring.AddGradient(5, 5, kBlack, 5, 5, kWhite, TFillerGradient::kCircle,
                     TFillerGradient::kRepeat, TFillerGradient::kTwoColours);
    EXPECT_EQ(ring.GetColor(40, 9), kBlack);
    CFiller line;  // a hard edge across x = 5
    line.AddGradient(5, 5, kBlack, 5, 5, kWhite, TFillerGradient::kLinear,
                     TFillerGradient::kClamp, TFillerGradient::kTwoColours);
    EXPECT_EQ(line.GetColor(4, 0), kBlack);
    EXPECT_EQ(line.GetColor(6, 0), kWhite);
}

TEST(FillStyle, ForeSourceFadesOverTheBase)
{
    CFiller f;
    // The second colour is passed as 0. At the far end the entry has faded out entirely, which
    // leaves the base, white here because the test never sets baseColor.
    f.AddGradient(0, 0, kRed, 100, 0, 0, TFillerGradient::kLinear, TFillerGradient::kClamp,
                  TFillerGradient::kFore);
    EXPECT_EQ(f.GetColor(0, 0), kRed);
    EXPECT_EQ(f.GetColor(100, 0), kWhite);
    f.entries.Get(0)->enabled = 0;  // a disabled entry is skipped
    EXPECT_EQ(f.GetColor(0, 0), kWhite);
}

TEST(FillStyle, PlacementMovesAndScalesTheRamp)
{
    CFiller f;
    f.AddGradient(0, 0, kBlack, 100, 0, kWhite, TFillerGradient::kLinear,
                  TFillerGradient::kClamp, TFillerGradient::kTwoColours);
    // The offset moves the start to x = 10 and the scale stretches the length from 100 to 200.
    // Pixel 110 is then 100 of 200 along, 255 / 2 = 127, and the squared length is 200 * 200 =
    // 40000.
    f.SetPlacement(10, 0, 2.0);
    const TFillerGradient& g = f.entries.Get(0)->gradient;
    EXPECT_EQ(g.Ramp(10, 0), 0);
    EXPECT_EQ(g.Ramp(110, 0), 127);
    EXPECT_EQ(g.placedLengthSq, 40000);
}

TEST(FillStyle, CapacityAndIndependentCopies)
{
    CFiller f;
    f.baseColor = 0xFF123456;
    for (int i = 0; i < CFiller::kMaxEntries; ++i) {
        // Each entry gets its own end point, i + 1, so that entry 3 can be recognised in the copy
        // by p1.x = 4.
        ASSERT_NE(f.AddGradient(0, 0, kBlack, i + 1, 0, kWhite, 0, 0, 0), nullptr);
    }
    // A full filler refuses the entry with a null pointer and leaves the count as it was.
    EXPECT_EQ(f.AddGradient(0, 0, kBlack, 1, 0, kWhite, 0, 0, 0), nullptr);
    EXPECT_EQ(f.entries.count, 32);

    CFiller copy;
    // The target already holds an entry, so the assignment has to replace the list: appending
    // would not end at 32 with the source's entry 3 in place.
    copy.AddGradient(0, 0, kRed, 1, 0, kRed, 0, 0, 0);
    copy.flag = 7;
    copy = f;
    EXPECT_EQ(copy.entries.count, 32);
    EXPECT_EQ(copy.baseColor, 0xFF123456u);
    EXPECT_EQ(copy.flag, 7);  // not copied
    // Changing the source after the assignment shows that the entries are not shared.
    f.entries.Get(3)->gradient.c0 = kRed;
    EXPECT_EQ(copy.entries.Get(3)->gradient.c0, kBlack);
    EXPECT_EQ(copy.entries.Get(3)->gradient.p1.x, 4);
}

// A fill style with one texture entry whose texels are 0xFF0000xx with xx
// the texel index (row-major) of a 4 x 4 pattern.
struct TextureFill : CFiller {
    TextureFill()
    {
        CFillerInfo* entry = AddEntry();
        entry->kind = CFillerInfo::kTexture;
        CImage32& t = entry->texture.texture;
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(t.Create(4, 4));
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) t.SetPixel(x, y, 0xFF000000u | static_cast<TBpp32>(y * 4 + x));
        }
        // The smaller levels are computed from the texels, so this must follow the writes above.
        entry->texture.RebuildLevels();
    }
    CFillerTextureInfo& Texture() { return entries.Get(0)->texture; }
};

TEST(FillStyle, TextureLevelChoice)
{
    // The step is 65536 / (scale * 2^level), where 65536 is one texel per pixel. At 0.3 the
    // half-size level brings the scale to 0.6, giving 109226 with filtering; at 0.5 the same level
    // fits exactly, so no filtering is needed. Enlarging to 2.0 halves the step and stays
    // unfiltered.
    struct Case { double scale; int level; int32_t step; bool filtered; } cases[] = {
        {0.3, 1, static_cast<int32_t>(65536 / 0.6), true},
        {0.5, 1, 65536, false},
        {2.0, 0, 32768, false},
        {1.0, 0, 65536, false},
        {0.75, 0, static_cast<int32_t>(65536 / 0.75), true},
    };
    for (auto& k : cases) {
        TextureFill f;
        f.SetPlacement(0, 0, k.scale);
        CFillerTextureInfo& t = f.Texture();
        EXPECT_EQ(t.level, t.levels.levels[k.level]) << k.scale;
        EXPECT_EQ(t.stepX, k.step) << k.scale;
        EXPECT_EQ(t.stepY, k.step) << k.scale;
        EXPECT_EQ(t.filtered != 0, k.filtered) << k.scale;
    }
    TextureFill tiny;  // below every level: no crash, some colour
    // Even on level 3 the quotient 65536 / 8e-6 is about 8.2e9, more than an int32_t step can
    // hold.
    tiny.SetPlacement(0, 0, 1e-6);
    tiny.GetColor(5, 5);
}

TEST(FillStyle, TextureWrapsAroundThePlacement)
{
    TextureFill f;
    f.SetPlacement(10, 20, 1.0);
    EXPECT_EQ(f.GetColor(10, 20), 0xFF000000u);
    // Three right and one down from the offset is texel 1 * 4 + 3 = 7.
    EXPECT_EQ(f.GetColor(13, 21), 0xFF000007u);
    EXPECT_EQ(f.GetColor(9, 20), 0xFF000003u);   // left of the offset: last column
    EXPECT_EQ(f.GetColor(10, 19), 0xFF00000Cu);  // above it: last row

    // Filtered sampling wraps the same way: its neighbours of the last column
    // are the first column.
    TextureFill g;
    g.SetPlacement(0, 0, 0.75);
    ASSERT_TRUE(g.Texture().filtered);
    const TBpp32 c = g.GetColor(-1, 0);
    EXPECT_EQ(AlphaOf(c), 255);
    EXPECT_GT(Blue(c), 0);
    EXPECT_LT(Blue(c), 3);  // between texel 3 and texel 0
}

TEST(FillStyle, TextureCopiesAreDeepWithTheirOwnLevels)
{
    TextureFill f;
    f.Texture().opacity = 200;
    CFiller copy;
    copy = f;
    // Wiping the source after the copy exposes any texel storage still shared.
    f.Texture().texture.Fill(0);
    const CFillerTextureInfo& t = copy.entries.Get(0)->texture;
    EXPECT_EQ(t.opacity, 200);
    EXPECT_EQ(t.texture.GetPixel(3, 3), 0xFF00000Fu);
    // Level 0 is a pointer to the entry's own texture, so a copy has to point it at itself and not
    // at the source.
    EXPECT_EQ(t.levels.levels[0], &t.texture);
    ASSERT_EQ(t.levels.levels[1]->width, 2);
    EXPECT_EQ(t.levels.levels[1]->GetPixel(0, 0), 0xFF000002u);  // mean of 0, 1, 4, 5
    // Widths halve from 4 to 2 to 1 and then stay at 1.
    EXPECT_EQ(t.levels.levels[3]->width, 1);
    // Full opacity again, so that GetColor returns the texel itself and not a blend with the base.
    copy.entries.Get(0)->texture.opacity = 255;
    copy.SetPlacement(0, 0, 1.0);
    EXPECT_EQ(copy.GetColor(2, 0), 0xFF000002u);
}

TEST(FillStyle, EndPointMaps)
{
    CFiller f;
    f.AddGradient(1, 1, kBlack, 3, 5, kWhite, 0, 0, 0);
    CFillerInfo& e = *f.entries.Get(0);
    // Reads through the reference e, so it also sees changes made by way of f. Exact comparison of
    // doubles is fine here, as every value is a small integer.
    auto ends = [&] { return std::vector<double>{e.gradient.p0.x, e.gradient.p0.y, e.gradient.p1.x, e.gradient.p1.y}; };
    e.Scale(2, 1);
    EXPECT_EQ(ends(), (std::vector<double>{2, 1, 6, 5}));
    f.Translate(1, -1);
    EXPECT_EQ(ends(), (std::vector<double>{3, 0, 7, 4}));
    e.RotateClockwise(10);  // (x, y) -> (10 - y, x)
    EXPECT_EQ(ends(), (std::vector<double>{10, 3, 6, 7}));
    e.RotateCounterClockwise(10);  // and back
    EXPECT_EQ(ends(), (std::vector<double>{3, 0, 7, 4}));
    // (x, y) becomes (10 - x, 20 - y). The two flips below do the same one axis at a time, so
    // together they restore the points.
    e.Rotate180(10, 20);
    EXPECT_EQ(ends(), (std::vector<double>{7, 20, 3, 16}));
    e.FlipHorizontal(10);
    e.FlipVertical(20);
    EXPECT_EQ(ends(), (std::vector<double>{3, 0, 7, 4}));

    TextureFill t;  // texture entries keep their placement
    // The gradient member exists in a texture entry too. Setting it shows that the maps skip it:
    // otherwise x would go from 1 to 5 by the scale and stay 10 - 5 = 5 after the flip.
    t.entries.Get(0)->gradient.p0 = {1, 1};
    t.entries.Get(0)->Scale(5, 5);
    t.entries.Get(0)->FlipHorizontal(10);
    EXPECT_EQ(t.entries.Get(0)->gradient.p0.x, 1);
}

TEST(FillStyle, RowFillMixesTheEndsAndClips)
{
    CFiller f;
    f.AddGradient(0, 0, 0x80000000, 255, 0, 0xFFFFFFFF, TFillerGradient::kLinear,
                  TFillerGradient::kClamp, TFillerGradient::kTwoColours);
    CImage32 image(300, 2);
    image.Fill(0);
    // Starts left of the image and runs past its right and bottom edges, so only row 1 remains
    // after clipping.
    ASSERT_TRUE(f.FillRect(image, -10, 1, 400, 5));
    EXPECT_EQ(image.GetPixel(5, 0), 0u);  // row 0 untouched
    // c0's alpha is kept and the colour mixed: ((255 - v) 0 + (v + 1) 255) >> 8.
    EXPECT_EQ(image.GetPixel(128, 1), 0x80808080u);
    EXPECT_EQ(image.GetPixel(299, 1), 0x80FFFFFFu);
    EXPECT_NE(f.GetColor(128, 1), image.GetPixel(128, 1));  // GetColor composites
    // The rectangle begins one past the last column, so nothing is left to fill and the result is
    // false.
    EXPECT_FALSE(f.FillRect(image, 300, 0, 5, 5));
    CImage32 whole(4, 3);
    f.FillImage(whole);
    EXPECT_EQ(whole.GetPixel(0, 2), 0x80000000u);
}

TEST(FillStyle, ColoursEachPixelOfAPolygonFill)
{
    CFiller filler;
    filler.AddGradient(0, 0, kBlack, 16, 0, kWhite, TFillerGradient::kLinear,
                       TFillerGradient::kClamp, TFillerGradient::kTwoColours);
    CShape square;
    // The edges lie on pixel boundaries and cover the whole image, so no pixel is only partly
    // covered.
    square.points = {{0, 0}, {16, 0}, {16, 4}, {0, 4}};
    CImage32 image(16, 4);
    image.Fill(0);
    TShapeFillParam param;
    param.filler = &filler;
    // The filler in param takes the place of the plain red passed here.
    FillShapeSpans32(image, square, kRed, 255, param);
    for (int x : {0, 5, 15}) EXPECT_EQ(image.GetPixel(x, 2), filler.GetColor(x, 2)) << x;
}

// Positions are evaluated in 64 bits: a short gradient far across a layer
// wider than 32760 pixels still clamps and wraps as near the origin.
TEST(FillStyle, FarPixelsOfShortGradients)
{
    CFiller clamp;
    clamp.AddGradient(0, 0, kBlack, 2, 0, kWhite, TFillerGradient::kLinear, TFillerGradient::kClamp,
                      TFillerGradient::kTwoColours);
    EXPECT_EQ(clamp.GetColor(40000, 0), kWhite);
    EXPECT_EQ(clamp.GetColor(-40000, 0), kBlack);
    EXPECT_EQ(clamp.GetColor(2000000000, 0), kWhite);
    CFiller repeat;
    repeat.AddGradient(0, 0, kBlack, 256, 0, kWhite, TFillerGradient::kLinear, TFillerGradient::kRepeat,
                       TFillerGradient::kTwoColours);
    // A whole number of periods plus 5 pixels, so the ramp has to come back to exactly 5.
    EXPECT_EQ(repeat.entries.Get(0)->gradient.Ramp(256 * 40000 + 5, 0), 5);
}

}  // namespace
}  // namespace vorn
