/*
 * Checks how a tool window's place is written to a settings section, read back and applied to a
 * form. Reading starts from the values the caller passes in, fills in what the section holds and
 * refuses a section with unusable entries. Loading onto a form is more lenient about sizes: it
 * moves the window and leaves its size alone.
 */
#include "view/gui/tool_window_place.h"

#include <gtest/gtest.h>

#include "foundation/config_file.h"
#include "platform/gui/form.h"
#include "support/temp_folder.h"

namespace vorn {
namespace {

// Rectangles are x, y, width, height. The second monitor stands to the right of the first and
// covers x from 1920 up to 3200.
const std::vector<NRECT> kMonitors = {NRECT(0, 0, 1920, 1080), NRECT(1920, 0, 1280, 1024)};
const char* const kSection = "NaviWindow";

using ToolWindowPlaceFile = TempFolderTest;

TEST_F(ToolWindowPlaceFile, RoundTripsThroughTheSettingsFile)
{
    CConfigFile config;
    // Left 2000 lies on the second monitor, so the place passes the monitor check when it is read
    // again.
    WriteToolWindowPlace(config, kSection, TToolWindowPlace{NRECT(2000, 40, 230, 200), false});
    ASSERT_TRUE(config.Save(dir + "config.xml"));
    CConfigFile reread;
    ASSERT_TRUE(reread.Load(dir + "config.xml"));
    TToolWindowPlace place;
    ASSERT_TRUE(ReadToolWindowPlace(reread, kSection, kMonitors, place));
    EXPECT_EQ(place.rect.x, 2000);
    EXPECT_EQ(place.rect.y, 40);
    EXPECT_EQ(place.rect.width, 230);
    EXPECT_EQ(place.rect.height, 200);
    EXPECT_FALSE(place.visible);
}

// Left alone is enough for a section to count. Missing keys keep the caller's values, except
// visibility: without a Visible entry the window is shown, even though false was passed in.
TEST(ToolWindowPlace, PartialSectionKeepsTheCurrentValuesAndShows)
{
    CConfigFile config;
    config.SetNum(kSection, "Left", 300);
    TToolWindowPlace place{NRECT(10, 20, 230, 200), false};
    ASSERT_TRUE(ReadToolWindowPlace(config, kSection, kMonitors, place));
    EXPECT_EQ(place.rect.x, 300);
    EXPECT_EQ(place.rect.y, 20);
    EXPECT_EQ(place.rect.width, 230);
    EXPECT_TRUE(place.visible);
}

// Each case spoils one thing, and reading must then return false with the caller's position
// untouched, so a half-read place never gets through. A value of the wrong type is refused even
// when its text is a number, as with Left given as "12".
TEST(ToolWindowPlace, HostileSectionsTakeTheDefaultPlacement)
{
    struct TCase {
        const char* what;
        void (*fill)(CConfigFile&);
    } cases[] = {
        {"no Left", [](CConfigFile& c) { c.SetNum(kSection, "Top", 10); }},
        {"Left as text", [](CConfigFile& c) { c.SetString(kSection, "Left", "12"); }},
        {"Top as text",
         [](CConfigFile& c) {
             c.SetNum(kSection, "Left", 10);
             c.SetString(kSection, "Top", "x");
         }},
        {"Visible as number",
         [](CConfigFile& c) {
             c.SetNum(kSection, "Left", 10);
             c.SetNum(kSection, "Visible", 1);
         }},
        {"off every monitor",
         [](CConfigFile& c) {
             // With the caller's width of 230 the window would end at x = -4770, left of both
             // monitors.
             c.SetNum(kSection, "Left", -5000);
             c.SetNum(kSection, "Top", 100);
         }},
        {"below the desktop",
         [](CConfigFile& c) {
             c.SetNum(kSection, "Left", 100);
             // The taller monitor ends at y = 1080, so a top of 1100 is below both.
             c.SetNum(kSection, "Top", 1100);
         }},
        {"no width",
         [](CConfigFile& c) {
             c.SetNum(kSection, "Left", 100);
             c.SetNum(kSection, "Width", 0);
         }},
        {"huge height",
         [](CConfigFile& c) {
             c.SetNum(kSection, "Left", 100);
             c.SetNum(kSection, "Height", 2000000000);
         }},
    };
    for (const TCase& c : cases) {
        CConfigFile config;
        c.fill(config);
        TToolWindowPlace place{NRECT(7, 8, 230, 200), true};
        EXPECT_FALSE(ReadToolWindowPlace(config, kSection, kMonitors, place)) << c.what;
        EXPECT_EQ(place.rect.x, 7) << c.what;
        EXPECT_EQ(place.rect.y, 8) << c.what;
    }
}

// With an empty monitor list there is nothing to compare against, so a position that fails above
// is accepted.
TEST(ToolWindowPlace, UnknownMonitorsAcceptAnyPlace)
{
    CConfigFile config;
    config.SetNum(kSection, "Left", -5000);
    TToolWindowPlace place;
    place.rect = NRECT(0, 0, 230, 200);
    EXPECT_TRUE(ReadToolWindowPlace(config, kSection, {}, place));
}

TEST(ToolWindowPlace, LoadTakesNoSizeBeyondTheLargestWindow)
{
    // The sides are zero, a negative, the first value past the limit and the largest integer.
    for (const int32_t side : {0, -5, kMaxToolWindowSide + 1, INT32_MAX}) {
        CConfigFile config;
        // Both pairs of keys get the bad side, so each size mode below meets it whichever pair it
        // reads.
        for (const char* key : {"Width", "Height", "ClientWidth", "ClientHeight"}) config.SetNum(kSection, key, side);
        config.SetNum(kSection, "Left", 10);
        config.SetNum(kSection, "Top", 10);
        for (const TPlaceSize size : {TPlaceSize::kPlace, TPlaceSize::kClient}) {
            TForm form;
            form.SetBounds(50, 50, 230, 200);
            // The sizes are noted before loading, because the test expects them unchanged whatever
            // the platform made of the requested bounds.
            const int width = form.Place().width(), clientWidth = form.ClientWidth();
            ASSERT_TRUE(LoadToolWindowPlace(form, config, kSection, size)) << side;
            // The form started at x = 50, so 10 shows that the position was taken although the
            // size was not.
            EXPECT_EQ(form.Place().x(), 10) << side;
            EXPECT_EQ(form.Place().width(), width) << side;
            EXPECT_EQ(form.ClientWidth(), clientWidth) << side;
        }
    }
}

}  // namespace
}  // namespace vorn
