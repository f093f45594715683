/*
 * Drives AcquireTwainImage against the scanner library's test device, whose behaviour each test
 * sets through a text of options. A call reports its outcome in three ways: the return value, the
 * one of three images that matches the scanned depth, and the message boxes, which the fixture's
 * hook collects. The device has to be configured before the acquire call. Failed, refused and
 * cancelled scans are covered as well as good ones, and one test looks at how the process binds
 * pthread_setcanceltype instead of scanning.
 */
#include "shell/twain_acquire.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <thread>
#include <vector>

#include "platform/system_hooks.h"
#include "support/lsan_sane.h"
#include "support/sane_reader_cancel.h"
#include "support/sane_test_device.h"

namespace vorn {
namespace {

// Scans from the library's test scanner; the message boxes are recorded.
class TwainAcquireTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // image1 has no size from its initializer, unlike the other two, so it is made 1 x 1 here;
        // a later check for width 1 relies on that to show it untouched.
        EXPECT_TRUE(image1.Create(1, 1));
        TSystemHooks hooks;
        hooks.showMessageBox = [this](TWindowHandle, const std::string&, const std::string& text, int, int) {
            messages.push_back(text);
            return kAnswerOk;
        };
        InstallSystemHooks(hooks);
    }
    void TearDown() override
    {
        // The hook holds this fixture's pointer, so it has to go before the fixture is destroyed.
        RemoveSystemHooks();
    }
    bool Scan(const std::string& settings, const TSourceChooser& choose = nullptr)
    {
        // Settings go in first, as the acquire call right after runs with them. Results land in
        // the fixture's members, which keep their earlier values when a test scans twice.
        UseSaneTestDevice(settings);
        return AcquireTwainImage(choose, image32, image8, image1, depth, resolution);
    }

    CImage32 image32{1, 1};
    CImage8 image8{1, 1};
    CImage1 image1;
    // No scan reports -1, so finding it afterwards shows that nothing was written.
    int32_t depth = -1, resolution = -1;
    std::vector<std::string> messages;
};

