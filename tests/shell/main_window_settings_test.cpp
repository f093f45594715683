/*
 * Checks how the main window's settings and the view options held in a CMangaSystem travel to and
 * from a CConfigFile. Each test fills a store in memory, runs the load, the save or the language
 * reader on it, and compares the structs that come out. What a struct holds before a load matters,
 * because a key that is missing or not applied can leave that value standing. Between a save and a
 * later load the store is the only link.
 */
#include "shell/main_window_settings.h"

#include <gtest/gtest.h>

#include "foundation/config_file.h"
#include "view/manga_system.h"

namespace vorn {
namespace {

constexpr const char* S = kMainWindowSection;

TEST(MainWindowSettingsTest, FreshStoreGivesTheFullScreenPlaceAndDefaults)
{
    CConfigFile config;
    TMainWindowSettings s;
    // The place starts away from zero, so the zeros expected below prove that the load wrote them.
    s.left = 300;
    s.top = 200;
    CMangaSystem system;
    LoadMainWindowSettings(config, 1024, 740, s, system);
    EXPECT_EQ(s.left, 0);
    EXPECT_EQ(s.top, 0);
    // With no saved size the window takes the screen size passed to the load.
    EXPECT_EQ(s.width, 1024);
    EXPECT_EQ(s.height, 740);
    EXPECT_EQ(s.childClientWidth, 550);
    EXPECT_EQ(s.childClientHeight, 550);
    EXPECT_EQ(system.selectionDisplay, kSelectionAntsAndTint);
    EXPECT_FALSE(s.tabletModeRead);
}

TEST(MainWindowSettingsTest, NumbersAreClampedToTheirDialogsRanges)
{
    CConfigFile config;
    // A number outside its range is pulled to the nearest bound, not dropped: 100000 becomes 256,
    // 3 becomes 5, 2000 becomes 1000 and 0.01 becomes 0.1.
    config.SetNum(S, "GridZoom", 100000);
    config.SetNum(S, "GridPixelX", 3);
    config.SetNum(S, "GridPixelY", 2000);
    config.SetReal(S, "GridCmX", 0.01);
    config.SetNum(S, "SelectColorAlpha", 255);
    // The colour is stored as 255 with an empty top byte and comes back as 0xFF0000FF: the load
    // makes it opaque, and the opacity has its own key.
    config.SetNum(S, "SelectColorValue", 255);
    config.SetNum(S, "ChildWidth", -5);
    config.SetNum(S, "ChildHeight", 1 << 30);
    config.SetNum(S, "TabletMode", 99);
    // State 0 lets the load read the saved size, so the width of 0 gets as far as its clamp. A
    // state such as 7 would leave the size alone.
    config.SetNum(S, "WindowState", 0);
    config.SetNum(S, "Width", 0);
    // Both ends of int32_t show that the place is bounded on either side, and that a negative
    // place is allowed.
    config.SetNum(S, "Left", INT32_MIN);
    config.SetNum(S, "Top", INT32_MAX);
    TMainWindowSettings s;
    CMangaSystem system;
    LoadMainWindowSettings(config, 1024, 740, s, system);
    EXPECT_EQ(system.grid.emphasisInterval, 256);
    EXPECT_EQ(system.grid.pixelX, 5);
    EXPECT_EQ(system.grid.pixelY, 1000);
    EXPECT_DOUBLE_EQ(system.grid.cmX, 0.1);
    EXPECT_EQ(system.grid.unit, kGridCentimetres);  // the cm key came last
    EXPECT_EQ(system.maskOpacity, 240);
    EXPECT_EQ(system.maskColor, 0xFF0000FFu);
    EXPECT_EQ(s.childClientWidth, TMainWindowSettings::kMinChildSize);
    EXPECT_EQ(s.childClientHeight, 740);  // no larger than the screen
    EXPECT_EQ(s.tabletMode, 2);
    EXPECT_EQ(s.width, TMainWindowSettings::kMinWindowSize);
    EXPECT_EQ(s.left, -TMainWindowSettings::kMaxWindowSize);
    EXPECT_EQ(s.top, TMainWindowSettings::kMaxWindowSize);

    CConfigFile low;
    low.SetNum(S, "GridZoom", -3);
    // GridUnit is stored before GridCmX here and pixels still win, so the order in which a caller
    // sets the keys does not decide the unit.
    low.SetNum(S, "GridUnit", 0);
    low.SetReal(S, "GridCmX", 5.0);
    CMangaSystem other;
    // s still carries the results of the load above; only the fresh system is compared.
    LoadMainWindowSettings(low, 1, 1, s, other);
    EXPECT_EQ(other.grid.emphasisInterval, 2);
    EXPECT_EQ(other.grid.unit, kGridPixels);  // the unit key overrides
}

TEST(MainWindowSettingsTest, MalformedNumbersInTheFileKeepTheirDefaults)
{
    CConfigFile config;
    // 12 lies inside the range of 2 to 256, so getting the default 8 can only mean that the text
    // was not converted.
    config.SetString(S, "GridZoom", "12");  // a text where a number belongs
    TMainWindowSettings s;
    CMangaSystem system;
    LoadMainWindowSettings(config, 800, 600, s, system);
    EXPECT_EQ(system.grid.emphasisInterval, 8);
}

TEST(MainWindowSettingsTest, SaveThenLoadGivesTheSameSettings)
{
    TMainWindowSettings s;
    s.left = 10;
    s.top = 20;
    s.width = 900;
    s.height = 700;
    s.childClientWidth = 640;
    s.lastOpenFile = "/home/a/pic.kep";
    s.tabletMode = 1;
    CMangaSystem system;
    system.selectionDisplay = kSelectionTint;
    system.grid.emphasisInterval = 16;
    CConfigFile config;
    // The false says that the window is not minimised, so its size is written along with its
    // place.
    SaveMainWindowSettings(config, s, false, system);
    TMainWindowSettings r;
    CMangaSystem back;
    // The screen differs from the saved 900 x 700 and is larger, so a width of 900 can only come
    // from the store and no screen limit cuts the sizes.
    LoadMainWindowSettings(config, 1920, 1080, r, back);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.width, 900);
    EXPECT_FALSE(r.maximized);
    EXPECT_EQ(r.childClientWidth, 640);
    EXPECT_EQ(r.lastOpenFile, "/home/a/pic.kep");
    EXPECT_EQ(r.tabletMode, 1);
    EXPECT_EQ(back.selectionDisplay, kSelectionTint);
    EXPECT_EQ(back.grid.emphasisInterval, 16);

