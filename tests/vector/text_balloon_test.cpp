#include "vector/text_balloon.h"

#include <gtest/gtest.h>

#include "support/vertical_column.h"
#include "vector/text_render.h"

namespace vorn {
namespace {

const char kFixedFace[] = "ＭＳ ゴシック";  // IPA Gothic: every kana one cell wide

// A balloon in pixel units in the fixed-pitch face.
CTextBalloon PixelBalloon(double size, std::initializer_list<const char*> lines)
{
    CTextBalloon b;
    b.faceName = kFixedFace;
    b.pixelUnit = 1;
    b.size = size;
    for (const char* line : lines) b.lines.push_back(line);
    return b;
}

// The leftmost and rightmost inked columns of rows y0..y1 of a 32-bit
// picture (alpha above 0), or -1 when none.
std::pair<int, int> InkColumns(const CImage32& image, int y0, int y1)
{
    int left = -1, right = -1;
    for (int y = y0; y <= y1; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (AlphaOf(image.GetPixel(x, y)) == 0) continue;
            if (left < 0 || x < left) left = x;
            right = std::max(right, x);
        }
    }
    return {left, right};
}

TEST(TextBalloon, PointsAndPixels)
{
    CTextBalloon b;
    EXPECT_EQ(static_cast<int>(b.ToPixels(12, 600)), 100);
    b.pixelUnit = 1;
    EXPECT_EQ(b.ToPixels(12, 600), 12);
}

TEST(TextBalloon, LineHeightsSpacingAndItalic)
{
    CImage32 picture;
    CTextBalloon b = PixelBalloon(20, {"A", ""});
    ASSERT_TRUE(b.Render32(picture, 600));
    EXPECT_EQ(picture.height, 20);  // the empty line adds only the line spacing
    const int upright = picture.width;
    b.lineSpacing = 10;
    ASSERT_TRUE(b.Render32(picture, 600));
    EXPECT_EQ(picture.height, 40);

    CTextBalloon wide = PixelBalloon(101, {"AB"});
    ASSERT_TRUE(wide.Render32(picture, 600));
    const int plain = picture.width;
    wide.italic = 1;
    ASSERT_TRUE(wide.Render32(picture, 600));
    EXPECT_EQ(picture.width, plain + 50);
    EXPECT_GT(upright, 0);
}

TEST(TextBalloon, AlignmentOfAShortLineUnderALongOne)
{
    // Kana of the fixed face are 20 pixels each: 100 and 20 wide lines.
    CTextBalloon b = PixelBalloon(20, {"あいうえお", "あ"});
    CImage32 left, centre, right;
    ASSERT_TRUE(b.Render32(left, 600));
    b.alignment = CTextBalloon::kAlignCentre;
    ASSERT_TRUE(b.Render32(centre, 600));
    b.alignment = CTextBalloon::kAlignRight;
    ASSERT_TRUE(b.Render32(right, 600));
    ASSERT_EQ(left.width, 100);
    const int bearing = InkColumns(left, 20, 39).first;
    EXPECT_EQ(InkColumns(centre, 20, 39).first, bearing + (100 / 2 - 20 / 2));
    EXPECT_EQ(InkColumns(right, 20, 39).first, bearing + 80);
    EXPECT_EQ(InkColumns(centre, 0, 19), InkColumns(left, 0, 19));  // the long line stays
}

TEST(TextBalloon, VerticalWritingPutsTheFirstLineOnTheRight)
{
    CTextBalloon b = PixelBalloon(20, {"ーーーー", "", "あいうえ"});
    b.lines[1] = "    ";
    b.vertical = 1;
    CImage32 picture;
    ASSERT_TRUE(b.Render32(picture, 600));
    EXPECT_EQ(picture.width, 3 * 20);  // three line heights
    EXPECT_EQ(picture.height, 4 * 20);  // four advances
    // The first line (long marks, turned) is in the rightmost column band,
    // the blank middle line holds no ink.
    auto inkIn = [&](int x0, int x1) {
        int n = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = x0; x < x1; ++x) n += AlphaOf(picture.GetPixel(x, y)) != 0;
        }
        return n;
    };
    EXPECT_GT(inkIn(40, 60), 0);
    EXPECT_EQ(inkIn(20, 40), 0);
    EXPECT_GT(inkIn(0, 20), inkIn(40, 60));  // kana hold more ink than long marks
}

