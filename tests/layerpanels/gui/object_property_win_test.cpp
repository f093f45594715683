/*
 * Checks the property dialog for shapes. EditShapeProperty opens the form on one object of the
 * document, and a queued answer edits the fields through the form's handlers and closes it. Some
 * edits reach the object while the dialog is still open, so OK has to leave them as one undo step
 * and Cancel has to take them back. Where an edit is undone or cancelled, the Objects() text from
 * before it is compared with the one after.
 */
#include "layerpanels/gui/object_property_win.h"

#include <gtest/gtest.h>

#include "object_dialog_fixture.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "support/no_key_edits.h"

namespace vorn {
namespace {

// GoogleTest builds a new fixture for each test, so no form state passes between tests. The bases
// are built before the form, which means the program host and the document are in place when
// DoCreate runs.
struct ObjectPropertyDialog : testing::Test, TObjectDialogFixture {
    TFormObjectProperty form;
    ObjectPropertyDialog() { form.DoCreate(); }
};

TEST_F(ObjectPropertyDialog, EnablesWhatTheKindHas)
{
    // Expected states per kind: aa is the antialias box, width the line width with its unit list,
    // round the rounding box with its percentage.
    struct TCase {
        int8_t kind;
        bool aa, width, round;
    };
    const TCase cases[] = {{kVectorRect, false, false, true},
                           {kVectorPolygon, true, false, true},
                           {kVectorLine, true, true, false},
                           {kVectorFrame, true, true, false},
                           {kVectorEllipse, true, false, false}};
    for (const TCase& c : cases) {
        CMangaVector object;
        object.prop.kind = c.kind;
        object.prop.roundRate = 0.425;
        form.LoadFromObject(object, 600);
        EXPECT_EQ(form.CheckBoxAA->Enabled(), c.aa) << int(c.kind);
        EXPECT_EQ(form.EditLineWidth->Enabled(), c.width) << int(c.kind);
        EXPECT_EQ(form.ComboBoxWidth->Enabled(), c.width) << int(c.kind);
        EXPECT_EQ(form.CheckBoxRound->Enabled(), c.round) << int(c.kind);
        EXPECT_EQ(form.EditFillRound->Enabled(), c.round) << int(c.kind);
        EXPECT_EQ(form.EditFillRound->Text(), "43");  // 42.5 rounded half away from zero
    }
}

TEST_F(ObjectPropertyDialog, LineWidthInCentimetresIsStoredInPixelsAsOneStep)
{
    CMangaVector& line = Add();
    line.SetLine({{10, 10}, {200, 150}}, false, 1.0, 3);
    line.SetName("line");
    const std::string before = Objects();
    Answer("FormObjectProperty", mrOk, [&] {
        // The unit goes first, so that 0.1 is read as centimetres.
        form.ComboBoxWidth->ItemIndex = kUnitCm;
        form.ComboBoxWidthSelect(nullptr);
        form.EditLineWidth->Text = "0.1";
        form.EditLineWidthKeyUp();
        form.EditName->Text = "thick";
        form.Slider.SetValue(0, 128);
        form.Redraw();
        EXPECT_EQ(form.LabelAlpha->Caption(), "50%");
    });
    ASSERT_TRUE(EditShapeProperty(&form, Target(0)));
    EXPECT_EQ(line.prop.lineWidth, 24);  // 0.1 / 2.54 x 600 = 23.6
    EXPECT_EQ(line.prop.alpha, 128);
    EXPECT_EQ(line.GetName(), "thick");
    EXPECT_TRUE(doc.modified);
    ASSERT_TRUE(undo.CanUndo());
    EXPECT_EQ(undo.GetUndoRecord()->label, "Vector Property");
    // A single undo has to bring back width, name and opacity together.
    undo.Execute(kDirectionUndo, doc);
    EXPECT_EQ(Objects(), before);
}

TEST_F(ObjectPropertyDialog, AWiderLineShowsAThumbnailOfItsNewShape)
{
    // A flat hairline shows as a strip; a hundred pixels wide it reaches as
    // far up and down, and its thumbnail is the one drawn for that shape.
    CMangaVector& line = Add();
    line.SetLine({{10, 10}, {210, 10}}, false, 1.0, 1);
    // Gives the line a thumbnail before the edit, so that a stale one would show up in the
    // comparison.
    line.PrepareThumbnail();
    line.UpdateThumbnail();
    ASSERT_LT(line.thumb32.height, 10);
    Answer("FormObjectProperty", mrOk, [&] {
        form.EditLineWidth->Text = "100";
        form.EditLineWidthKeyUp();
    });
    ASSERT_TRUE(EditShapeProperty(&form, Target(0)));
    ASSERT_EQ(line.prop.lineWidth, 100);
    CMangaVector fresh;
    ASSERT_TRUE(fresh.Assign(line, &doc));
    fresh.PrepareThumbnail();
    fresh.UpdateThumbnail();
    EXPECT_GE(line.thumb32.height, 20);
    // Sizes are asserted first because the loop below reads both pictures at the same coordinates.
    ASSERT_EQ(line.thumb32.width, fresh.thumb32.width);
    ASSERT_EQ(line.thumb32.height, fresh.thumb32.height);
    for (int y = 0; y < fresh.thumb32.height; ++y)
        for (int x = 0; x < fresh.thumb32.width; ++x)
            ASSERT_EQ(line.thumb32.GetPixel(x, y), fresh.thumb32.GetPixel(x, y)) << x << "," << y;
}

TEST_F(ObjectPropertyDialog, CancelRestoresWhatWasShownLive)
{
    CMangaVector& rect = Add();
    rect.SetRect(20, 20, 100, 80);
    rect.prop.color = 0xFF112233;
    rect.prop.alpha = 200;
    const std::string before = Objects();
    // A reference, so that the check at the end reads the count as it stands then.
    const int& redraws = program.layOuts;
    TModalAnswer colour;
    colour.kind = TModalKind::Color;
    colour.result = 1;
    // The picked colour has no alpha part; the object gets it as opaque, 0xFFFF0000.
    colour.colour = 0xFF0000;
    PushModalAnswer(colour);
    Answer("FormObjectProperty", mrCancel, [&] {
        // The click opens the colour dialog from within the open form and uses the colour answer
        // queued above.
        form.PaintBoxMouseDown(nullptr, mbLeft, {}, 1, 1);
        EXPECT_EQ(rect.prop.color, 0xFFFF0000u);  // shown at once
        form.Slider.SetValue(0, 10);
        form.FormMouseUp(nullptr, mbLeft, {}, 0, 0);
        EXPECT_EQ(rect.prop.alpha, 10);
        // A width that is no number keeps the last one and says which field.
        form.EditLineWidth->Text = "wide";
        form.EditLineWidthKeyUp();
        EXPECT_NE(form.StatusBar->SimpleText().find("線幅"), std::string::npos);
    });
    EXPECT_FALSE(EditShapeProperty(&form, Target(0)));
    EXPECT_EQ(Objects(), before);
    EXPECT_FALSE(undo.CanUndo());
    EXPECT_GE(redraws, 3);  // colour, opacity, and the old look after Cancel
}

// Escape during a drag of the opacity closes the dialog before the button
// goes up: at the next opening the opacity stays under a pointer moved
// without a button.
TEST_F(ObjectPropertyDialog, ADragCutShortByEscapeEndsWithTheDialog)
{
    CMangaVector& rect = Add();
    rect.SetRect(20, 20, 100, 80);
    rect.prop.alpha = 200;
    const NRECT bar = form.Slider.Bounds;
    // x is the last column inside the bar, since bar.x + bar.width is already one past it.
    const int x = bar.x + bar.width - 1, y = bar.y + bar.height / 2;
    Answer("FormObjectProperty", mrCancel, [&] {
        form.FormMouseDown(nullptr, mbLeft, {}, x, y);
        form.FormMouseMove(nullptr, {}, x - 20, y);
    });
    EXPECT_FALSE(EditShapeProperty(&form, Target(0)));
    // No press comes before this move. Were the drag still on, the slider would follow the pointer
    // and OK would store something other than 200.
    Answer("FormObjectProperty", mrOk, [&] { form.FormMouseMove(nullptr, {}, x - 60, y); });
    ASSERT_TRUE(EditShapeProperty(&form, Target(0)));
    EXPECT_EQ(rect.prop.alpha, 200);
}

TEST_F(ObjectPropertyDialog, ALineWidthPutInWithoutAKeyIsTaken)
{
    CMangaVector& line = Add();
    line.SetLine({{10, 10}, {200, 150}}, false, 1.0, 3);
    for (const TNoKeyEdit& way : kNoKeyEdits) {
        SCOPED_TRACE(way.name);
        Answer("FormObjectProperty", mrOk, [&] { way.put(*form.EditLineWidth, "7"); });
        ASSERT_TRUE(EditShapeProperty(&form, Target(0)));
        EXPECT_EQ(line.prop.lineWidth, 7);
        // Back to 3, so that the next way has to bring about the 7 itself.
        line.prop.lineWidth = 3;
    }
}

}  // namespace
}  // namespace vorn
