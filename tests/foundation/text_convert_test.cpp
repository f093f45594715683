/*
 * Checks the conversions between text and numbers, booleans, hexadecimal, paths, UTF-8 characters
 * and dates. The functions keep no state between calls here, so most tests are tables of inputs
 * and expected texts, chosen around the odd cases: missing parts, malformed digits, multi-byte
 * characters and values wider than their field. Only the tests that touch the clock or the time
 * zone need special care to give the same result everywhere.
 */
#include "foundation/text_convert.h"

#include <gtest/gtest.h>

#include <ctime>

namespace vorn {
namespace {

TEST(TextConvert, NumbersAndBooleans)
{
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would not
    // be an int constant.
    EXPECT_EQ(IntToString(-2147483647 - 1), "-2147483648");
    // Six significant digits with trailing zeros dropped: 2/3 is rounded to 0.666667, and 1e6,
    // which needs seven digits, switches to exponent form.
    struct Case { double v; const char* text; } doubles[] = {
        {0.5, "0.5"}, {100, "100"}, {0.1, "0.1"}, {2.0 / 3, "0.666667"},
        {1.0, "1"}, {1e6, "1e+06"}, {-0.25, "-0.25"},
    };
    for (auto& k : doubles) EXPECT_EQ(DoubleToString(k.v), k.text) << k.v;
    EXPECT_EQ(DoubleToStringFixed(3.14159, 3), "3.142");
    EXPECT_EQ(DoubleToStringFixed(2, 2), "2.00");
    EXPECT_EQ(DoubleToStringFixed(1e10, 3), "10000000000.000");
    EXPECT_EQ(BoolToString(true), "true");
    EXPECT_EQ(BoolToString(false), "false");
}

TEST(TextConvert, ParseBoolIsExactAndCaseSensitive)
{
    EXPECT_TRUE(ParseBool("true", false));
    EXPECT_FALSE(ParseBool("false", true));
    // Anything but the two exact words returns the fallback, so each text is tried with both
    // fallbacks to show that it decides nothing itself.
    for (const char* other : {"True", "TRUE", " true", "", "1"}) {
        EXPECT_TRUE(ParseBool(other, true)) << other;
        EXPECT_FALSE(ParseBool(other, false)) << other;
    }
    EXPECT_FALSE(StringToBool("yes"));
}

TEST(TextConvert, Hexadecimal)
{
    EXPECT_EQ(ByteToHexLower(10), "0a");
    EXPECT_EQ(ByteToHexLower(255), "ff");
    EXPECT_EQ(IntToHex(255, 6), "0000FF");
    EXPECT_EQ(IntToHex(0, 0), "0");
    EXPECT_EQ(IntToHex(0xFFFFFFFFu, 6), "FFFFFFFF");  // never cut
    EXPECT_EQ(IntToHex(1, 40).size(), 32u);           // at most 32 digits
    EXPECT_EQ(IntToHex(0xFF0040FFu, 8), "FF0040FF");

    // Each digit shifts the value left by four bits, so only the last eight digits survive: the
    // leading 7 of nine digits drops out. In "1g" the result is 1·16 + 0 = 0x10.
    struct Case { const char* text; uint32_t v; } cases[] = {
        {"ff", 255}, {"FF", 255}, {"00ff", 255}, {"80000000", 0x80000000u},
        {"FFFFFFFF", 0xFFFFFFFFu}, {"712345678", 0x12345678u}, {"", 0},
        {"1g", 0x10},  // a non-digit counts as 0 and keeps its place
    };
    for (auto& k : cases) EXPECT_EQ(HexToInt(k.text), k.v) << k.text;
}

TEST(TextConvert, LowerCaseKeepsMultiByteText)
{
    EXPECT_EQ(LowerCase("A.PNG"), "a.png");
    EXPECT_EQ(LowerCase("\xE3\x83\xAC.KEL"), "\xE3\x83\xAC.kel");
}

TEST(TextConvert, PathParts)
{
    // The directory keeps its final slash, so directory and name joined give the path again. The
    // extension is sought in the name alone, from its last dot, which makes ".png" all extension
    // and leaves "/my.dir/file" with none.
    struct Case { const char* path; const char* name; const char* ext; const char* dir; } cases[] = {
        {"a.png", "a.png", ".png", ""},
        {"/home/u/", "", "", "/home/u/"},
        {"/my.dir/file", "file", "", "/my.dir/"},
        {"a.tar.gz", "a.tar.gz", ".gz", ""},
        {".png", ".png", ".png", ""},
        {"/a/b.png", "b.png", ".png", "/a/"},
        {"/\xE3\x83\xAC/\xE7\x94\xBB.kel", "\xE7\x94\xBB.kel", ".kel", "/\xE3\x83\xAC/"},
    };
    for (auto& k : cases) {
        EXPECT_EQ(FileNameOf(k.path), k.name) << k.path;
        EXPECT_EQ(ExtensionOf(k.path), k.ext) << k.path;
        EXPECT_EQ(DirectoryOf(k.path), k.dir) << k.path;
    }
}

TEST(TextConvert, ReplaceExtensionWorksOnTheFileName)
{
    EXPECT_EQ(ReplaceExtension("/doc/b.kel", ".kelbin"), "/doc/b.kelbin");
    EXPECT_EQ(ReplaceExtension("/doc/b.kelbin", ".kel"), "/doc/b.kel");
    EXPECT_EQ(ReplaceExtension("/doc/", ".kel"), "/doc/");
    // A dot in a folder name is not the extension.
    EXPECT_EQ(ReplaceExtension("/dir.v2/file", ".kel"), "/dir.v2/file");
    EXPECT_EQ(ReplaceExtension("a.tar.gz", ".zip"), "a.tar.zip");
}

TEST(TextConvert, AppendPathDelimiterOnlyWhereMissing)
{
    EXPECT_EQ(AppendPathDelimiter("/doc/"), "/doc/");
    EXPECT_EQ(AppendPathDelimiter("/doc"), "/doc/");
    EXPECT_EQ(AppendPathDelimiter("/絵"), "/絵/");  // ends in a multi-byte character
    // An empty path turns into the root directory, so a caller that means the current directory
    // must not pass it through here.
    EXPECT_EQ(AppendPathDelimiter(""), "/");
}

TEST(TextConvert, Utf8Characters)
{
    EXPECT_TRUE(IsSingleByteChar('a'));
    EXPECT_TRUE(IsSingleByteChar(0x83));   // a continuation byte
    EXPECT_FALSE(IsSingleByteChar(0xC3));
    EXPECT_FALSE(IsSingleByteChar(0xE3));
    EXPECT_FALSE(IsSingleByteChar(0xF0));
    EXPECT_EQ(Utf8CharLength(0xE3), 3);
    EXPECT_EQ(Utf8CharLength(0xF4), 4);
    // 0xFF cannot start a character; a length of 1 lets a walk through malformed text still move
    // forward.
    EXPECT_EQ(Utf8CharLength(0xFF), 1);
}

TEST(TextConvert, ZeroPadAndDates)
{
    // The width is a minimum and is capped at four: 5 with six digits gives "0005", while 12345
    // keeps all its digits.
    struct Case { int v, digits; const char* text; } cases[] = {
        {7, 2, "07"}, {9, 4, "0009"}, {2024, 4, "2024"}, {5, 6, "0005"},
        {12345, 4, "12345"}, {42, 1, "42"},
    };
    for (auto& k : cases) EXPECT_EQ(ZeroPad(k.v, k.digits), k.text) << k.v;
    EXPECT_EQ(DateTextCompact(2009, 3, 7), "20090307");
    EXPECT_EQ(TimeTextCompact(4, 5, 6), "040506");
    EXPECT_EQ(DateText(2009, 3, 7, "/"), "2009/03/07");
    // The separator passed in stands only before the seconds; the colon after the hours is fixed.
    EXPECT_EQ(TimeText(4, 5, 6, "."), "04:05.06");
    // The values depend on the clock, so only their lengths can be checked.
    EXPECT_EQ(LocalDateCompact().size(), 8u);
    EXPECT_EQ(LocalTimeCompact().size(), 6u);
}

TEST(TextConvert, DateTimeStampIsLocalTime)
{
    std::tm tm{};
    tm.tm_year = 2010 - 1900;
    tm.tm_mon = 0;
    tm.tm_mday = 1;
    tm.tm_sec = 1;
    // A negative value lets mktime work out whether daylight saving applies. As mktime reads the
    // fields as local time, the expected text does not depend on the machine's time zone.
    tm.tm_isdst = -1;
    EXPECT_EQ(DateTimeStamp(std::mktime(&tm)), "2010-01-01T00:00:01");
}

}  // namespace
}  // namespace vorn
