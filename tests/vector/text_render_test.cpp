/*
 * Checks text output from the font face up to whole strings. CTextFace is opened from a TFontSpec
 * and then asked for metrics or for runs of coverage; CTextRender lays characters side by side,
 * returns their box, and either measures or draws into the image set in a TTextTarget. The
 * expected metrics are those of particular installed fonts, so they hold where the face names
 * resolve to the families listed. Drawing is judged by counting changed pixels, which requires a
 * freshly filled image before each count.
 */
#include "vector/text_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vorn {
namespace {

const char kJapaneseFace[] = "ＭＳ ゴシック";  // maps to the fixed-pitch IPA Gothic
const char kUiFace[] = "MS UI Gothic";        // maps to the proportional IPA P Gothic

// Counts pixels that are no longer opaque white, so the image must have been filled with
// 0xFFFFFFFF first. Faint antialiased edge pixels count as much as solid ones.
int InkCount(const CImage32& image)
{
    int n = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) n += image.GetPixel(x, y) != 0xFFFFFFFFu;
    }
    return n;
}

TEST(TextFace, SizesAndAdvancesOfTheInstalledFaces)
{
    // The smaller rows agree with the 100-high ones scaled and rounded: an advance of 64 at height
    // 100 gives 7.68 at height 12, expected as 8, and 10.24 at height 16, expected as 10.
    struct Case { const char* face; int height; const char* family; int ascent, advanceA, advanceKana; } cases[] = {
        {kUiFace, 100, "IPAPGothic", 88, 64, 92},
        {kUiFace, 12, "IPAPGothic", 11, 8, 11},
        {kJapaneseFace, 16, "IPAGothic", 14, 8, 16},
        {"ＭＳ Ｐゴシック", 16, "IPAPGothic", 14, 10, 15},
        {"DejaVu Sans", 100, "DejaVu Sans", 80, 59, 52},
        {"No Such Face", 16, "IPAPGothic", 14, 10, 15},  // falls back to Japanese, not to nothing
    };
    for (const auto& k : cases) {
        TFontSpec request;
        request.face = k.face;
        request.height = k.height;
        request.antialias = true;
        CTextFace face;
        ASSERT_TRUE(face.Open(request)) << k.face;
        EXPECT_EQ(face.ChosenFamily(), k.family) << k.face;
        EXPECT_EQ(face.Height(), k.height) << k.face;
        EXPECT_EQ(face.Ascent(), k.ascent) << k.face;
        EXPECT_EQ(face.Advance('A'), k.advanceA) << k.face;
        EXPECT_EQ(face.Advance(U'あ'), k.advanceKana) << k.face;
    }
}

// Glyphs are drawn once for the process and copied after: a face draws a
// character again as it drew it first, and faces of another height or style
// on the same font file never take each other's glyphs. Glyphs too large to
// keep are drawn afresh each time.
TEST(TextFace, DrawnGlyphsAreKeptApartBySizeAndStyle)
{
    // Collects the runs that Draw hands to its callback into a square of coverage bytes, so two
    // drawings can be compared as plain vectors. The glyph starts 5 pixels in, and ink falling
    // outside the square is dropped rather than written past the buffer.
    auto draw = [](const CTextFace& face) {
        const int side = face.Height() + 10;
        std::vector<uint8_t> picture(static_cast<size_t>(side) * side);
        face.Draw('A', 5, 5, [&](int x, int y, int count, const uint8_t* coverage) {
            for (int i = 0; i < count; ++i)
                if (x + i >= 0 && x + i < side && y >= 0 && y < side) picture[y * side + x + i] = coverage[i];
        });
        return picture;
    };
    auto font = [](int height, bool bold, bool italic, bool antialias) {
        TFontSpec request;
        request.face = kUiFace;
        request.height = height;
        request.bold = bold;
        request.italic = italic;
        request.antialias = antialias;
        return request;
    };
    // The first font is the reference; the others change one property of it each: bold, italic,
    // antialiasing or height. The 600-high one stands for glyphs too large to keep.
    const TFontSpec fonts[] = {font(16, false, false, true), font(16, true, false, true),
                               font(16, false, true, true),  font(16, false, false, false),
                               font(17, false, false, true), font(600, false, false, true)};
    std::vector<std::vector<uint8_t>> pictures;
    for (const TFontSpec& request : fonts) {
        CTextFace face, again;
        ASSERT_TRUE(face.Open(request) && again.Open(request));
        const auto first = draw(face);
        EXPECT_EQ(draw(face), first) << request.height;
        // A second face opened from the same request must give the same picture as the first.
        EXPECT_EQ(draw(again), first) << request.height;
        // Guards against blank pictures, which would satisfy the equality checks above without a
        // glyph being drawn.
        EXPECT_NE(std::count(first.begin(), first.end(), 0), static_cast<long>(first.size())) << request.height;
        pictures.push_back(first);
    }
    for (size_t i = 1; i < pictures.size(); ++i) EXPECT_NE(pictures[i], pictures[0]) << "font " << i;
}