TEST(TextBalloon, OneBitPicturesAreAlignedTo32Pixels)
{
    CTextBalloon b = PixelBalloon(33, {"あ"});  // one cell, 33 pixels
    CImage1 bits;
    ASSERT_TRUE(b.Render1(bits, 600));
    EXPECT_EQ(bits.width, 64);
    EXPECT_EQ(bits.height, 33);
    int set = 0;
    for (int y = 0; y < bits.height; ++y) {
        for (int x = 0; x < bits.width; ++x) set += bits.GetPixel(x, y);
    }
    EXPECT_GT(set, 50);
    b.alignment = CTextBalloon::kAlignRight;  // against the widened width
    CImage1 right;
    ASSERT_TRUE(b.Render1(right, 600));
    EXPECT_EQ(right.GetPixel(10, 16) + right.GetPixel(12, 16), 0);

    b.vertical = 1;
    ASSERT_TRUE(b.Render1(bits, 600));
    EXPECT_EQ(bits.width, 33);
    EXPECT_EQ(bits.height, 64);
}

// Spacings tightened as far as the dialog lets them (down to minus the
// size) draw characters and lines over one another, but never past the
// picture: every glyph's ink is there. The glyphs here do not overlap, so
// the picture holds exactly the ink of each drawn alone.
TEST(TextBalloon, NegativeSpacingsKeepEveryGlyphInThePicture)
{
    const auto inkOf = [](const CTextBalloon& b, bool vertical) {
        CTextBalloon turned = b;
        turned.vertical = vertical;
        CImage32 picture;
        CImage1 bits;
        EXPECT_TRUE(turned.Render32(picture, 600));
        EXPECT_TRUE(turned.Render1(bits, 600));
        int ink = 0, set = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) ink += AlphaOf(picture.GetPixel(x, y)) > 0;
        for (int y = 0; y < bits.height; ++y)
            for (int x = 0; x < bits.width; ++x) set += bits.GetPixel(x, y);
        return std::pair<int, int>(ink, set);
    };
    // Half-width letters are 20 pixels across at 40.
    struct Case { std::initializer_list<const char*> lines; double charSpacing, lineSpacing; } cases[] = {
        {{"A ", " B"}, 0, -40},  // the second line over the first
        {{"A ", " B"}, 0, -20},  // the second line's foot below the first
        {{"AB"}, -40, 0},        // B drawn left of A
        {{"A ", "", " B"}, 0, -40},
    };
    for (const Case& k : cases) {
        CTextBalloon b = PixelBalloon(40, k.lines);
        b.charSpacing = k.charSpacing;
        b.lineSpacing = k.lineSpacing;
        for (uint8_t alignment : {CTextBalloon::kAlignLeft, CTextBalloon::kAlignCentre, CTextBalloon::kAlignRight}) {
            b.alignment = alignment;
            for (bool vertical : {false, true}) {
                const auto a = inkOf(PixelBalloon(40, {"A"}), vertical), c = inkOf(PixelBalloon(40, {"B"}), vertical);
                const auto both = inkOf(b, vertical);
                const std::string at = std::to_string(k.charSpacing) + " " + std::to_string(k.lineSpacing) + " " +
                                       std::to_string(alignment) + " " + std::to_string(vertical);
                EXPECT_EQ(both.first, a.first + c.first) << at;
                EXPECT_EQ(both.second, a.second + c.second) << at;
            }
        }
    }
}

