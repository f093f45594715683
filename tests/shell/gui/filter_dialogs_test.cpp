// The Filter menu and its dialogs on a document window: the menu gate, one
// undo step per OK, previews that never reach the layer, and the typed
// fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "document/manga_engine.h"
#include "document/manga_select.h"
#include "document/undo_direction.h"
#include "filter_dialog_fixture.h"
#include "filters/gui/filter_balance_win.h"
#include "filters/gui/filter_channel_win.h"
#include "filters/gui/filter_gauss_win.h"
#include "filters/gui/filter_hsv_win.h"
#include "filters/gui/filter_level_win.h"
#include "filters/gui/filter_mosaic_win.h"
#include "filters/gui/filter_motion_win.h"
#include "filters/gui/filter_poster_win.h"
#include "filters/gui/filter_tonecurve_win.h"
#include "platform/gui/menus.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "shell/gui/childwin.h"
#include "shell/menu_states.h"
#include "support/tile_pixels.h"

namespace vorn {
namespace {

constexpr TBpp32 kGrey = 0xFF806040;

class FilterDialogsTest : public FilterDialogTest {
public:
    void Open(uint8_t kind)
    {
        OpenFilled(
            kind, [](int, int) { return kGrey; }, [](int, int) { return uint8_t{100}; });
    }
    // A soft-edged diamond selection: whole inside `inner`, half out to
    // `outer` (distances along the axes from the centre).
    void SelectSoftDiamond(int cx, int cy, int inner, int outer)
    {
        CMangaSelect& selection = *child->Engine->GetActiveSelection();
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int d = std::abs(x - cx) + std::abs(y - cy);
                if (d < outer) selection.mask.SetPixel(x, y, d < inner ? 255 : 128);
            }
        selection.UpdateCaches();
        selection.ants.Build(selection.mask);
    }
    // What the document window shows now, redrawn in full.
    static std::vector<TBpp32> ShownFrame(CMangaView& view)
    {
        view.Render(nullptr, true, false, false);
        const CImage32& shown = view.info.IsTransformed() ? static_cast<const CImage32&>(view.rotatedBuffer)
                                                          : static_cast<const CImage32&>(view.backBuffer);
        return std::vector<TBpp32>(shown.pixels, shown.pixels + shown.width * shown.height);
    }
    // Runs the filter with `set` while its dialog is up and answers OK:
    // the preview must have changed the page, and OK must show exactly the
    // last preview. Gives the page shown before and after.
    std::pair<std::vector<TBpp32>, std::vector<TBpp32>> ExpectOkShowsTheLastPreview(
        CMangaView& view, TFilterItem item, const char* form, const std::function<void()>& set)
    {
        const std::vector<TBpp32> before = ShownFrame(view);
        std::vector<TBpp32> previewed;
        Answer(form, mrOk, [&] {
            set();
            previewed = ShownFrame(view);
        });
        EXPECT_TRUE(ClickFilter(item));
        const std::vector<TBpp32> after = ShownFrame(view);
        EXPECT_NE(previewed, before);
        EXPECT_EQ(after, previewed);
        return {before, after};
    }
};

TEST_F(FilterDialogsTest, TheMenuHasFourSubmenusAndFollowsTheLayerKind)
{
    Open(kLayer8);
    EXPECT_EQ(MainForm->FilterItem->Count(), 4);
    EXPECT_EQ(MainForm->FilterColorItem->Count(), 7);
    EXPECT_EQ(MainForm->FilterColorItem->Items(0), MainForm->FilterItems[kFilterLevel]);
    EXPECT_EQ(MainForm->FilterBlurItem->Items(2), MainForm->FilterItems[kFilterRadial]);
    EXPECT_EQ(MainForm->FilterPixelItem->Items(1), MainForm->FilterItems[kFilterNoise]);
    EXPECT_EQ(MainForm->FilterDrawItem->Items(1), MainForm->FilterItems[kFilterUni]);
    MainForm->FilterItem->Click();
    EXPECT_TRUE(MainForm->FilterItems[kFilterPoster]->Enabled());
    EXPECT_FALSE(MainForm->FilterItems[kFilterHSV]->Enabled());  // 32-bit only
    Layer().prop.locked = true;
    MainForm->FilterItem->Click();
    EXPECT_FALSE(MainForm->FilterItems[kFilterPoster]->Enabled());
}

// Each dialog's OK: one undo step under the filter's label, and the colour
// the values give.
TEST_F(FilterDialogsTest, EachOkLeavesOneLabelledUndoStep)
{
    const struct {
        TFilterItem item;
        const char* form;
        const char* label;
        std::function<void()> set;
        std::function<bool(TBpp32)> expected;
    } cases[] = {
        {kFilterHSV, "FormFilterHSV", "Filter (HSV)", [] { FormFilterHSV->TrackBarS->Position = 99; },
         [](TBpp32 p) { return p == 0xFF807F7F; }},  // nearly grey at value 128
        {kFilterChannel, "FormFilterChannel", "Filter (Channel)", [] { FormFilterChannel->TrackBarG->Position = 0; },
         [](TBpp32 p) { return p == 0xFF800040; }},
        {kFilterPoster, "FormFilterPoster", "Filter (Poster)", [] { FormFilterPoster->EditStep->Text = "2"; },
         [](TBpp32 p) { return p == 0xFFFF0000; }},
        // Output thumbs crossed: the tones invert (128 is past the first
        // entry that rounds to 254 - i).
        {kFilterLevel, "FormFilterLevel", "Filter (Level)",
         [] {
             FormFilterLevel->Output.SetValueDirect(0, 255);
             FormFilterLevel->Output.SetValueDirect(1, 0);
         },
         [](TBpp32 p) { return p == 0xFF7F9FBF; }},
        // No edit: the diagonal changes nothing, and the step is still there.
        {kFilterTonecurve, "FormFilterTonecurve", "Filter (Tonecurve)", nullptr, [](TBpp32 p) { return p == kGrey; }},
        // Towards cyan: red falls, green and blue rise.
        {kFilterBalance, "FormFilterBalance", "Filter (Balance)",
         [] { FormFilterBalance->Sliders[0].SetValue(0, -255); },
         [](TBpp32 p) { return (p >> 16 & 255) < 0x80 && (p >> 8 & 255) > 0x60 && (p & 255) > 0x40; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Open(kLayer32);
        bool shown = false;
        Answer(c.form, mrOk, [&] {
            shown = true;
            if (c.set) c.set();
        });
        ASSERT_TRUE(ClickFilter(c.item));
        EXPECT_TRUE(shown);
        EXPECT_EQ(TopLabel(), c.label);
        const TBpp32 filtered = Layer().image32.GetPixel(10, 10);
        EXPECT_TRUE(c.expected(filtered)) << std::hex << filtered;
        EXPECT_FALSE(child->View.previewActive);
        child->Undo.Execute(kDirectionUndo, *child->Engine);
        EXPECT_FALSE(child->Undo.CanUndo());
        EXPECT_EQ(Layer().image32.GetPixel(10, 10), kGrey);
    }
}

// The low input thumb dragged to 100 takes the middle to 177 and keeps the
// gamma at 1; the histogram counts the layer's tones.
TEST_F(FilterDialogsTest, LevelsMiddleThumbFollowsTheEnds)
{
    Open(kLayer8);
    TFormFilterLevel& form = *FormFilterLevel;
    Answer("FormFilterLevel", mrCancel, [&] {
        EXPECT_EQ(form.Histograms.combined[100], static_cast<uint32_t>(kWidth * kHeight));
        form.FormMouseDown(&form, mbLeft, TShiftState(), 46, 110);
        form.FormMouseMove(&form, TShiftState(), 145, 110);
        form.FormMouseUp(&form, mbLeft, TShiftState(), 145, 110);
        EXPECT_EQ(form.EditLow->Text(), "100");
        EXPECT_EQ(form.EditMid->Text(), "177");
        EXPECT_EQ(form.LabelGamma->Caption(), "ガンマ: 1.00");
        // The middle thumb towards the high end darkens less: gamma above 1.
        form.FormMouseDown(&form, mbLeft, TShiftState(), 44 + 178, 110);
        form.FormMouseMove(&form, TShiftState(), 44 + 230, 110);
        form.FormMouseUp(&form, mbLeft, TShiftState(), 44 + 230, 110);
        EXPECT_GT(form.GetParam().gamma, 1.0);
    });
    ASSERT_TRUE(ClickFilter(kFilterLevel));
    EXPECT_FALSE(child->Undo.CanUndo());
    Answer("FormFilterLevel", mrCancel, [&] { EXPECT_EQ(form.EditMid->Text(), "128"); });  // reset
    ASSERT_TRUE(ClickFilter(kFilterLevel));
}

TEST_F(FilterDialogsTest, BalanceSlidersMoveAloneUnlessSeveralChannelsAreOn)
{
    Open(kLayer32);
    TFormFilterBalance& form = *FormFilterBalance;
    for (const bool several : {false, true}) {
        form.CheckBox->Checked = several;
        form.Sliders[0].SetValue(0, 100);
        form.Sliders[2].SetValue(0, -50);
        form.FormMouseDown(&form, mbLeft, TShiftState(), 64 + 150, 50);  // the second slider
        form.FormMouseMove(&form, TShiftState(), 64 + 160, 50);
        form.FormMouseUp(&form, mbLeft, TShiftState(), 64 + 160, 50);
        EXPECT_GT(form.Sliders[1].GetValue(0), 0);
        EXPECT_EQ(form.Sliders[0].GetValue(0), several ? 100 : 0) << several;
        EXPECT_EQ(form.Sliders[2].GetValue(0), several ? -50 : 0) << several;
    }
    const TFilterBalanceParam p = BalanceParamFromSliders(-255.5, 12.7, -3, kBalanceSubtract);
    EXPECT_EQ(p.cyan, 255);
    EXPECT_EQ(p.red, 0);
    EXPECT_EQ(p.green, 12);
    EXPECT_EQ(p.yellow, 3);
    EXPECT_EQ(p.mode, kBalanceSubtract);
}

// A click on a bar jumps its thumb to the pointer: the field shows the value
// the preview and OK use, though the pointer never moved.
TEST_F(FilterDialogsTest, BalanceFieldShowsAClickedThumb)
{
    Open(kLayer32);
    TFormFilterBalance& form = *FormFilterBalance;
    form.Reset();
    form.FormMouseDown(&form, mbLeft, TShiftState(), 64 + 150, 22);  // the first slider
    form.FormMouseUp(&form, mbLeft, TShiftState(), 64 + 150, 22);
    const int32_t red = form.GetParam().red;
    EXPECT_GT(red, 0);
    EXPECT_EQ(form.Edits[0]->Text(), std::to_string(red));
}

// Escape during a slider drag closes the dialog before the button goes up:
// at the next opening the thumbs stay put under a pointer moved without a
// button.
TEST_F(FilterDialogsTest, ADragCutShortByEscapeEndsWithTheDialog)
{
    Open(kLayer32);
    TFormFilterLevel& levels = *FormFilterLevel;
    TFormFilterBalance& balance = *FormFilterBalance;
    TFormFilterTonecurve& tone = *FormFilterTonecurve;
    const struct {
        TFilterItem item;
        const char* form;
        TForm* dialog;
        std::function<void(TForm*, int x, int y)> down, move;
        std::function<double()> value;
        int x, y;  // on the slider, away from its reset thumb
    } cases[] = {
        {kFilterLevel, "FormFilterLevel", &levels,
         [&](TForm* f, int x, int y) { levels.FormMouseDown(f, mbLeft, TShiftState(), x, y); },
         [&](TForm* f, int x, int y) { levels.FormMouseMove(f, TShiftState(), x, y); },
         [&] { return levels.Input.GetValue(0); }, 46, 118},
        {kFilterBalance, "FormFilterBalance", &balance,
         [&](TForm* f, int x, int y) { balance.FormMouseDown(f, mbLeft, TShiftState(), x, y); },
         [&](TForm* f, int x, int y) { balance.FormMouseMove(f, TShiftState(), x, y); },
         [&] { return balance.Sliders[0].GetValue(0); }, 64 + 160, 22},
        // A point picked up from the middle of the diagonal.
        {kFilterTonecurve, "FormFilterTonecurve", &tone,
         [&](TForm* f, int x, int y) { tone.FormMouseDown(f, mbLeft, TShiftState(), x, y); },
         [&](TForm* f, int x, int y) { tone.FormMouseMove(f, TShiftState(), x, y); },
         [&] { return tone.Curve.curves[0].table[128]; }, TFormFilterTonecurve::kEditorX + 128,
         TFormFilterTonecurve::kEditorY + 255 - 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        double reset = 0;
        Answer(c.form, mrCancel, [&] {
            reset = c.value();
            c.down(c.dialog, c.x, c.y);
            c.move(c.dialog, c.x + 20, c.y);
        });
        ASSERT_TRUE(ClickFilter(c.item));
        double hovered = -1;
        Answer(c.form, mrCancel, [&] {
            c.move(c.dialog, c.x + 40, c.y);
            hovered = c.value();
        });
        ASSERT_TRUE(ClickFilter(c.item));
        EXPECT_EQ(hovered, reset);
    }
}

// The tone curve's status text names the point under the pointer; a new
// opening, with every curve reset, names none.
TEST_F(FilterDialogsTest, ToneCurveOpensWithoutTheLastPointerText)
{
    Open(kLayer32);
    TFormFilterTonecurve& tone = *FormFilterTonecurve;
    const int x = TFormFilterTonecurve::kEditorX + 2, y = TFormFilterTonecurve::kEditorY + 253;
    std::string hovered;
    Answer("FormFilterTonecurve", mrCancel, [&] {
        tone.FormMouseMove(&tone, TShiftState(), x, y);
        hovered = tone.StatusBar->SimpleText();
    });
    ASSERT_TRUE(ClickFilter(kFilterTonecurve));
    EXPECT_EQ(hovered, "0.00 : 0.00");
    std::string opened = "unread";
    Answer("FormFilterTonecurve", mrCancel, [&] { opened = tone.StatusBar->SimpleText(); });
    ASSERT_TRUE(ClickFilter(kFilterTonecurve));
    EXPECT_EQ(opened, "");
}

TEST_F(FilterDialogsTest, CancelAfterPreviewsLeavesLayerAndHistory)
{
    Open(kLayer32);
    const std::vector<TBpp32> before = Pixels(Layer().image32);
    TBpp32 previewed = 0;
    Answer("FormFilterChannel", mrCancel, [&] {
        FormFilterChannel->TrackBarR->Position = 0;
        FormFilterChannel->TrackBarB->Position = 0;
        previewed = child->View.preview32.GetPixel(10, 10);
    });
    ASSERT_TRUE(ClickFilter(kFilterChannel));
    EXPECT_EQ(previewed, 0xFF006000u);  // the preview is filtered, not the layer
    EXPECT_EQ(Pixels(Layer().image32), before);
    EXPECT_FALSE(child->Undo.CanUndo());
    EXPECT_FALSE(child->View.previewActive);
}

TEST_F(FilterDialogsTest, ThePreviewFollowsTheSelectionOnAnOffsetLayer)
{
    Open(kLayer32);
    Layer().prop.ofsx = 20;
    CMangaSelect& selection = *child->Engine->GetActiveSelection();
    for (int y = 40; y < 60; ++y)
        for (int x = 40; x < 60; ++x) selection.mask.SetPixel(x, y, 255);
    selection.ants.Build(selection.mask);
    child->View.BeginFilterPreview();
    TFilterArea area;
    child->GetPreviewArea(area);
    EXPECT_EQ(area.mask, &selection.mask);
    EXPECT_EQ(area.maskOffsetX, 20);
    EXPECT_EQ(area.maskOffsetY, 0);
    Answer("FormFilterChannel", mrOk, [] { FormFilterChannel->TrackBarR->Position = 0; });
    ASSERT_TRUE(ClickFilter(kFilterChannel));
    EXPECT_EQ(Layer().image32.GetPixel(25, 45), 0xFF006040u);  // canvas (45, 45)
    EXPECT_EQ(Layer().image32.GetPixel(45, 45), kGrey);
}

// At full size and above, turned or not, on a layer moved off the canvas
// origin under a soft-edged selection: OK shows exactly the last preview,
// undo exactly the page before and redo the filtered page again.
TEST_F(FilterDialogsTest, OkShowsTheLastPreviewAndUndoRedoShowTheTwoPages)
{
    const struct {
        TFilterItem item;
        const char* form;
        uint8_t kind;
        std::function<void()> set;
    } cases[] = {
        {kFilterChannel, "FormFilterChannel", kLayer32, [] { FormFilterChannel->TrackBarG->Position = 0; }},
        {kFilterLevel, "FormFilterLevel", kLayer8,
         [] {
             FormFilterLevel->Output.SetValueDirect(0, 255);
             FormFilterLevel->Output.SetValueDirect(1, 0);
             FormFilterLevel->Preview();
         }},
    };
    for (const auto& c : cases)
        for (const double zoom : {1.0, 2.0})
            for (const double angle : {0.0, 0.6}) {
                SCOPED_TRACE(std::string(c.form) + " zoom " + std::to_string(zoom) + " angle " + std::to_string(angle));
                OpenFilled(
                    c.kind, [](int x, int y) { return TBpp32{0xFF000040u | (x * 7 & 255) << 16 | (y * 5 & 255) << 8}; },
                    [](int x, int y) { return static_cast<uint8_t>(x * 3 + y * 2); });
                Layer().prop.ofsx = 7;
                Layer().prop.ofsy = -3;
                Layer().Update();
                SelectSoftDiamond(90, 70, 40, 50);
                CMangaView& view = child->View;
                view.SetZoomCentered(nullptr, zoom);
                view.SetRotationCentered(nullptr, angle, true);
                const auto [before, after] = ExpectOkShowsTheLastPreview(view, c.item, c.form, c.set);
                child->Undo.Execute(kDirectionUndo, *child->Engine);
                EXPECT_EQ(ShownFrame(view), before);
                child->Undo.Execute(kDirectionRedo, *child->Engine);
                EXPECT_EQ(ShownFrame(view), after);
            }
}

// The blurs at full size, with the whole page in the window, turned or not,
// on a moved layer (a halftoned ink layer among them) under a soft-edged
// selection: OK shows exactly the last canvas preview.
TEST_F(FilterDialogsTest, BlurPreviewsOfTheWholePageShowWhatOkGives)
{
    const struct {
        TFilterItem item;
        const char* form;
        std::function<void()> set;
    } cases[] = {
        {kFilterGauss, "FormFilterGauss",
         [] {
             FormFilterGauss->TrackBarValue->Position = 12;
             FormFilterGauss->Preview();
         }},
        {kFilterMotion, "FormFilterMotion",
         [] {
             FormFilterMotion->TrackBarStrength->Position = 9;
             FormFilterMotion->Angle = 2.2;
             FormFilterMotion->Preview();
         }},
    };
    for (const auto& c : cases)
        for (const uint8_t kind : {kLayer32, kLayer8})
            for (const double angle : {0.0, 0.6}) {
                SCOPED_TRACE(testing::Message() << c.form << " kind " << int(kind) << " angle " << angle);
                OpenFilled(
                    kind, [](int x, int y) { return TBpp32{(x / 9 + y / 7) % 3 ? 0xFF2060A0u : 0x40C08020u}; },
                    [](int x, int y) { return static_cast<uint8_t>((x / 9 + y / 7) % 3 ? 230 : 20); });
                if (kind == kLayer8) {
                    Layer().SetHalftone(kHalftoneCircle, 30);
                    Layer().UpdateHalftone();
                    ASSERT_TRUE(Layer().halftone.HasPatterns());
                }
                // More than a tile to the right: the preview starts left of the layer.
                Layer().prop.ofsx = 130;
                Layer().prop.ofsy = -20;
                Layer().Update();
                SelectSoftDiamond(160, 80, 45, 60);
                CMangaView& view = child->View;
                view.SetZoomCentered(nullptr, 1.0);
                view.SetRotationCentered(nullptr, angle, true);
                ExpectOkShowsTheLastPreview(view, c.item, c.form, c.set);
            }
}

// Filters of a window that shows only the middle of the page: a mosaic of
// cells wider than the view's copy margin, whose cells cut by the window's
// left and top edges take the mean of all their pixels in the preview too,
// and the blurs, whose pixels along those edges take the page beyond them
// (the motion blur's samples farther than the view's copy margin). OK shows
// exactly the last preview.
TEST_F(FilterDialogsTest, PreviewsOfAScrolledPageShowWhatOkGives)
{
    const struct {
        TFilterItem item;
        const char* form;
        std::function<void()> set;
    } cases[] = {
        {kFilterMosaic, "FormFilterMosaic",
         [] {
             FormFilterMosaic->CheckBoxSync->Checked = true;
             FormFilterMosaic->CellX->SetValue(120);
             FormFilterMosaic->CellY->SetValue(120);
             FormFilterMosaic->Preview();
         }},
        {kFilterGauss, "FormFilterGauss",
         [] {
             FormFilterGauss->TrackBarValue->Position = 40;  // taps reach past the rulers
             FormFilterGauss->Preview();
         }},
        {kFilterMotion, "FormFilterMotion",
         [] {
             FormFilterMotion->TrackBarStrength->Position = 100;  // samples reach past the rulers
             FormFilterMotion->Angle = 0.5;
             FormFilterMotion->Preview();
         }},
    };
    for (const auto& c : cases)
        for (const uint8_t kind : {kLayer32, kLayer8}) {
            SCOPED_TRACE(testing::Message() << c.form << " kind " << int(kind));
            OpenFilled(
                kind, [](int x, int y) { return TBpp32{0xFF000000u | (x * 5 & 255) << 16 | (y * 3 & 255) << 8}; },
                [](int x, int y) { return static_cast<uint8_t>(x + y); });
            CMangaView& view = child->View;
            view.SetZoomCentered(nullptr, 4.0);
            const NRECT shown = view.GetVisibleImageRect();
            ASSERT_GT(shown.x, 32);  // the window starts inside a cell, past the margin
            ASSERT_GT(shown.y, 32);
            ExpectOkShowsTheLastPreview(view, c.item, c.form, c.set);
        }
}

// A selection whose right edge is the edge of its mask's tiles: OK blurs
// the rectangle of those tiles, whose taps stop there, so the preview must
// not take the pixels beyond it either.
TEST_F(FilterDialogsTest, GaussPreviewOfASelectionEndingOnATileEdgeShowsWhatOkGives)
{
    for (const uint8_t kind : {kLayer32, kLayer8}) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind));
        OpenFilled(
            kind, [](int x, int) { return TBpp32{x % 7 < 3 ? 0xFF2060A0u : 0xFFE0C040u}; },
            [](int x, int) { return static_cast<uint8_t>(x % 7 < 3 ? 220 : 30); });
        CMangaSelect& selection = *child->Engine->GetActiveSelection();
        for (int y = 20; y < 100; ++y)
            for (int x = 90; x < 128; ++x) selection.mask.SetPixel(x, y, 255);
        selection.UpdateCaches();
        selection.ants.Build(selection.mask);
        CMangaView& view = child->View;
        view.SetZoomCentered(nullptr, 1.0);
        ExpectOkShowsTheLastPreview(view, kFilterGauss, "FormFilterGauss", [] {
            FormFilterGauss->TrackBarValue->Position = 20;
            FormFilterGauss->Preview();
        });
    }
}

// Columns near a thumb, inside the outline, where the drawn slider shows
// something other than its bar.
int ShownColumns(const CMultiTrackBar& slider, int thumb)
{
    const int p = static_cast<int>(slider.ValueToPixel(slider.GetValue(thumb)));
    const int y = slider.Bounds.height / 2;
    int shown = 0;
    for (int x = std::max(1, p - 4); x <= std::min(slider.Bounds.width - 2, p + 4); ++x)
        shown += slider.View.GetPixel(x, y) != slider.Background.GetPixel(x, y);
    return shown;
}

// Every thumb of the levels and balance sliders is drawn where a person
// sees it, the output ends over the black and white of the ramp included,
// and a balance thumb at 0 is no band across half of its bar.
TEST_F(FilterDialogsTest, RangeSliderThumbsShowOnTheirBars)
{
    Open(kLayer32);
    TFormFilterLevel& levels = *FormFilterLevel;
    levels.Reset();
    for (CMultiTrackBar* slider : {&levels.Input, &levels.Output}) {
        slider->Draw();
        for (int i = 0; i < static_cast<int>(slider->Values.size()); ++i)
            EXPECT_GE(ShownColumns(*slider, i), 3) << slider->Bounds.y << " thumb " << i;
    }
    TFormFilterBalance& balance = *FormFilterBalance;
    balance.Reset();
    for (CMultiTrackBar& slider : balance.Sliders) {
        slider.Draw();
        EXPECT_GE(ShownColumns(slider, 0), 3);
        EXPECT_EQ(slider.View.GetPixel(10, 10), slider.Background.GetPixel(10, 10));
    }
}

// The typed count keeps its last valid value and holds to 2..256.
TEST_F(FilterDialogsTest, PosterCountKeepsTheLastValidValueInRange)
{
    Open(kLayer8);
    TFormFilterPoster& form = *FormFilterPoster;
    const struct {
        const char* typed;
        int32_t count;
    } cases[] = {{"7", 7}, {"abc", 7}, {"", 7}, {"1", 2}, {"99999999999", 256}, {"-3", 2}, {" 12 ", 12}};
    for (const auto& c : cases) {
        form.EditStep->Text = c.typed;
        EXPECT_EQ(form.Step->Value(), c.count) << c.typed;
        form.Step->Show();
        EXPECT_EQ(form.EditStep->Text(), std::to_string(c.count)) << c.typed;
    }
    form.EditStep->Text = "x";
    form.UpDownStep->Step(1);
    EXPECT_EQ(form.EditStep->Text(), "13");
    // The count stays for the next use.
    Answer("FormFilterPoster", mrOk, nullptr);
    ASSERT_TRUE(ClickFilter(kFilterPoster));
    EXPECT_EQ(TopLabel(), "Filter (Poster)");
    EXPECT_EQ(form.EditStep->Text(), "13");
}

}  // namespace
}  // namespace vorn