TEST_F(TwainAcquireTest, EachDepthFillsItsOwnImageAtTheScannedSizeAndResolution)
{
    // The test scanner's solid black page, 8 x 5 mm.
    const struct {
        // Sizes are millimetres times dpi over 25.4, cut to whole pixels: 8 mm at 254 dpi gives
        // 80, and 5 mm at about 100 dpi gives 19. The reported resolution is whole too, 100.7
        // becoming 100. A height of 0 switches off both size checks for that row.
        const char* settings;
        int32_t depth, width, height, resolution;
    } cases[] = {
        {"mode Gray\ndepth 8\nresolution 254\nbr_x 8\nbr_y 5\n", 8, 80, 50, 254},
        {"mode Color\ndepth 8\nresolution 254\nbr_x 8\nbr_y 5\n", 32, 80, 50, 254},
        {"mode Gray\ndepth 1\nresolution 100.7\nbr_x 8\nbr_y 5\n", 1, 31, 19, 100},
        {"mode Gray\ndepth 8\nresolution 5\nbr_x 8\nbr_y 5\n", 8, 1, 0, 10},
        // A hand scanner does not know its height before the end.
        {"mode Gray\ndepth 8\nresolution 50\nhand-scanner true\n", 8, 216, 334, 50},
    };
    for (const auto& c : cases) {
        // Fresh 2 x 2 images for each row: no scan here yields that width, so an image still 2
        // wide was left alone.
        CImage32 i32(2, 2);
        CImage8 i8(2, 2);
        CImage1 i1;
        EXPECT_TRUE(i1.Create(2, 2));
        depth = resolution = -1;
        UseSaneTestDevice(c.settings);
        ASSERT_TRUE(AcquireTwainImage(nullptr, i32, i8, i1, depth, resolution)) << c.settings;
        EXPECT_EQ(depth, c.depth) << c.settings;
        EXPECT_EQ(resolution, c.resolution) << c.settings;
        const CImageBase* filled = depth == 1 ? static_cast<CImageBase*>(&i1)
                                   : depth == 8 ? static_cast<CImageBase*>(&i8) : static_cast<CImageBase*>(&i32);
        if (c.height > 0) {
            EXPECT_EQ(filled->width, c.width) << c.settings;
            EXPECT_EQ(filled->height, c.height) << c.settings;
        }
        for (const CImageBase* other : {static_cast<CImageBase*>(&i1), static_cast<CImageBase*>(&i8),
                                        static_cast<CImageBase*>(&i32)}) {
            if (other != filled) EXPECT_EQ(other->width, 2) << c.settings;
        }
        // The last pixel of the last row is read, which a transfer that stopped early would not
        // have filled.
        const int x = filled->width - 1, y = filled->height - 1;
        if (depth == 1) EXPECT_EQ(i1.GetPixel(x, y), 1) << c.settings;     // black is ink
        if (depth == 8) EXPECT_EQ(i8.GetPixel(x, y), 255) << c.settings;   // full ink
        if (depth == 32) EXPECT_EQ(i32.GetPixel(x, y), 0xFF000000u) << c.settings;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(TwainAcquireTest, AColourPatternArrivesInItsOwnColours)
{
    ASSERT_TRUE(Scan("mode Color\ndepth 8\nresolution 100\nbr_x 60\nbr_y 60\ntest-picture \"Color pattern\"\n"));
    ASSERT_EQ(depth, 32);
    // The pattern's columns run through the primaries: some pixel of each.
    bool red = false, green = false, blue = false;
    // Only the presence of each pure, fully opaque primary counts, not where its column stands.
    for (int y = 0; y < image32.height; ++y)
        for (int x = 0; x < image32.width; ++x) {
            const TBpp32 p = image32.GetPixel(x, y);
            red |= p == 0xFFFF0000;
            green |= p == 0xFF00FF00;
            blue |= p == 0xFF0000FF;
        }
    EXPECT_TRUE(red && green && blue);
}

TEST_F(TwainAcquireTest, NoScannerIsReportedOtherDepthsAndCancelsAreSilent)
{
    // With false as second argument the acquire call finds no scanner, the one case in this test
    // that shows a message.
    UseSaneTestDevice("", false);
    EXPECT_FALSE(AcquireTwainImage(nullptr, image32, image8, image1, depth, resolution));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "スキャナが見つかりません");
    // Emptied so that the later checks cover only the silent cases.
    messages.clear();

    EXPECT_FALSE(Scan("mode Gray\ndepth 16\nresolution 50\nbr_x 8\nbr_y 5\n"));
    EXPECT_TRUE(messages.empty());

    // Two scanners: the chooser sees both and may cancel or pick the second.
    std::vector<std::string> offered;
    UseSaneTestDevice("number_of_devices 2\nmode Gray\ndepth 8\nresolution 50\nbr_x 8\nbr_y 5\n");
    EXPECT_FALSE(AcquireTwainImage(
        [&](const std::vector<std::string>& names) {
            offered = names;
            // A negative index means the user cancelled: the call returns false and shows nothing.
            return -1;
        },
        image32, image8, image1, depth, resolution));
    // Stops the test here if the list is short, since the next line reads its second entry.
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_NE(offered[1].find("(test:1)"), std::string::npos);
    EXPECT_TRUE(AcquireTwainImage([](const std::vector<std::string>&) { return 1; }, image32, image8, image1, depth,
                                  resolution));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(image8.width, 15);  // 8 mm at 50 dpi
    EXPECT_EQ(image1.width, 1);   // untouched
    EXPECT_TRUE(messages.empty());
}

TEST_F(TwainAcquireTest, AScanAskedForDuringAScanIsRefused)
{
    int nested = 0, refused = 0;
    TSystemHooks hooks;
    // Runs while the outer scan is under way and tries a second scan into images of its own, so
    // the outer results cannot be disturbed by it.
    hooks.pumpMessages = [&] {
        ++nested;
        CImage32 i32;
        CImage8 i8;
        CImage1 i1;
        int32_t d = 0, r = 0;
        if (!AcquireTwainImage(nullptr, i32, i8, i1, d, r)) ++refused;
    };
    InstallSystemHooks(hooks);
    ASSERT_TRUE(Scan("br_x 8\nbr_y 5\n"));
    // Without this check the next one would also hold at 0 == 0, when the scan never pumped
    // messages.
    EXPECT_GT(nested, 0);
    EXPECT_EQ(refused, nested);
    EXPECT_EQ(image8.width, 15);
}

// The library's reader thread asks to be cancelled anywhere, and its test
// backend cancels it as a picture ends; stopped inside the allocator, it
// would leave a lock taken that the next allocation waits on forever. The
// library, binding as it loads, gets deferred cancellation instead.
TEST_F(TwainAcquireTest, TheScannerLibrarysThreadsStopOnlyAtCancellationPoints)
{
    using TSetCancelType = int (*)(int, int*);
    // RTLD_DEFAULT gives the first definition in the global lookup order, the one a library binds
    // to as it loads; RTLD_NEXT gives the one after this program's own.
    const auto asLoaded = reinterpret_cast<TSetCancelType>(dlsym(RTLD_DEFAULT, "pthread_setcanceltype"));
    const auto own = reinterpret_cast<TSetCancelType>(dlsym(RTLD_NEXT, "pthread_setcanceltype"));
    ASSERT_NE(asLoaded, nullptr);
    ASSERT_NE(own, nullptr);
    int type = -1;
    // The cancellation type belongs to a thread, so a short-lived one is used and the test's main
    // thread keeps its own. The second call hands back the type the first left in force: it would
    // be asynchronous had the request gone through unchanged.
    std::thread([&] {
        int old = 0;
        asLoaded(PTHREAD_CANCEL_ASYNCHRONOUS, &old);
        own(PTHREAD_CANCEL_DEFERRED, &type);
    }).join();
    EXPECT_EQ(type, PTHREAD_CANCEL_DEFERRED);
}

TEST_F(TwainAcquireTest, AFailingScanIsReported)
{
    EXPECT_FALSE(Scan("mode Gray\ndepth 8\nresolution 50\nbr_x 8\nbr_y 5\nread-status-code \"SANE_STATUS_IO_ERROR\"\n"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "TWAIN Failed...");
    // Still the initial value: a scan that fails while reading must not report a depth.
    EXPECT_EQ(depth, -1);
}

}  // namespace
}  // namespace vorn