TEST(TextBalloon, ColourAlphaCopiesAndEmptyBalloons)
{
    CTextBalloon b = PixelBalloon(30, {"あア"});
    b.textColor = 0x80FF0000;  // its own alpha is not used
    CImage32 picture;
    ASSERT_TRUE(b.Render32(picture, 600));
    bool opaqueRed = false;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const TBpp32 p = picture.GetPixel(x, y);
            EXPECT_EQ(p & 0xFFFFFF, 0xFF0000u);
            opaqueRed |= p == 0xFFFF0000u;
        }
    }
    EXPECT_TRUE(opaqueRed);

    CTextBalloon copy;
    copy.Assign(b);
    CImage32 again;
    ASSERT_TRUE(copy.Render32(again, 600));
    ASSERT_EQ(again.width, picture.width);
    ASSERT_EQ(again.height, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) ASSERT_EQ(again.GetPixel(x, y), picture.GetPixel(x, y));
    }

    CTextBalloon empty;
    ASSERT_TRUE(empty.Render32(picture, 600));
    EXPECT_EQ(picture.width, 1);
    EXPECT_EQ(picture.GetPixel(0, 0) >> 24, 0u);
    CImage1 bits;
    ASSERT_TRUE(empty.Render1(bits, 600));
    EXPECT_EQ(bits.GetPixel(0, 0), 0);
}

// Inked pixels of a rendered balloon, antialiased (alpha at least half) or
// in 1 bit, and the width of its picture.
std::pair<int, int> InkAndWidth(const CTextBalloon& b, bool antialias)
{
    int ink = 0;
    if (antialias) {
        CImage32 picture;
        EXPECT_TRUE(b.Render32(picture, 600));
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) ink += AlphaOf(picture.GetPixel(x, y)) >= 128;
        }
        return {ink, picture.width};
    }
    CImage1 bits;
    EXPECT_TRUE(b.Render1(bits, 600));
    for (int y = 0; y < bits.height; ++y) {
        for (int x = 0; x < bits.width; ++x) ink += bits.GetPixel(x, y);
    }
    return {ink, bits.width};
}

// Underline and strike-out run across the whole line in every face, also in
// faces whose underline lies below the descent their cell keeps.
TEST(TextBalloon, UnderlineAndStrikeOutShowInEveryFace)
{
    for (const char* face : {kFixedFace, "MS UI Gothic", "DejaVu Sans"}) {
        for (const bool antialias : {true, false}) {
            CTextBalloon b = PixelBalloon(40, {"あいうAg"});
            b.faceName = face;
            const auto [plain, width] = InkAndWidth(b, antialias);
            for (uint8_t CTextBalloon::*style : {&CTextBalloon::underline, &CTextBalloon::strikeOut}) {
                CTextBalloon styled = b;
                styled.*style = 1;
                EXPECT_GT(InkAndWidth(styled, antialias).first, plain + width / 2)
                    << face << (antialias ? " antialiased " : " 1-bit ")
                    << (style == &CTextBalloon::underline ? "underline" : "strike-out");
            }
        }
    }
}

// The box of the pixels whose alpha is at least half in rows y0..y1, and
// those pixels as a string of '#' and '.', row by row inside it.
std::string InkMask(const CImage32& image, int y0, int y1, NRECT& box)
{
    int left = image.width, right = -1, top = y1 + 1, bottom = -1;
    for (int y = y0; y <= y1; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (AlphaOf(image.GetPixel(x, y)) < 128) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    box.Set(left, top, right - left + 1, bottom - top + 1);
    std::string mask;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) mask += AlphaOf(image.GetPixel(x, y)) >= 128 ? '#' : '.';
        mask += '\n';
    }
    return mask;
}