    // A minimised window writes its place only: the size read at start stays.
    s.width = 10;
    // The store is the one from the first save, so its Width key already holds 900 and must
    // survive this call.
    SaveMainWindowSettings(config, s, true, system);
    int32_t width = 0;
    EXPECT_TRUE(config.GetNum(S, "Width", width));
    EXPECT_EQ(width, 900);
}

// The normal size is read for a normal and for a maximised window, whose
// restore button gives it back; another state leaves the window as it is.
TEST(MainWindowSettingsTest, TheNormalSizeComesBackWithTheNormalOrMaximisedState)
{
    // The width is what the struct should hold after the load: 900 is the stored value, 320 the
    // one set beforehand. State 7 is neither normal nor maximised, so 320 stays.
    const struct {
        int32_t state;
        bool maximized;
        int32_t width;
    } cases[] = {{0, false, 900}, {1, true, 900}, {7, false, 320}};
    for (const auto& c : cases) {
        CConfigFile config;
        config.SetNum(S, "WindowState", c.state);
        config.SetNum(S, "Width", 900);
        config.SetNum(S, "Height", 650);
        TMainWindowSettings s;
        s.width = 320;
        s.height = 240;
        CMangaSystem system;
        LoadMainWindowSettings(config, 1920, 1080, s, system);
        EXPECT_EQ(s.maximized, c.maximized) << c.state;
        EXPECT_EQ(s.width, c.width) << c.state;
        // The height has no column of its own: 650 is stored together with 900, and 240 is set
        // together with 320.
        EXPECT_EQ(s.height, c.width == 900 ? 650 : 240) << c.state;
    }
}

TEST(MainWindowSettingsTest, SavedLanguageNeedsTheSaveKeyAndExactlyEnglish)
{
    // The check mark follows the SaveLanguage key alone. English also needs the text to match
    // exactly, so a small first letter or a trailing space gives false, and the text without the
    // key has no effect.
    struct TCase {
        int save;  // -1: the key is missing
        const char* language;  // null: the key is missing
        bool saveChecked, english;
    } cases[] = {
        {1, "English", true, true},    {1, "Japanese", true, false}, {1, "english", true, false},
        {1, "English ", true, false},  {1, nullptr, true, false},    {0, "English", false, false},
        {-1, "English", false, false},
    };
    for (const TCase& c : cases) {
        CConfigFile config;
        if (c.save >= 0) config.SetBool(S, "SaveLanguage", c.save == 1);
        if (c.language) config.SetString(S, "Language", c.language);
        TMainWindowSettings s;
        ReadSavedLanguage(config, s);
        EXPECT_EQ(s.saveLanguage, c.saveChecked) << c.save << " " << (c.language ? c.language : "-");
        EXPECT_EQ(s.english, c.english) << c.save << " " << (c.language ? c.language : "-");
    }
    // A number stored under the key is no bool: the language stays Japanese.
    CConfigFile config;
    config.SetNum(S, "SaveLanguage", 1);
    config.SetString(S, "Language", "English");
    TMainWindowSettings s;
    ReadSavedLanguage(config, s);
    EXPECT_FALSE(s.english);
}

}  // namespace
}  // namespace vorn
