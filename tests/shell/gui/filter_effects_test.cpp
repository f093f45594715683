// The Blur, Pixel and Draw filters and colour reduction from the Filter
// menu: each OK one undo step under its label, what their dialogs keep and
// offer, and a lack of memory told without touching layer or history.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "brush/manga_control.h"
#include "document/manga_engine.h"
#include "document/manga_select.h"
#include "document/undo_direction.h"
#include "filter_dialog_fixture.h"
#include "filters/gui/filter_concent_win.h"
#include "filters/gui/filter_gauss_win.h"
#include "filters/gui/filter_mosaic_win.h"
#include "filters/gui/filter_noise_win.h"
#include "filters/gui/filter_radial_win.h"
#include "filters/gui/filter_reduction_win.h"
#include "filters/gui/filter_uni_win.h"
#include "platform/gui/menus.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "shell/gui/childwin.h"
#include "shell/menu_states.h"
#include "support/failing_allocation.h"
#include "support/tile_pixels.h"

namespace vorn {
namespace {

constexpr int kEdge = 101;

// Black left of an odd column, white from it on: every filter here changes
// something along the edge.
class FilterEffectsTest : public FilterDialogTest {
public:
    void Open(uint8_t kind)
    {
        OpenFilled(
            kind, [](int x, int) { return x < kEdge ? 0xFF000000u : 0xFFFFFFFFu; },
            [](int x, int) { return static_cast<uint8_t>(x < kEdge ? 255 : 0); });
    }
    // Shows the concentration lines' preview, lets `keep` copy what the view
    // shows, then answers OK: the area the preview covered.
    TFilterArea ConcentPreviewThenOk(const std::function<void(const CMangaViewGui&)>& keep)
    {
        TFilterArea area;
        Answer("FormFilterConcent", mrOk, [&] {
            FormFilterConcent->Preview(false);
            child->GetPreviewArea(area);
            keep(child->View);
        });
        EXPECT_TRUE(ClickFilter(kFilterConcent));
        return area;
    }
};

// Calls `visit` (x, y) for each canvas pixel of the preview's area.
template <class TVisit>
void ForEachAreaPixel(const TFilterArea& area, TVisit visit)
{
    const int width = FilterDialogTest::kWidth, height = FilterDialogTest::kHeight;
    for (int y = std::max(0, area.rect.y); y < std::min(height, area.rect.y + area.rect.height); ++y)
        for (int x = std::max(0, area.rect.x); x < std::min(width, area.rect.x + area.rect.width); ++x) visit(x, y);
}

TEST_F(FilterEffectsTest, EachOkLeavesOneLabelledUndoStepThatRestoresTheLayer)
{
    const struct {
        TFilterItem item;
        const char* form;
        const char* label;
        std::function<void()> set;
    } cases[] = {
        {kFilterGauss, "FormFilterGauss", "Filter (Gauss)", nullptr},
        {kFilterMotion, "FormFilterMotion", "Filter (MotionBlur)", nullptr},
        {kFilterRadial, "FormFilterRadial", "Filter (RadialBlur)", nullptr},
        {kFilterMosaic, "FormFilterMosaic", "Filter (Mosaic)", nullptr},
        {kFilterNoise, "FormFilterNoise", "Filter (Noise)", nullptr},
        {kFilterConcent, "FormFilterConcent", "Filter (Line)", nullptr},
        {kFilterUni, "FormFilterUni", "Filter (Uni)", nullptr},
        {kFilterReduction, "FormFilterReduction", "Filter (Color Reduction)",
         [] { FormFilterReduction->ComboBoxColor->Text = "2"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Open(kLayer32);
        const std::vector<TBpp32> before = Pixels(Layer().image32);
        Answer(c.form, mrOk, c.set);
        ASSERT_TRUE(ClickFilter(c.item));
        EXPECT_EQ(PendingModalAnswers(), 0u);
        EXPECT_EQ(TopLabel(), c.label);
        EXPECT_NE(Pixels(Layer().image32), before);
        child->Undo.Execute(kDirectionUndo, *child->Engine);
        EXPECT_FALSE(child->Undo.CanUndo());
        EXPECT_EQ(Pixels(Layer().image32), before);
    }
}

// Like every other filter, the effect lines paint a hidden layer too: OK
// must not close the dialog with nothing done.
TEST_F(FilterEffectsTest, EffectLinesPaintAHiddenLayer)
{
    const struct {
        TFilterItem item;
        const char* form;
        const char* label;
    } cases[] = {{kFilterConcent, "FormFilterConcent", "Filter (Line)"}, {kFilterUni, "FormFilterUni", "Filter (Uni)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Open(kLayer32);
        Layer().prop.visible = false;
        const std::vector<TBpp32> before = Pixels(Layer().image32);
        Answer(c.form, mrOk);
        ASSERT_TRUE(ClickFilter(c.item));
        EXPECT_EQ(TopLabel(), c.label);
        EXPECT_NE(Pixels(Layer().image32), before);
    }
}

TEST_F(FilterEffectsTest, CancelAfterPreviewsLeavesLayerAndHistory)
{
    Open(kLayer8);
    const std::vector<TBpp32> before = Pixels(Layer().image32);
    Answer("FormFilterConcent", mrCancel, [] {
        FormFilterConcent->Preview(false);
        FormFilterConcent->TrackBarAspect->Position = 50;  // a quick preview
    });
    Answer("FormFilterGauss", mrCancel, [] { FormFilterGauss->Preview(); });
    ASSERT_TRUE(ClickFilter(kFilterConcent));
    ASSERT_TRUE(ClickFilter(kFilterGauss));
    EXPECT_EQ(Pixels(Layer().image32), before);
    EXPECT_FALSE(child->Undo.CanUndo());
}

// The strokes leave the selection's bounds at its corners; OK paints only
// inside the selection, and the preview shows just that.
TEST_F(FilterEffectsTest, EffectLinePreviewShowsWhatOkPaintsWithinTheSelection)
{
    for (const uint8_t kind : {kLayer32, kLayer8}) {
        SCOPED_TRACE(static_cast<int>(kind));
        Open(kind);
        CMangaSelect& selection = *child->Engine->GetActiveSelection();
        for (int y = 50; y < 100; ++y)
            for (int x = 120; x < 170; ++x) selection.mask.SetPixel(x, y, 255);
        selection.ants.Build(selection.mask);
        CImageTile32 preview32;
        CImageTile8 preview8;
        const TFilterArea area = ConcentPreviewThenOk([&](const CMangaViewGui& view) {
            ASSERT_TRUE(preview32.CopyFrom(view.preview32));
            ASSERT_TRUE(preview8.CopyFrom(view.preview8));
        });
        ASSERT_EQ(area.maskOffsetX, 0);
        int differing = 0, checked = 0;
        ForEachAreaPixel(area, [&](int x, int y) {
            ++checked;
            if (kind == kLayer32) differing += preview32.GetPixel(x, y) != Layer().image32.GetPixel(x, y);
            if (kind == kLayer8) differing += preview8.GetPixel(x, y) != Layer().image8.GetPixel(x, y);
        });
        EXPECT_GT(checked, 0);
        EXPECT_EQ(differing, 0);
    }
}

// Under transparency protection OK paints the strokes only over what is
// drawn; the preview shows the same, not strokes across the transparency.
TEST_F(FilterEffectsTest, EffectLinePreviewKeepsAProtectedTransparency)
{
    OpenFilled(
        kLayer32, [](int x, int) { return x < kEdge ? 0x80FFFFFFu : 0u; }, [](int, int) { return uint8_t{0}; });
    Layer().prop.protectAlpha = true;
    CImageTile32 preview32;
    const TFilterArea area = ConcentPreviewThenOk(
        [&](const CMangaViewGui& view) { ASSERT_TRUE(preview32.CopyFrom(view.preview32)); });
    int differing = 0, painted = 0, alphaChanged = 0;
    ForEachAreaPixel(area, [&](int x, int y) {
        const TBpp32 result = Layer().image32.GetPixel(x, y);
        differing += preview32.GetPixel(x, y) != result;
        painted += result != (x < kEdge ? 0x80FFFFFFu : 0u);
        alphaChanged += (result >> 24) != (x < kEdge ? 0x80u : 0u);
    });
    EXPECT_GT(painted, 0);
    EXPECT_EQ(alphaChanged, 0);
    EXPECT_EQ(differing, 0);
}

// Where a soft selection lets half the strokes through onto transparency,
// OK paints the foreground colour at half opacity; the preview shows that,
// not the colour darkened toward the transparent black beneath.
TEST_F(FilterEffectsTest, EffectLinePreviewOnTransparencyThroughASoftSelection)
{
    OpenFilled(
        kLayer32, [](int, int) { return 0u; }, [](int, int) { return uint8_t{0}; });
    CMangaControl& control = *MainForm->MangaControl;
    const TBpp32 fore = control.foreColor;
    control.foreColor = 0xFFFFFFFFu;
    CMangaSelect& selection = *child->Engine->GetActiveSelection();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) selection.mask.SetPixel(x, y, 128);
    selection.ants.Build(selection.mask);
    CImageTile32 preview32;
    const TFilterArea area = ConcentPreviewThenOk(
        [&](const CMangaViewGui& view) { ASSERT_TRUE(preview32.CopyFrom(view.preview32)); });
    control.foreColor = fore;
    int painted = 0, worst = 0;
    ForEachAreaPixel(area, [&](int x, int y) {
        const TBpp32 result = Layer().image32.GetPixel(x, y), shown = preview32.GetPixel(x, y);
        painted += result != 0;
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((result >> shift) & 255) -
                                             static_cast<int>((shown >> shift) & 255)));
    });
    EXPECT_GT(painted, 0);
    EXPECT_LE(worst, 1);
}

// OK sets a 1-bit layer's bits in a colour that counts as ink for the fill
// and clears them in any other; the preview shows those bits (through the
// 8-bit levels as full ink or none when zoomed out), not the colour's grey.
TEST_F(FilterEffectsTest, OneBitPreviewShowsTheBitsOkPaints)
{
    const struct {
        TBpp32 colour;
        bool ink;
    } colours[] = {{0xFF606060u, true}, {0xFFC0C0C0u, false}, {0xFFFF00FFu, true}, {0xFF00FF00u, false}};
    CMangaControl& control = *MainForm->MangaControl;
    const TBpp32 fore = control.foreColor;
    for (const double zoom : {1.0, 0.25})
        for (const auto& c : colours) {
            SCOPED_TRACE(testing::Message() << std::hex << c.colour << " at " << zoom);
            OpenFilled(kLayer1, [](int, int) { return 0u; }, [](int, int) { return uint8_t{0}; });
            child->SetZoom(zoom);
            control.foreColor = c.colour;
            CImageTile1 preview1;
            int previewMost = 0;
            const TFilterArea area = ConcentPreviewThenOk([&](const CMangaViewGui& view) {
                ASSERT_TRUE(preview1.CopyFrom(view.preview1));
                const CImageTile8& preview8 = view.preview8;
                for (int y = 0; y < preview8.height; ++y)
                    for (int x = 0; x < preview8.width; ++x) previewMost = std::max<int>(previewMost, preview8.GetPixel(x, y));
            });
            int set = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) set += Layer().image1.GetPixel(x, y);
            EXPECT_EQ(set > 0, c.ink);
            if (zoom > 0.5) {
                int differing = 0;
                ForEachAreaPixel(area, [&](int x, int y) {
                    differing += preview1.GetPixel(x, y) != Layer().image1.GetPixel(x, y);
                });
                // The preview's outline fill and OK's coverage mask may part
                // on a few edge pixels.
                EXPECT_LE(differing, set / 100);
            } else {
                EXPECT_EQ(previewMost, c.ink ? 255 : 0);
            }
        }
    control.foreColor = fore;
}

TEST_F(FilterEffectsTest, NoMemoryIsToldAndChangesNothing)
{
    Open(kLayer32);
    const std::vector<TBpp32> before = Pixels(Layer().image32);
    for (const auto& filter : {std::pair<TFilterItem, const char*>{kFilterGauss, "FormFilterGauss"},
                               {kFilterConcent, "FormFilterConcent"}}) {
        Answer(filter.second, mrOk);
        TModalAnswer told;
        told.kind = TModalKind::MessageBox;
        PushModalAnswer(told);
        {
            CFailingAllocation failing;
            ASSERT_TRUE(ClickFilter(filter.first));
        }
        EXPECT_EQ(PendingModalAnswers(), 0u) << filter.second;  // the message was shown
        EXPECT_EQ(Pixels(Layer().image32), before);
        EXPECT_FALSE(child->Undo.CanUndo());
    }
}

TEST_F(FilterEffectsTest, MosaicSizesFollowEachOtherAndKeepTheirRange)
{
    Open(kLayer8);
    TFormFilterMosaic& form = *FormFilterMosaic;
    uint16_t key = 0;
    form.EditX->Text = "7";
    form.EditX->OnKeyUp(form.EditX, key, TShiftState());
    EXPECT_EQ(form.EditY->Text(), "7");
    form.EditY->Text = "999";
    form.EditY->OnKeyUp(form.EditY, key, TShiftState());
    EXPECT_EQ(form.EditX->Text(), "255");
    form.CheckBoxSync->Checked = false;
    form.EditX->Text = "abc";
    form.EditX->OnKeyUp(form.EditX, key, TShiftState());
    form.CellX->Show();
    form.CellY->Show();  // as leaving the fields does
    EXPECT_EQ(form.EditX->Text(), "255");
    EXPECT_EQ(form.EditY->Text(), "255");
    // The mask choice is offered only with a selection.
    Answer("FormFilterMosaic", mrCancel);
    ASSERT_TRUE(ClickFilter(kFilterMosaic));
    EXPECT_FALSE(form.ComboBoxType->Enabled());
}

TEST_F(FilterEffectsTest, EffectLineLabelsAndReset)
{
    Open(kLayer1);
    TFormFilterUni& uni = *FormFilterUni;
    Answer("FormFilterUni", mrCancel, [&] {
        EXPECT_FALSE(uni.CheckBoxAADraw->Enabled());  // 1-bit layer
        uni.Bars[TFormEffectLines::kWidth]->Position = 40;
        uni.TrackBarOffsetRandom->Position = 30;
        uni.CheckBoxInside->Checked = false;
        uni.ButtonReset->Click();
        EXPECT_EQ(uni.Values[TFormEffectLines::kWidth]->Caption(), "8.00 px / 0.34 mm");
        EXPECT_EQ(uni.Bars[TFormEffectLines::kLen]->Position(), 50);
        EXPECT_EQ(uni.Bars[TFormEffectLines::kDensity]->Position(), 25);
        EXPECT_EQ(uni.TrackBarOffsetRandom->Position(), 0);
        EXPECT_TRUE(uni.CheckBoxInside->Checked());
    });
    ASSERT_TRUE(ClickFilter(kFilterUni));
    Answer("FormFilterNoise", mrCancel, [] { EXPECT_FALSE(FormFilterNoise->ComboBox->Enabled()); });
    ASSERT_TRUE(ClickFilter(kFilterNoise));
}

}  // namespace
}  // namespace vorn