TEST(TextBalloon, AVerticalFaceStandsKanaAndKanjiUprightDownTheColumn)
{
    constexpr int kCell = 40;
    CTextBalloon column = PixelBalloon(kCell, {"縦書きです"});
    column.faceName = std::string("@") + kFixedFace;
    column.vertical = 1;
    CImage32 picture;
    ASSERT_TRUE(column.Render32(picture, 600));
    // One cell across, one cell down per character.
    ASSERT_EQ(picture.width, kCell);
    ASSERT_EQ(picture.height, 5 * kCell);
    const char* glyphs[] = {"縦", "書", "き", "で", "す"};
    for (int i = 0; i < 5; ++i) {
        CImage32 alone;
        ASSERT_TRUE(PixelBalloon(kCell, {glyphs[i]}).Render32(alone, 600));
        NRECT inColumn, upright;
        const std::string want = InkMask(alone, 0, alone.height - 1, upright);
        EXPECT_EQ(InkMask(picture, i * kCell, (i + 1) * kCell - 1, inColumn), want) << glyphs[i];
        EXPECT_GT(upright.width, kCell / 2) << glyphs[i];
    }

    // The long-vowel mark runs down the column; a Latin letter lies on its
    // side: its picture turned a quarter clockwise.
    CTextBalloon mark = PixelBalloon(kCell, {"ー"});
    mark.faceName = column.faceName;
    mark.vertical = 1;
    ASSERT_TRUE(mark.Render32(picture, 600));
    NRECT bar;
    InkMask(picture, 0, picture.height - 1, bar);
    EXPECT_GT(bar.height, 3 * bar.width);

    CTextBalloon latin = PixelBalloon(kCell, {"L"});
    CImage32 flat, turned;
    ASSERT_TRUE(latin.Render32(flat, 600));
    latin.vertical = 1;
    ASSERT_TRUE(latin.Render32(turned, 600));
    latin.faceName = column.faceName;
    ASSERT_TRUE(latin.Render32(picture, 600));
    NRECT a, b;
    EXPECT_EQ(InkMask(picture, 0, picture.height - 1, a), InkMask(turned, 0, turned.height - 1, b));
    EXPECT_GT(a.width, a.height);  // the L's stem lies across the column
}

// The signs Japanese text sets among its kana stand upright down a column
// as they do across a line; arrows and the ellipsis lie along it.
TEST(TextBalloon, AVerticalFaceStandsSignsUprightAndLaysArrowsAlong)
{
    constexpr int kCell = 40;
    const TColumnCell cells[] = {
        {"※", TColumnStance::kUpright}, {"①", TColumnStance::kUpright}, {"★", TColumnStance::kUpright},
        {"♪", TColumnStance::kUpright}, {"×", TColumnStance::kUpright}, {"℃", TColumnStance::kUpright},
        {"→", TColumnStance::kAlong},   {"…", TColumnStance::kAlong},
    };
    for (const TColumnCell& c : cells) {
        CTextBalloon column = PixelBalloon(kCell, {c.character});
        column.faceName = std::string("@") + kFixedFace;
        column.vertical = 1;
        CImage32 picture, alone;
        ASSERT_TRUE(column.Render32(picture, 600));
        ASSERT_TRUE(LoneCharacter(kFixedFace, c.character, kCell, true, alone));
        const auto ink = [&](int x, int y) {
            return x < picture.width && y < picture.height && DarkInk(picture.GetPixel(x, y));
        };
        EXPECT_EQ(CellFault(c, kCell, ink, alone), "");
    }
}

// Italic kanji and kana of a vertical face lean along the column, as its
// Latin letters do, into the room the column keeps below its end: no ink is
// cut off at the column's sides. Every column of pixels then holds the
// upright picture's coverage, moved down.
TEST(TextBalloon, AVerticalFaceSlantsItalicDownTheColumnKeepingAllInk)
{
    constexpr int kCell = 40;
    for (const bool antialias : {true, false}) {
        CTextBalloon b = PixelBalloon(kCell, {"漢字あ", "字"});
        b.faceName = std::string("@") + kFixedFace;
        b.vertical = 1;
        const auto columnSums = [antialias](const CTextBalloon& balloon) {
            std::vector<int> sums;
            if (antialias) {
                CImage32 picture;
                EXPECT_TRUE(balloon.Render32(picture, 600));
                sums.assign(picture.width, 0);
                for (int y = 0; y < picture.height; ++y)
                    for (int x = 0; x < picture.width; ++x) sums[x] += AlphaOf(picture.GetPixel(x, y));
            } else {
                CImage1 bits;
                EXPECT_TRUE(balloon.Render1(bits, 600));
                sums.assign(bits.width, 0);
                for (int y = 0; y < bits.height; ++y)
                    for (int x = 0; x < bits.width; ++x) sums[x] += bits.GetPixel(x, y);
            }
            return sums;
        };
        const std::vector<int> upright = columnSums(b);
        b.italic = 1;
        EXPECT_EQ(columnSums(b), upright) << (antialias ? "antialiased" : "1-bit");
    }
}