TEST(TextFace, Utf8Characters)
{
    // A truncated sequence and a stray continuation byte both give U+FFFD and consume one byte, so
    // a caller stepping by the result still moves forward. The end of the string gives 0 bytes.
    struct Case { const char* text; int bytes; char32_t c; } cases[] = {
        {"A", 1, 'A'}, {"é", 2, 0xE9}, {"あ", 3, 0x3042}, {"ｱ", 3, 0xFF71},
        {"\xF0\x9F\x98\x80", 4, 0x1F600}, {"\xE3\x81", 1, 0xFFFD}, {"\x80", 1, 0xFFFD}, {"", 0, 0},
    };
    for (const auto& k : cases) {
        // Starts at a value no case expects, so the check on the empty string shows that 0 was
        // really written.
        char32_t c = 1;
        EXPECT_EQ(DecodeUtf8Char(k.text, c), k.bytes) << k.text;
        EXPECT_EQ(c, k.c) << k.text;
    }
}

TEST(TextRender, MeasuresCharacterByCharacter)
{
    CTextRender r;
    r.SetFont(kJapaneseFace, 128);
    r.SetSize(16);
    // With neither image set and the last argument false, the calls below just fill in the box.
    const TTextTarget none;
    NRECT box;
    r.DrawText(none, "", 5, 5, box, false);
    EXPECT_TRUE(box.IsEmpty());

    // Two multi-byte characters advance twice, three bytes each.
    r.Begin();
    const char* text = "あい";
    NRECT first, second;
    // The result is the number of bytes consumed, which is where the next character starts; the
    // width of the box says how far to move the pen, here from 10 to 26.
    ASSERT_EQ(r.DrawChar(none, text, 10, 20, false, first, false), 3);
    ASSERT_EQ(r.DrawChar(none, text + 3, 10 + first.width, 20, false, second, false), 3);
    r.End();
    EXPECT_EQ(first, NRECT(10, 20, 16, 16));
    EXPECT_EQ(second, NRECT(26, 20, 16, 16));

    // A half-width katakana is one character; the box height is the line's,
    // whatever the characters.
    r.DrawText(none, "ｱ", 0, 0, box, false);
    EXPECT_EQ(box, NRECT(0, 0, 8, 16));
    r.DrawText(none, "__", 0, 0, box, false);
    EXPECT_EQ(box.height, 16);

    // Spacing follows every character, the last one too.
    r.DrawText(none, "abcde", 0, 0, box, false);
    // Five characters with a spacing of 3 must widen the line by 15, not by the 12 that gaps
    // between them would give.
    const int plain = box.width;
    r.SetSpacing(3);
    r.DrawText(none, "abcde", 0, 0, box, false);
    EXPECT_EQ(box.width, plain + 15);
}

TEST(TextRender, DrawsInkInto32And1BitImages)
{
    CTextRender r;
    r.SetFont(kUiFace, 128);
    r.SetSize(24);
    r.SetColor(0xFF0000FF, 0xFFFFFFFF);
    r.SetAntialias(true);
    CImage32 image(100, 30);
    image.Fill(0xFFFFFFFF);
    TTextTarget target;
    target.image32 = &image;
    NRECT box;
    r.DrawText(target, "Ag", 2, 2, box, true);
    const int plainInk = InkCount(image);
    EXPECT_GT(plainInk, 40);
    bool partial = false, full = false;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const TBpp32 p = image.GetPixel(x, y);
            // Ink may reach up to 2 pixels past either side of the box, since a glyph's shape need
            // not stay within its advance; beyond that the background must be untouched.
            EXPECT_TRUE((x >= box.x - 2 && x < box.x + box.width + 2) || p == 0xFFFFFFFFu);
            // Full coverage leaves exactly the text colour, while a value between text and
            // background marks a blended edge.
            full |= p == 0xFF0000FFu;
            partial |= p != 0xFFFFFFFFu && p != 0xFF0000FFu;
        }
    }
    EXPECT_TRUE(full);
    EXPECT_TRUE(partial);  // antialiased edges

    // Without antialiasing every pixel is ink or untouched; underline and
    // strike-out add ink across the advance; bold is synthesised.
    r.SetAntialias(false);
    image.Fill(0xFFFFFFFF);
    r.DrawText(target, "Ag", 2, 2, box, true);
    // Serves as the baseline for the styled drawings and for the 1-bit image below.
    const int monoInk = InkCount(image);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const TBpp32 p = image.GetPixel(x, y);
            EXPECT_TRUE(p == 0xFFFFFFFFu || p == 0xFF0000FFu);
        }
    }
    for (auto style : {&CTextRender::SetUnderline, &CTextRender::SetStrikeOut, &CTextRender::SetBold}) {
        // A new renderer for each style keeps the previous one from carrying over into the count.
        CTextRender styled;
        styled.SetFont(kUiFace, 128);
        styled.SetSize(24);
        (styled.*style)(true);
        image.Fill(0xFFFFFFFF);
        styled.DrawText(target, "Ag", 2, 2, box, true);
        EXPECT_GT(InkCount(image), monoInk + 10) << box.width;
    }

    // 1-bit targets get set bits.
    CImage1 bits;
    EXPECT_TRUE(bits.Create(100, 30));
    // The count below takes in every set bit of the image, so it has to start cleared.
    bits.Fill(0);
    TTextTarget target1;
    target1.image1 = &bits;
    r.SetColor(0xFFFFFFFF, 0xFF000000);
    r.DrawText(target1, "Ag", 2, 2, box, true);
    int set = 0;
    for (int y = 0; y < bits.height; ++y) {
        for (int x = 0; x < bits.width; ++x) set += bits.GetPixel(x, y);
    }
    // Antialiasing is still off in r, and text, size and position are unchanged, so the same
    // pixels must be inked as in the 32-bit image.
    EXPECT_EQ(set, monoInk);
}

}  // namespace
}  // namespace vorn
