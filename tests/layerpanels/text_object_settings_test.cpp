/*
 * Fills a settings struct as the text dialog would, applies it to a text object and compares the
 * object's balloon and properties with what was typed. Numbers travel as strings, so the tests fix
 * which field is reported when one doesn't parse and what has already been written by then. The
 * last test checks the parsing, percent and clamping helpers on their own.
 */
#include "layerpanels/text_object_settings.h"

#include <gtest/gtest.h>

#include "layerpanels/dialog_fields.h"
#include "vector/font_list.h"
#include "vector/manga_vector.h"

namespace vorn {
namespace {

// The shared starting point for both settings tests, which then overwrite single fields. Its
// values differ from those the tests give their objects, so a setting that was not applied shows
// up.
TTextObjectSettings BoldRedSettings()
{
    TTextObjectSettings s;
    s.face = "Latin Face";
    s.bold = s.vertical = s.antialias = true;
    s.unit = 1;
    s.alignment = 2;
    s.colour = 0xFFFF0000;
    s.sizeText = "24";
    s.charSpacingText = "3";
    s.lineSpacingText = "5";
    s.lines = {"ふきだし😀", "second"};
    return s;
}

// Fields are taken in the order size, character spacing, line spacing. With "24", "" and "5" the
// size becomes 24, the empty field is reported, and both spacings keep 1 and 2 although "5" is a
// valid number.
TEST(TextObjectSettings, NumberFieldsApplyInOrderUpToTheFirstThatIsNoNumber)
{
    CFontList fonts;
    fonts.Add("Latin Face", 0);
    struct TCase {
        const char *size, *charSpacing, *lineSpacing;
        int bad;
        double wantSize, wantChar, wantLine;
    };
    // The object starts at size 10 with spacings 1 and 2.
    const TCase cases[] = {
        {"24", "3", "5", kTextFieldNone, 24, 3, 5},  {"abc", "3", "5", kTextFieldSize, 10, 1, 2},
        {"24", "", "5", kTextFieldChar, 24, 1, 2},   {"24", "3", "1,5", kTextFieldLine, 24, 3, 2},
        {"nan", "3", "5", kTextFieldSize, 10, 1, 2},
    };
    for (const TCase& c : cases) {
        // A new object for each case, so no value applied by an earlier row can satisfy a later
        // one.
        CMangaVector text;
        text.MakeText("old");
        text.balloon.size = 10;
        text.balloon.charSpacing = 1;
        text.balloon.lineSpacing = 2;
        TTextObjectSettings s = BoldRedSettings();
        s.sizeText = c.size;
        s.charSpacingText = c.charSpacing;
        s.lineSpacingText = c.lineSpacing;
        EXPECT_EQ(ApplyTextSettings(s, true, fonts, 600, text), c.bad) << c.size << c.charSpacing << c.lineSpacing;
        EXPECT_DOUBLE_EQ(text.balloon.size, c.wantSize);
        EXPECT_DOUBLE_EQ(text.balloon.charSpacing, c.wantChar);
        EXPECT_DOUBLE_EQ(text.balloon.lineSpacing, c.wantLine);
        // Styles, colour and font apply whatever the numbers say.
        EXPECT_TRUE(text.balloon.bold && text.balloon.vertical && text.prop.antialias);
        EXPECT_EQ(text.prop.color, 0xFFFF0000u);
        EXPECT_EQ(text.balloon.faceName, "Latin Face");
        EXPECT_EQ(text.balloon.charSet, 0);
        EXPECT_EQ(text.GetName(), "ふきだし😀");  // whole characters, as typed
    }
}

TEST(TextObjectSettings, WithoutLinesNothingAppliesAndSizesKeepToTheCanvas)
{
    CFontList fonts;
    CMangaVector text;
    text.MakeText("kept");
    text.balloon.lines = {"kept"};
    TTextObjectSettings s = BoldRedSettings();
    s.lines.clear();
    // The result is the same as for success, so it does not tell a caller that nothing was
    // applied.
    EXPECT_EQ(ApplyTextSettings(s, true, fonts, 600, text), kTextFieldNone);
    EXPECT_FALSE(text.balloon.bold);
    EXPECT_EQ(text.balloon.lines, std::vector<std::string>{"kept"});

    // Without text the lines stay and the settings apply; an unlisted face
    // has character set 0. A size past what a canvas can show is held to it,
    // in points at the resolution, and spacings tighten by a character at most.
    s.sizeText = "1e9";
    s.charSpacingText = "-1e9";
    s.unit = 0;
    EXPECT_EQ(ApplyTextSettings(s, false, fonts, 600, text), kTextFieldNone);
    EXPECT_EQ(text.balloon.lines, std::vector<std::string>{"kept"});
    EXPECT_DOUBLE_EQ(text.balloon.size, MaxTextSize(0, 600));
    EXPECT_NEAR(text.balloon.ToPixels(text.balloon.size, 600), 32760, 1e-6);
    EXPECT_DOUBLE_EQ(text.balloon.charSpacing, -text.balloon.size);
    EXPECT_EQ(text.balloon.charSet, 0);
}

TEST(DialogFields, NumbersPercentsAndLimits)
{
    struct TCase {
        const char* text;
        bool ok;
        double value;
    };
    const TCase cases[] = {{"12.5", true, 12.5}, {"-3", true, -3},  {"", false, 7},    {"abc", false, 7},
                           {"1e999", false, 7},  {"inf", false, 7}, {"12px", false, 7}};
    for (const TCase& c : cases) {
        // 7 is a marker: a failed parse must leave the caller's value untouched.
        double value = 7;
        EXPECT_EQ(ParseFieldNumber(c.text, value), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
    // 128 of 255 is 50.2 percent and 254 is 99.6, so only the second tells rounding from
    // truncating.
    EXPECT_EQ(AlphaPercentRounded(128), "50%");
    EXPECT_EQ(AlphaPercentRounded(254), "100%");
    EXPECT_EQ(AlphaPercentTruncated(254), "99%");
    // Lengths are held to at least 1, while positions may go negative, down to -32760.
    EXPECT_DOUBLE_EQ(ClampLength(0.2), 1);
    EXPECT_DOUBLE_EQ(ClampLength(1e12), 32760);
    EXPECT_DOUBLE_EQ(ClampPosition(-1e12), -32760);
    EXPECT_NE(NotANumberMessage("線幅").find("線幅"), std::string::npos);
}

}  // namespace
}  // namespace vorn