TEST(TextBalloon, AVerticalFaceSetsItsColumnAsPrintedIn32And1Bit)
{
    constexpr int kCell = 40;
    for (const bool antialias : {true, false}) {
        CTextBalloon column = PixelBalloon(kCell, {ColumnText().c_str()});
        column.faceName = std::string("@") + kFixedFace;
        column.vertical = 1;
        CImage32 picture;
        CImage1 bits;
        if (antialias)
            ASSERT_TRUE(column.Render32(picture, 600));
        else
            ASSERT_TRUE(column.Render1(bits, 600));
        const auto ink = [&](int x, int y) {
            if (!antialias) return x < bits.width && y < bits.height && bits.GetPixel(x, y) != 0;
            return x < picture.width && y < picture.height && DarkInk(picture.GetPixel(x, y));
        };
        EXPECT_EQ(antialias ? picture.width : bits.width, kCell);
        EXPECT_EQ(ColumnFaults(kFixedFace, kCell, antialias, ink, 0, 0), "") << antialias;
    }
    // A plain face with vertical writing, as documents store it, keeps its
    // turned lines: the kanji lies on its side.
    CTextBalloon stored = PixelBalloon(kCell, {ColumnText().c_str()});
    stored.vertical = 1;
    CImage32 picture;
    ASSERT_TRUE(stored.Render32(picture, 600));
    EXPECT_NE(
        ColumnFaults(
            kFixedFace, kCell, true,
            [&](int x, int y) { return x < picture.width && y < picture.height && DarkInk(picture.GetPixel(x, y)); }, 0,
            0),
        "");
}

// FNV-1a of a picture's size and pixels.
uint64_t PictureHash(const CImage32& image)
{
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](uint32_t v) {
        for (int i = 0; i < 4; ++i, v >>= 8) h = (h ^ (v & 0xFF)) * 1099511628211ull;
    };
    mix(image.width);
    mix(image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) mix(image.GetPixel(x, y));
    }
    return h;
}

// Glyphs too large to keep are measured without being drawn; their
// pictures are the ones recorded when every measure drew them, in every
// style that changes a glyph's outline or advance.
TEST(TextBalloon, LargeTextDrawsAsRecorded)
{
    struct Case { const char* face; bool bold, italic, underline, vertical; uint64_t hash32, hash1; } cases[] = {
        {kFixedFace, false, false, false, false, 9379141413951835850u, 9097468215880405545u},
        {kFixedFace, true, false, true, false, 4204425604250916892u, 3856005546828726632u},
        {"MS UI Gothic", false, true, false, false, 2340650760605963003u, 15237209922716020856u},
        {"@ＭＳ ゴシック", true, false, false, true, 8499592281570676787u, 17774330856608626328u},
    };
    for (const auto& k : cases) {
        CTextBalloon b = PixelBalloon(600, {"Wあ、", "ょ"});
        b.faceName = k.face;
        b.bold = k.bold;
        b.italic = k.italic;
        b.underline = k.underline;
        b.vertical = k.vertical;
        CImage32 picture;
        ASSERT_TRUE(b.Render32(picture, 600));
        EXPECT_EQ(PictureHash(picture), k.hash32) << k.face << " " << picture.width << "x" << picture.height;
        CImage1 bits;
        ASSERT_TRUE(b.Render1(bits, 600));
        CImage32 spread(bits.width, bits.height);
        for (int y = 0; y < bits.height; ++y)
            for (int x = 0; x < bits.width; ++x) spread.SetPixel(x, y, bits.GetPixel(x, y));
        EXPECT_EQ(PictureHash(spread), k.hash1) << k.face << " 1-bit";
    }
}

