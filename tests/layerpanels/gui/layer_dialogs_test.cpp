// The property and halftone dialogs as the layer window's commands open
// them: live changes, Cancel, OK and the text the user may type.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "commands/edit_change.h"
#include "document/manga_engine.h"
#include "layer_gui_fixture.h"
#include "support/doc_fixture.h"
#include "support/strip_mark.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "vector/manga_vector.h"
#include "vector/vector_kind.h"

namespace vorn {
namespace {

// Drags over the property dialog's own surface, as the form passes them.
void DragOn(TFormLayerProperty& d, int x0, int y0, int x1, int y1)
{
    d.FormMouseDown(nullptr, mbLeft, TShiftState(), x0, y0);
    d.FormMouseMove(nullptr, TShiftState(), x1, y1);
    d.FormMouseUp(nullptr, mbLeft, TShiftState(), x1, y1);
}

// In the dialog opened on the layer at `index`: blend mode "add", a colour
// from the field, opacity about half, another name.
void EditEverything(TLayerWindowRig& rig, int index = 1)
{
    TFormLayerProperty& d = rig.property;
    d.ComboBoxMode->ItemIndex = kLayerAdd;
    d.ComboBoxModeSelect(nullptr);
    const NRECT field = d.Palette.FieldRect;
    DragOn(d, field.x + 100, field.y + 10, field.x + 110, field.y + 12);
    const NRECT bar = d.AlphaBar.Bounds;
    DragOn(d, bar.x + bar.width - 1, bar.y + 5, bar.x + bar.width / 2, bar.y + 5);
    d.EditName->Text = "Screen";
    // Live: the layer shows mode, colour and opacity while the dialog is open.
    const TMangaLayerProp& live = rig.doc.GetLayer(index)->prop;
    EXPECT_EQ(live.mode, kLayerAdd);
    EXPECT_NE(live.color, 0xFF000000u);
    EXPECT_LT(live.alpha, 200);
    EXPECT_NE(live.name, "Screen");
}

TEST(LayerPropertyDialog, CancelRestoresTheLayerExactly)
{
    TLayerWindowRig rig;
    const TDocSnapshot before = Snapshot(rig.doc);
    rig.Answer("FormLayerProperty", mrCancel, [&] {
        EditEverything(rig);
        rig.property.ComboBoxHalftoneLine->Text = "abc";
    });
    rig.Window().EditProperty(1);
    ExpectSameDocument(Snapshot(rig.doc), before);
    EXPECT_EQ(rig.UndoSteps(), 0);
}

TEST(LayerPropertyDialog, OkRecordsOneStepThatUndoesEverything)
{
    TLayerWindowRig rig;
    const TDocSnapshot before = Snapshot(rig.doc);
    rig.Answer("FormLayerProperty", mrOk, [&] {
        EditEverything(rig);
        rig.property.ComboBoxHalftoneLine->Text = "3";
    });
    rig.Window().EditProperty(1);
    EXPECT_EQ(rig.UndoSteps(), 1);
    EXPECT_EQ(rig.TopLabel(), "Layer Property");
    EXPECT_EQ(rig.Active().prop.name, "Screen");
    EXPECT_EQ(rig.Active().prop.mode, kLayerAdd);
    EXPECT_EQ(rig.Active().prop.halftoneLine, 5);  // below 5 lines a screen has 5
    rig.Undo();
    ExpectSameDocument(Snapshot(rig.doc), before);
}

// A double click whose first press fell in the eye column opens a row that
// is not the active layer: that row takes the live changes, Cancel leaves
// every layer as it was, and OK changes that row alone.
TEST(LayerPropertyDialog, ARowOtherThanTheActiveOneIsTheOneEdited)
{
    TLayerWindowRig rig;  // "Tone" active
    const TDocSnapshot before = Snapshot(rig.doc);
    const TMangaLayerProp active = rig.Active().prop;
    rig.Answer("FormLayerProperty", mrCancel, [&] { EditEverything(rig, 2); });
    rig.Window().EditProperty(2);
    ExpectSameDocument(Snapshot(rig.doc), before);

    rig.Answer("FormLayerProperty", mrOk, [&] { EditEverything(rig, 2); });
    rig.Window().EditProperty(2);
    const TMangaLayerProp& ink = rig.doc.GetLayer(2)->prop;
    EXPECT_EQ(ink.name, "Screen");
    EXPECT_EQ(ink.mode, kLayerAdd);
    EXPECT_NE(ink.color, 0xFF000000u);
    EXPECT_EQ(rig.Active().prop.mode, active.mode);
    EXPECT_EQ(rig.Active().prop.alpha, active.alpha);
    EXPECT_EQ(rig.Active().prop.color, active.color);
    rig.Undo();
    ExpectSameDocument(Snapshot(rig.doc), before);
}

TEST(LayerPropertyDialog, TypedTextIsCheckedBeforeItIsTaken)
{
    TLayerWindowRig rig;
    std::string longName;
    for (int i = 0; i < 100; ++i) longName += "線";  // 3 bytes each
    rig.Answer("FormLayerProperty", mrOk, [&] {
        rig.property.EditName->Text = longName;
        rig.property.ComboBoxHalftoneLine->Text = "12x";
    });
    rig.Window().EditProperty(1);
    EXPECT_EQ(rig.Active().prop.name, longName.substr(0, 255));  // 85 whole characters
    EXPECT_EQ(rig.Active().prop.halftoneLine, 60);
    EXPECT_EQ(rig.Active().prop.halftoneType, kHalftoneCircle);
}

// Escape during a drag of the opacity slider or the colour picker closes
// the dialog before the button goes up: at the next opening neither follows
// a pointer moved without a button, and OK keeps the layer as it was.
TEST(LayerPropertyDialog, ADragCutShortByEscapeEndsWithTheDialog)
{
    TLayerWindowRig rig;
    TFormLayerProperty& d = rig.property;
    const NRECT bar = d.AlphaBar.Bounds, field = d.Palette.FieldRect;
    const struct {
        int x, y;
    } presses[] = {{bar.x + bar.width - 1, bar.y + 5}, {field.x + 100, field.y + 10}};
    for (const auto& p : presses) {
        const TMangaLayerProp before = rig.Active().prop;
        rig.Answer("FormLayerProperty", mrCancel, [&] {
            d.FormMouseDown(nullptr, mbLeft, TShiftState(), p.x, p.y);
            d.FormMouseMove(nullptr, TShiftState(), p.x - 20, p.y + 20);
        });
        rig.Window().EditProperty(1);
        rig.Answer("FormLayerProperty", mrOk, [&] { d.FormMouseMove(nullptr, TShiftState(), p.x - 40, p.y + 40); });
        rig.Window().EditProperty(1);
        EXPECT_EQ(rig.Active().prop.alpha, before.alpha);
        EXPECT_EQ(rig.Active().prop.color, before.color);
    }
}

// The colour follows the picker alone: a click on the opacity slider leaves
// a coloured layer's colour as it was.
TEST(LayerPropertyDialog, OnlyThePickerChangesTheColour)
{
    TLayerWindowRig rig;
    rig.Active().prop.color = 0xFF3366CC;
    rig.Answer("FormLayerProperty", mrOk, [&] {
        const NRECT bar = rig.property.AlphaBar.Bounds;
        DragOn(rig.property, bar.x + 10, bar.y + 5, bar.x + 10, bar.y + 5);
        rig.property.FormMouseDown(nullptr, mbLeft, TShiftState(), 200, 300);  // the bare form
        rig.property.FormMouseUp(nullptr, mbLeft, TShiftState(), 200, 300);
    });
    rig.Window().EditProperty(1);
    EXPECT_EQ(rig.Active().prop.color, 0xFF3366CCu);
    EXPECT_LT(rig.Active().prop.alpha, 40);
}

TEST(LayerPropertyDialog, StripMarkIsCentredOnThePressedRow)
{
    TLayerWindowRig rig;
    const NRECT strip = rig.property.Palette.StripRect;
    DragOn(rig.property, strip.x + 5, strip.y + 40, strip.x + 5, strip.y + 40);
    ExpectStripMarkCentredOn(rig.property.Palette, 40);
}

TEST(LayerPropertyDialog, ControlsFollowTheLayerKind)
{
    TLayerWindowRig rig;
    const struct {
        int index;
        bool colour, halftone, aa;
    } cases[] = {{0, false, false, false}, {1, true, true, false}, {2, true, false, false}, {3, false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        rig.doc.SetActiveLayer(c.index);
        rig.property.LoadFromLayer(rig.doc.layers.GetCurrentIndex());
        rig.property.Redraw();
        EXPECT_EQ(rig.property.LabelColor->Enabled(), c.colour);
        EXPECT_EQ(rig.property.LabelR->Caption(), c.colour ? "R : 0" : "R : ---");
        EXPECT_EQ(rig.property.CheckBoxHalftone->Enabled(), c.halftone);
        EXPECT_EQ(rig.property.ComboBoxAA->Enabled(), c.aa);
    }
    // A layer keeps its screen through other depths: the tick shows it, the
    // lines stay out of reach as the box does.
    rig.doc.SetActiveLayer(0);
    rig.Active().prop.halftoneType = kHalftoneCircle;
    rig.property.LoadFromLayer(rig.doc.layers.GetCurrentIndex());
    EXPECT_TRUE(rig.property.CheckBoxHalftone->Checked());
    EXPECT_FALSE(rig.property.ComboBoxHalftoneLine->Enabled());
    rig.doc.SetActiveLayer(1);
    rig.Active().prop.ofsx = 10;
    rig.Active().prop.ofsy = -5;
    rig.property.LoadFromLayer(rig.doc.layers.GetCurrentIndex());
    EXPECT_EQ(rig.property.StatusBar->SimpleText(), "ofsx:10 ofsy:-5");
}

// The preview frames the canvas only where it differs from the layer: a vector
// layer, whose picture is drawn reduced, covers the whole canvas.
TEST(LayerPropertyDialog, CanvasFrameOnlyWhereTheLayerLeavesTheCanvas)
{
    TLayerWindowRig rig;
    rig.doc.SetThumbnailSize(100, 100);  // the navigator's size: vector pictures are drawn reduced
    ASSERT_LT(rig.doc.GetLayer(3)->vectorImage.width, rig.doc.width);
    rig.doc.GetLayer(1)->prop.ofsx = 10;
    const struct {
        int index;
        bool framed;
    } cases[] = {{3, false}, {2, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        rig.property.LoadFromLayer(c.index);
        const CImage32& shown = rig.property.LayerImage;
        ASSERT_GT(shown.width, 0);
        const TBpp32* begin = shown.pixels;
        const TBpp32* end = begin + shown.width * shown.height;
        const bool red = std::any_of(begin, end, [](TBpp32 p) { return (p >> 16 & 0xFF) > (p >> 8 & 0xFF) + 64; });
        EXPECT_EQ(red, c.framed);
    }
}

// The antialiasing list shows on the canvas while the dialog is open, as the
// mode and the opacity do: the vector layer is drawn again, and once more
// after Cancel.
TEST(LayerPropertyDialog, AntialiasingShowsOnTheCanvasAtOnce)
{
    TLayerWindowRig rig;
    rig.doc.SetActiveLayer(3);
    CMangaLayer& frames = rig.Active();
    CMangaVector* ellipse = rig.doc.AddVectorObject(&frames, 0);
    ellipse->prop.kind = kVectorEllipse;
    ellipse->box.Set(20, 10, 120, 70);
    frames.prop.aa = 1;  // forced on
    rig.view.RenderVectorLayers(false, -1);
    auto softEdge = [&] {
        int pixels = 0;
        const CImage32& shown = frames.viewImage;
        for (int i = 0; i < shown.width * shown.height; ++i) {
            const int alpha = shown.pixels[i] >> 24;
            pixels += alpha > 0 && alpha < 255;
        }
        return pixels;
    };
    ASSERT_GT(softEdge(), 0);
    int live = -1;
    rig.Answer("FormLayerProperty", mrCancel, [&] {
        rig.property.ComboBoxAA->ItemIndex = 2;  // forced off
        rig.property.ComboBoxModeSelect(nullptr);
        live = softEdge();
    });
    rig.Window().EditProperty(3);
    EXPECT_EQ(live, 0);
    EXPECT_EQ(frames.prop.aa, 1);
    EXPECT_GT(softEdge(), 0);  // Cancel draws the layer again, smooth as before
}

// The swatch and the layer picture show on their own boxes, which lie over
// the dialog's surface.
TEST(LayerPropertyDialog, SwatchAndPreviewShowOnTheirBoxes)
{
    TLayerWindowRig rig;
    rig.Active().prop.color = 0xFF3366CC;
    rig.property.Show();
    rig.property.LoadFromLayer(rig.doc.layers.GetCurrentIndex());
    rig.property.Redraw();
    const CWindowSurface& swatch = *rig.property.PaintBox->Surface();
    const CWindowSurface& preview = *rig.property.PaintBoxPreview->Surface();
    ASSERT_GT(swatch.Width(), 16);
    ASSERT_GT(preview.Width(), 100);
    EXPECT_EQ(swatch.Bits()[16 * swatch.Width() + 16], 0xFF3366CCu);
    // The empty 8-bit layer: white paper in the middle of the checkerboard.
    EXPECT_EQ(preview.Bits()[preview.Height() / 2 * preview.Width() + preview.Width() / 2], 0xFFFFFFFFu);
    rig.property.Hide();
}

TEST(LayerHalftoneDialog, AppliesLiveAndRecordsOnOk)
{
    TLayerWindowRig rig;
    // OK without a change still records its step.
    rig.Answer("FormLayerHalftone", mrOk);
    rig.Window().EditHalftone(1);
    EXPECT_EQ(rig.TopLabel(), "Layer Property (Halftone)");
    EXPECT_EQ(rig.Active().prop.halftoneLine, 60);

    const struct {
        const char* text;
        int applied;  // lines while the dialog is open
    } cases[] = {{"0", 5}, {"3", 5}, {"45", 45}, {"", 60}, {"4a", 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        int seen = 0;
        rig.Answer("FormLayerHalftone", mrCancel, [&] {
            rig.halftone.ComboBoxHalftoneLine->Text = c.text;
            rig.halftone.ComboBoxHalftoneLineChange(nullptr);
            seen = rig.Active().prop.halftoneLine;
        });
        rig.Window().EditHalftone(1);
        EXPECT_EQ(seen, c.applied);
        EXPECT_EQ(rig.Active().prop.halftoneLine, 60);  // Cancel takes it back
        EXPECT_EQ(rig.Active().prop.halftoneType, kHalftoneCircle);
    }

    rig.Answer("FormLayerHalftone", mrOk, [&] { rig.halftone.CheckBoxHalftone->Checked = false; });
    rig.Window().EditHalftone(1);
    EXPECT_EQ(rig.Active().prop.halftoneType, kHalftoneNone);
    rig.Undo();
    EXPECT_EQ(rig.Active().prop.halftoneType, kHalftoneCircle);
}

// The dialog's live preview builds the screen again, which empties the
// layer's dots until they are rendered. Closed by OK without a change, or
// with the same settings typed again, the layer shows its dots as before.
// The object window may show the preview's screen while the dialog is open;
// Cancel takes the preview back and has the windows drawn again.
TEST(LayerHalftoneDialog, CancelRefreshesTheWindowsThatShowedThePreview)
{
    TLayerWindowRig rig;
    rig.Active().SetHalftone(kHalftoneNone, 60);
    rig.masks = 0;
    rig.Answer("FormLayerHalftone", mrCancel, [&] { rig.halftone.CheckBoxHalftone->Checked = true; });
    rig.Window().EditHalftone(1);
    EXPECT_EQ(rig.Active().prop.halftoneType, kHalftoneNone);
    EXPECT_EQ(rig.masks, RefreshForChange(kChangeLayerProps));
}

TEST(LayerHalftoneDialog, OkWithoutAChangeKeepsTheDots)
{
    TLayerWindowRig rig;
    CMangaLayer& tone = rig.Active();
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) tone.image8.SetPixel(x, y, static_cast<uint8_t>(x));
    tone.Update();
    auto dots = [&] {
        std::vector<int> bits;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) bits.push_back(tone.image1.GetPixel(x, y));
        return bits;
    };
    const std::vector<int> before = dots();
    ASSERT_GT(std::count(before.begin(), before.end(), 1), 1000);
    const std::function<void()> actions[] = {nullptr, [&] {
                                                 rig.halftone.CheckBoxHalftone->Checked = false;
                                                 rig.halftone.CheckBoxHalftone->Checked = true;
                                             }};
    for (const auto& action : actions) {
        rig.Answer("FormLayerHalftone", mrOk, action);
        rig.Window().EditHalftone(1);
        EXPECT_TRUE(dots() == before);
    }
}

}  // namespace
}  // namespace vorn
