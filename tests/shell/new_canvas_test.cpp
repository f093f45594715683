// The new-canvas dialog's pictures, paper presets and remembered choices.
#include <gtest/gtest.h>

#include <string>

#include "foundation/config_file.h"
#include "foundation/image32.h"
#include "shell/new_canvas_preview.h"
#include "shell/new_window_settings.h"
#include "shell/paper_presets.h"

namespace vorn {
namespace {

// The pixel positions checked below are worked out from this size and must be redone if it
// changes.
constexpr int kPreviewW = 121, kPreviewH = 153;
// The colour around the page, outside the fitted area.
constexpr TBpp32 kGround = 0xFF707070;

// True when blue exceeds red by more than 32. White, the checker's grey and the ground have equal
// channels and do not count, nor does pure red.
bool Bluish(TBpp32 c) { return (c & 0xFF) > (c >> 16 & 0xFF) + 32; }

TEST(NewCanvasPreview, A4AtSixHundredDpiIsCentredWithALineEveryCentimetre)
{
    CImage32 preview;
    ASSERT_TRUE(preview.Create(kPreviewW, kPreviewH));
    // The height sets the scale: 4960 x 153 / 7015 is 108.2, so the page is 108 wide, and half of
    // the 13 spare columns, rounded down, puts it at 6. It covers columns 6 to 113.
    DrawPagePreview(preview, 4960, 7015, 600, TCanvasBackground());
    // 4960 x 7015 fits as 108 x 153, from x 6.
    EXPECT_EQ(preview.GetPixel(5, 80), kGround);
    EXPECT_NE(preview.GetPixel(6, 80), kGround);
    EXPECT_NE(preview.GetPixel(113, 80), kGround);
    EXPECT_EQ(preview.GetPixel(114, 80), kGround);
    // 20 whole centimetres across give 21 lines, 29 down give 30; row 2 and
    // column 8 lie between lines.
    int columns = 0, rows = 0;
    // 4960 / 600 x 2.54 is 20.997 cm, just short of 21, which leaves 20 whole centimetres. Each
    // true result adds 1 to the count.
    for (int x = 0; x < kPreviewW; ++x) columns += Bluish(preview.GetPixel(x, 2));
    for (int y = 0; y < kPreviewH; ++y) rows += Bluish(preview.GetPixel(8, y));
    EXPECT_EQ(columns, 21);
    EXPECT_EQ(rows, 30);
    // Faint blue over the checker's white, alike on every line; the checker
    // between them.
    const TBpp32 line = preview.GetPixel(11, 2);
    EXPECT_EQ(preview.GetPixel(16, 2), line);
    // Equal red and green mean that the line only tints the white towards blue.
    EXPECT_EQ(line >> 8 & 0xFF, line >> 16 & 0xFF);
    EXPECT_GT(line >> 8 & 0xFF, 0xB0u);
    EXPECT_EQ(preview.GetPixel(8, 2), 0xFFFFFFFFu);
    EXPECT_EQ(preview.GetPixel(8, 6), 0xFFE0E0E0u);

    // No valid resolution: no grid; a coloured background fills the page.
    TCanvasBackground red;
    red.coloured = true;
    red.colour = 0xFFFF0000;
    // The same image is drawn again, so any grid left from the first drawing would show in the
    // count below.
    DrawPagePreview(preview, 4960, 7015, kNoGrid, red);
    int blue = 0;
    for (int x = 0; x < kPreviewW; ++x) blue += Bluish(preview.GetPixel(x, 0));
    EXPECT_EQ(blue, 0);
    EXPECT_EQ(preview.GetPixel(60, 76), 0xFFFF0000u);
}

TEST(NewCanvasPreview, SwatchIsFramedOverTheBackground)
{
    CImage32 swatch;
    ASSERT_TRUE(swatch.Create(40, 21));
    DrawBackgroundSwatch(swatch, TCanvasBackground());
    const TBpp32 frame = swatch.GetPixel(0, 0);  // black at half over white
    EXPECT_EQ(frame & 0xFF, frame >> 16 & 0xFF);
    // Half of 255 may round to 127 or 128, and the tolerance of 2 accepts either.
    EXPECT_NEAR(static_cast<int>(frame & 0xFF), 0x80, 2);
    EXPECT_EQ(swatch.GetPixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(swatch.GetPixel(5, 1), 0xFFE0E0E0u);
    TCanvasBackground green;
    green.coloured = true;
    green.colour = 0xFF00FF00;
    DrawBackgroundSwatch(swatch, green);
    EXPECT_EQ(swatch.GetPixel(20, 10), 0xFF00FF00u);
}

TEST(PaperPresets, A4AndAnUnknownIndex)
{
    std::string w, h;
    PaperPresetTexts(7, w, h);
    EXPECT_EQ(std::string(kPaperPresets[7].caption), "A4 ( 21.0 x 29.7 cm )");
    EXPECT_EQ(w + " " + h, "21.0 29.7");
    // One past the last preset and -1 are the nearest indexes outside the table; both give the
    // fallback of 10.0 by 10.0.
    PaperPresetTexts(kPaperPresetCount, w, h);
    EXPECT_EQ(w + " " + h, "10.0 10.0");
    PaperPresetTexts(-1, w, h);
    EXPECT_EQ(w + " " + h, "10.0 10.0");
}

TEST(NewWindowSettings, OutOfRangeKeysKeepTheirDefaultsAndAnInvalidDpiIsNotWritten)
{
    const struct {
        // Zero, a negative value and 10001 fall back to the default 600 and are not clamped to a
        // bound; 300 is accepted.
        int32_t dpi, expected;
    } resolutions[] = {{0, 600}, {-300, 600}, {10001, 600}, {300, 300}};
    for (const auto& r : resolutions) {
        CConfigFile config;
        config.SetNum(kNewWindowSection, "Dpi", r.dpi);
        config.SetNum(kNewWindowSection, "Width", 0);
        config.SetNum(kNewWindowSection, "Height", 7015);
        config.SetNum(kNewWindowSection, "Layer", 4);
        config.SetNum(kNewWindowSection, "UnitX", 3);
        config.SetNum(kNewWindowSection, "UnitY", 1);
        config.SetNum(kNewWindowSection, "ColorG", 300);
        config.SetNum(kNewWindowSection, "ColorB", 0);
        TNewWindowSettings s;
        LoadNewWindowSettings(config, s);
        EXPECT_EQ(s.dpi, r.expected) << r.dpi;
        // Each key is judged by itself: the bad width falls back to 2000 while the good height
        // beside it is kept.
        EXPECT_EQ(s.width, 2000);
        EXPECT_EQ(s.height, 7015);
        EXPECT_EQ(s.layer, 2);
        EXPECT_EQ(s.unitX, 0);
        EXPECT_EQ(s.unitY, 1);
        // Red has no key and green's 300 does not fit a byte, so both stay at FF; blue's 0 is
        // valid and is taken.
        EXPECT_EQ(s.colour, 0xFFFFFF00u);
    }

    CConfigFile config;
    config.SetNum(kNewWindowSection, "Dpi", 350);
    TNewWindowSettings s;
    s.dpi = 0;
    // The false marks the resolution as invalid, so the 350 already in the store must outlive the
    // 0 in the struct.
    SaveNewWindowSettings(config, s, false);
    int32_t dpi = 0;
    EXPECT_TRUE(config.GetNum(kNewWindowSection, "Dpi", dpi));
    EXPECT_EQ(dpi, 350);
    s.dpi = 1200;
    SaveNewWindowSettings(config, s, true);
    // The variable still holds 350 from the read above, so 1200 proves that the second save wrote
    // the key.
    config.GetNum(kNewWindowSection, "Dpi", dpi);
    EXPECT_EQ(dpi, 1200);
}

}  // namespace
}  // namespace vorn