// A part of the picture is the picture's own pixels there, in every writing
// direction and style that moves ink beyond its cell; a part reaching past
// the picture is clipped to it, one missing it draws nothing.
TEST(TextBalloon, APartIsThePicturesOwnPixels)
{
    struct Case { const char* face; bool italic, vertical; uint8_t alignment; } cases[] = {
        {kFixedFace, false, false, CTextBalloon::kAlignLeft},
        {kFixedFace, true, false, CTextBalloon::kAlignCentre},
        {"@ＭＳ ゴシック", false, true, CTextBalloon::kAlignRight},
        {"@ＭＳ ゴシック", true, true, CTextBalloon::kAlignLeft},
        {"DejaVu Sans", true, true, CTextBalloon::kAlignCentre},
    };
    for (const auto& k : cases) {
        CTextBalloon b = PixelBalloon(40, {"縦書きgyテキスト", "", "Wあ、ょjf"});
        b.faceName = k.face;
        b.italic = k.italic;
        b.vertical = k.vertical;
        b.alignment = k.alignment;
        b.textColor = 0xFF336699;
        CImage32 whole;
        ASSERT_TRUE(b.Render32(whole, 72));
        const TClipSize size = b.Size32(72);
        ASSERT_EQ(size.width, whole.width);
        ASSERT_EQ(size.height, whole.height);
        const NRECT parts[] = {
            {0, 0, whole.width, whole.height},
            {7, 13, 30, 50},
            {whole.width - 25, whole.height - 17, 120, 300},
            {-40, -6, 120, 300},
            {whole.width / 2, -100, 3, whole.height + 200},
        };
        for (const NRECT& asked : parts) {
            NRECT part = asked;
            CImage32 picture;
            ASSERT_TRUE(b.Render32Part(picture, 72, part)) << k.face;
            NRECT expected;
            expected.Intersect(asked, NRECT(0, 0, whole.width, whole.height));
            ASSERT_EQ(part, expected) << k.face;
            ASSERT_EQ(picture.width, part.width);
            ASSERT_EQ(picture.height, part.height);
            int differing = 0;
            for (int y = 0; y < part.height; ++y) {
                for (int x = 0; x < part.width; ++x)
                    differing += picture.GetPixel(x, y) != whole.GetPixel(part.x + x, part.y + y);
            }
            EXPECT_EQ(differing, 0) << k.face << " vertical " << k.vertical << " at " << asked.x << "," << asked.y;
        }
        NRECT missing(whole.width, 0, 10, 10);
        CImage32 untouched(2, 3);
        EXPECT_FALSE(b.Render32Part(untouched, 72, missing));
        EXPECT_TRUE(missing.IsEmpty());
        EXPECT_EQ(untouched.width, 2);
    }
}

// Sizes and spacings a damaged file may hold, with lines long or many
// enough that the text would reach past any coordinate: the measure holds
// at the largest size a picture could be asked for (and is then refused
// for want of memory), in either writing direction.
TEST(TextBalloon, TextReachingPastEveryCoordinateMeasuresAsTheLargest)
{
    const std::string longLine(70000, 'W');
    struct Case { double size, charSpacing, lineSpacing; bool italic; size_t lines; const char* line; } cases[] = {
        {1, 32760, 0, false, 1, longLine.c_str()},
        {32760, 32760, 0, true, 1, longLine.c_str()},
        {1, 0, 32760, false, 70000, "A"},
        {1, -32760, -32760, true, 70000, "AB"},
    };
    for (const auto& k : cases) {
        CTextBalloon b = PixelBalloon(k.size, {});
        b.charSpacing = k.charSpacing;
        b.lineSpacing = k.lineSpacing;
        b.italic = k.italic;
        b.lines.assign(k.lines, k.line);
        for (uint8_t vertical : {0, 1}) {
            b.vertical = vertical;
            const TClipSize size = b.Size32(600);
            const int32_t across = vertical ? size.height : size.width, down = vertical ? size.width : size.height;
            EXPECT_GE(across, 1) << k.size << " " << k.charSpacing << " " << k.lineSpacing;
            EXPECT_GE(down, 1) << k.size << " " << k.charSpacing << " " << k.lineSpacing;
            if (k.charSpacing > 0) EXPECT_EQ(across, INT32_MAX);
            if (k.lineSpacing > 0) EXPECT_EQ(down, INT32_MAX);
        }
    }
}

}  // namespace
}  // namespace vorn
