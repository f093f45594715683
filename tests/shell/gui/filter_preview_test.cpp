// The canvas preview that the blur and mosaic dialogs run once their
// settings have settled.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "filter_dialog_fixture.h"
#include "filters/gui/delayed_preview.h"
#include "filters/gui/filter_gauss_win.h"
#include "filters/gui/filter_mosaic_win.h"
#include "filters/gui/filter_motion_win.h"
#include "platform/gui/form.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/tick_clock.h"
#include "shell/gui/childwin.h"
#include "support/tile_pixels.h"

namespace vorn {
namespace {

// The settling time in clock ticks. Both preview tests probe its edge: after exactly 500 ticks
// nothing may have been previewed, and at 501 the preview is due.
constexpr uint32_t kSettle = 500;

// The rows of the table run in order on one form, one clock and one CDelayedPreview, so each
// starts from what the rows before it left, and its count is the running total of previews. Moving
// or dropping a row changes what the later ones must expect.
TEST(DelayedPreviewTest, PreviewsOnceSettledWantedShownAndChanged)
{
    CFakeTickClock clock(1000);
    TForm form;
    form.Show();
    CDelayedPreview::TSettings settings{1};
    bool wanted = true;
    int previews = 0;
    CDelayedPreview delayed(form, kSettle);
    delayed.settings = [&] { return settings; };
    delayed.preview = [&] { ++previews; };
    delayed.wanted = [&] { return wanted; };
    // Takes settings {1} as already previewed, which is why the first row expects 0 however long
    // it waits.
    delayed.Previewed();

    const struct {
        const char* step;
        std::function<void()> act;
        uint32_t wait;
        int previews;
    } steps[] = {
        {"unchanged", [] {}, kSettle + 1, 0},
        {"edited, not yet settled",
         [&] {
             settings = {2};
             delayed.Edited();
         },
         kSettle, 0},
        {"settled", [] {}, 1, 1},
        {"nothing new since", [] {}, kSettle + 1, 1},
        {"edited back and forth", [&] { delayed.Edited(); }, kSettle + 1, 1},
        {"preview not wanted",
         [&] {
             wanted = false;
             settings = {3};
             delayed.Edited();
         },
         kSettle + 1, 1},
        {"wanted again", [&] { wanted = true; }, 0, 2},
        {"a change outside the settings", [&] { delayed.ChangedOutside(); }, kSettle + 1, 3},
        {"dialog hidden",
         [&] {
             form.Hide();
             settings = {4};
             delayed.Edited();
         },
         kSettle + 1, 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        clock.Advance(s.wait);
        delayed.Check();
        EXPECT_EQ(previews, s.previews);
    }
}

// Each dialog's edit changes the canvas preview only once it has settled.
TEST_F(FilterDialogTest, DialogsPreviewTheirEditsOnceSettled)
{
    const struct {
        TFilterItem item;
        const char* name;
        // The rows spell out their reference return types because a lambda without one would
        // return the form by value.
        std::function<TForm&()> form;
        std::function<CDelayedPreview&()> delayed;
        std::function<void()> edit;
    } cases[] = {
        {kFilterGauss, "FormFilterGauss", []() -> TForm& { return *FormFilterGauss; },
         []() -> CDelayedPreview& { return FormFilterGauss->Delayed; },
         [] { FormFilterGauss->TrackBarValue->Position = 20; }},
        {kFilterMotion, "FormFilterMotion", []() -> TForm& { return *FormFilterMotion; },
         []() -> CDelayedPreview& { return FormFilterMotion->Delayed; },
         [] {
             FormFilterMotion->CheckBoxPreview->Checked = true;
             FormFilterMotion->TrackBarStrength->Position = 40;
         }},
        {kFilterMosaic, "FormFilterMosaic", []() -> TForm& { return *FormFilterMosaic; },
         []() -> CDelayedPreview& { return FormFilterMosaic->Delayed; },
         [] {
             uint16_t key = 0;
             FormFilterMosaic->EditX->Text = "9";
             FormFilterMosaic->EditX->OnKeyUp(FormFilterMosaic->EditX, key, TShiftState());
         }},
    };
    CFakeTickClock clock(1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A checkerboard of 8-pixel squares: (0,0) is white, (8,0) black, (8,8) white again. On a
        // plain canvas a blur or mosaic would change no pixel and the last comparison could not
        // tell.
        OpenFilled(
            kLayer32, [](int x, int y) { return (x / 8 + y / 8) % 2 ? 0xFF000000u : 0xFFFFFFFFu; },
            [](int, int) { return uint8_t{0}; });
        const CImageTile32& preview = child->View.preview32;
        // The answered dialog does not show by itself; shown, it previews its
        // first settings at once.
        Answer(c.name, mrCancel, [&] {
            c.form().Show();
            const std::vector<TBpp32> shown = Pixels(preview);
            clock.Advance(kSettle);  // the settling counts from the edit
            c.edit();
            clock.Advance(kSettle);
            c.delayed().Check();
            EXPECT_EQ(Pixels(preview), shown);
            clock.Advance(1);
            c.delayed().Check();
            EXPECT_NE(Pixels(preview), shown);
            c.form().Hide();
        });
        ASSERT_TRUE(ClickFilter(c.item));
        // An answer still pending would mean the dialog never came up and the checks in the lambda
        // never ran.
        EXPECT_EQ(PendingModalAnswers(), 0u);
    }
}

TEST_F(FilterDialogTest, GaussLabelFollowsTheSlider)
{
    // Setting the position from code is enough to refresh the label, without opening the dialog.
    FormFilterGauss->TrackBarValue->Position = 9;
    EXPECT_EQ(FormFilterGauss->LabelPixel->Caption(), "2.00");
}

}  // namespace
}  // namespace vorn
