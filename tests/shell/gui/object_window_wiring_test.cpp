// The object window inside the program: the Add items through their
// dialogs, the property editor by kind, and the halftone band of a raster
// layer's information page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <vector>

#include "document/undo_history.h"
#include "layerpanels/gui/layer_halftone_win.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_add_win.h"
#include "layerpanels/gui/object_comic_win.h"
#include "layerpanels/gui/object_property_win.h"
#include "layerpanels/gui/object_text_win.h"
#include "layerpanels/gui/object_win.h"
#include "layerpanels/object_actions.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/strings.h"
#include "platform/gui/text_controls.h"
#include "program_forms_fixture.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"

namespace vorn {
namespace {

// Both pointers stay null until OpenVectorDocument runs. A further call points them to the newer
// document, so a test that needs several documents has to keep the earlier pointers itself.
class ObjectWindowWiringTest : public ProgramFormsTest {
protected:
    TMDIChild* child = nullptr;
    CMangaLayer* layer = nullptr;

    // A 600 dpi document whose active layer is a vector layer.
    void OpenVectorDocument()
    {
        child = NewDocument(400, 300, kLayer32);
        // ASSERT_TRUE returns from the enclosing function only, and that function has to return
        // void, so the helper reports its result through the fields.
        ASSERT_TRUE(child);
        child->Engine->dpi = 600;
        int32_t index;
        layer = child->Engine->AddLayerVector(&index);
        ASSERT_TRUE(layer);
    }
    // Opens the Object menu (its enabling runs) and clicks the item.
    void Choose(TMenuItem* item)
    {
        FormObject->ObjectItem->Click();
        item->Click();
    }
    // Gives an empty string when there is no undo record, so that a missing step shows up as a
    // label mismatch instead of a null access.
    std::string TopLabel() const
    {
        const auto* record = child->Undo.GetUndoRecord();
        return record ? record->label : std::string();
    }
};

// Each table row runs its menu item twice, first answered with OK and then with Cancel. The
// objects stay in the layer from row to row, so after the loop an object's index equals its row
// number in the table.
TEST_F(ObjectWindowWiringTest, AddItemsOpenTheirDialogsAndAddOneStepEach)
{
    OpenVectorDocument();
    struct TCase {
        TMenuItem* TFormObject::*item;
        const char* form;
        std::function<void()> fill;
        int8_t kind;
        const char* step;
    };
    // Setting Text in code is followed by a direct call of EditKeyUp, in place of the key release
    // that typing would bring. The lambda touches the form only when it runs, which is while the
    // dialog is being answered.
    const auto typeBox = [] {
        FormObjectAdd->EditX->Text = "12.7";
        FormObjectAdd->EditKeyUp(FormObjectAdd->EditX);
        FormObjectAdd->EditW->Text = "40";
        FormObjectAdd->EditKeyUp(FormObjectAdd->EditW);
        FormObjectAdd->EditH->Text = "30";
        FormObjectAdd->EditKeyUp(FormObjectAdd->EditH);
    };
    // The order of the rows matters: the checks after the loop read index 0 as the rectangle, 4 as
    // the text and 5 as the comic guide.
    const TCase cases[] = {
        {&TFormObject::ObjectAddRectItem, "FormObjectAdd", typeBox, kVectorRect, "Add (Rect)"},
        {&TFormObject::ObjectAddEllipseItem, "FormObjectAdd", typeBox, kVectorEllipse, "Add (Ellipse)"},
        {&TFormObject::ObjectAddFrameItem, "FormObjectAdd", typeBox, kVectorFrame, "Add (Frame)"},
        {&TFormObject::ObjectAddPolygonItem, "FormObjectAddPolygon", {}, kVectorPolygon, "Add (Polygon)"},
        {&TFormObject::ObjectAddNameItem, "FormObjectText", [] { FormObjectText->Memo->Lines->SetText("せりふ\n二行目"); },
         kVectorText, "Vector (Add Text)"},
        {&TFormObject::ObjectAddComicItem, "FormObjectComic", {}, kVectorComicGuide, "Vector (Add Template)"},
    };
    for (const TCase& c : cases) {
        const int before = layer->objects.count;
        // The answer has to be queued before the click, because the click returns only once the
        // modal dialog has been closed.
        Answer(c.form, mrOk, c.fill);
        Choose(FormObject->*c.item);
        // An answer still pending would mean that no dialog with the expected name came up to take
        // it.
        EXPECT_EQ(PendingModalAnswers(), 0u) << c.step;
        ASSERT_EQ(layer->objects.count, before + 1) << c.step;
        // The object is read at the current index rather than at the end of the list. No two rows
        // share a kind, so the kind check below also shows that the new object became the current
        // one.
        const CMangaVector& added = *layer->objects.Get(layer->objects.GetCurrentIndex());
        EXPECT_EQ(added.prop.kind, c.kind) << c.step;
        EXPECT_EQ(TopLabel(), c.step);
        // Cancel adds nothing.
        Answer(c.form, mrCancel);
        Choose(FormObject->*c.item);
        EXPECT_EQ(layer->objects.count, before + 1) << c.step;
    }
    EXPECT_EQ(layer->objects.Get(0)->box.x, 12);  // the typed 12.7 pixels, truncated

    const CMangaVector& text = *layer->objects.Get(4);
    // The memo held two lines; the object takes its name from the first, while the balloon keeps
    // both.
    EXPECT_EQ(text.GetName(), "せりふ");
    EXPECT_EQ(text.balloon.lines.size(), 2u);
    int cx = -1, cy = -1;
    // The text dialog asks for no position, so the object's box is expected to start at the centre
    // of the view.
    ASSERT_TRUE(ViewCentre(child->Event, cx, cy));
    EXPECT_EQ(text.box.x, cx);
    EXPECT_EQ(text.box.y, cy);
    EXPECT_GT(text.box.width, 0);  // rendered
    EXPECT_EQ(layer->objects.Get(5)->GetName(), "Custom");
}

TEST_F(ObjectWindowWiringTest, AFullLayerSaysSoBeforeAnyDialog)
{
    OpenVectorDocument();
    // The remainder keeps the boxes near the left edge of the 400 pixel page: object 250, for
    // example, stands at x = 50.
    for (int i = 0; i < kMaxVectorObjects; ++i) child->Engine->AddVectorObject(layer, i)->SetRect(i % 100, 0, 5, 5);
    int messages = 0;
    TModalAnswer box;
    // This answer fits message boxes only, and its action counts them. Two clicks with two counts
    // show that the refusal comes once per item.
    box.kind = TModalKind::MessageBox;
    box.action = [&] { ++messages; };
    for (TMenuItem* item : {FormObject->ObjectAddNameItem, FormObject->ObjectAddRectItem}) {
        PushModalAnswer(box);
        Choose(item);
    }
    EXPECT_EQ(messages, 2);
    EXPECT_EQ(layer->objects.count, kMaxVectorObjects);
    // Filling the layer through the engine records no undo step, so a step found here would have
    // come from one of the refused menu items.
    EXPECT_FALSE(child->Undo.CanUndo());
}

// The three kinds of object are each edited by two routes: the menu item, which works on the
// selection and is cancelled, and EditObjectProperty, which is given the index and is confirmed.
TEST_F(ObjectWindowWiringTest, PropertyOpensTheDialogOfTheObjectsKind)
{
    OpenVectorDocument();
    CMangaEngine& doc = *child->Engine;
    doc.AddVectorObject(layer, 0)->SetRect(10, 10, 50, 40);
    CMangaVector* text = doc.AddVectorObject(layer, 1);
    text->MakeText("t");
    // The next line reads the first name of the list, so an empty list has to stop the test here.
    ASSERT_GT(MainForm->FontList.GetCount(), 0);
    text->balloon.faceName = MainForm->FontList.GetName(0);  // an installed face: no question first
    text->balloon.lines = {"t"};
    text->RenderText(text->balloon);
    doc.AddVectorObject(layer, 2)->MakeComicGuide("guide");
    const struct {
        int index;
        const char* form;
        const char* step;
    } cases[] = {{0, "FormObjectProperty", "Vector Property"},
                 {1, "FormObjectText", "Vector Property"},
                 {2, "FormObjectComic", "Comic Template"}};
    for (const auto& c : cases) {
        layer->objects.SelectOnly(c.index);
        Answer(c.form, mrCancel);
        Choose(FormObject->ObjectPropertyItem);
        EXPECT_EQ(PendingModalAnswers(), 0u) << c.form;
        EXPECT_FALSE(child->Undo.CanUndo()) << c.form;

        Answer(c.form, mrOk);
        FormObject->EditObjectProperty(c.index);  // as a double click on the row
        EXPECT_EQ(PendingModalAnswers(), 0u) << c.form;
        EXPECT_EQ(TopLabel(), c.step) << c.form;
        EXPECT_TRUE(doc.modified);
        // Emptying the undo history lets the next kind's Cancel check start with nothing to undo.
        child->Undo.Clear(true);
    }
}

TEST_F(ObjectWindowWiringTest, HalftoneBandOfAnEightBitLayerOpensTheLayersHalftoneSetting)
{
    child = NewDocument(200, 200, kLayer8);
    ASSERT_TRUE(child);
    bool shown = false;
    Answer("FormLayerHalftone", mrOk, [&] {
        shown = true;
        // The setting is changed before OK, so the dialog has a real change to record as a step.
        FormLayerHalftone->CheckBoxHalftone->Checked = true;
    });
    FormObject->List.pointerY = 100;  // the second band
    // Index -1 names no object row, so the band is chosen by the pointer height set above.
    FormObject->EditObjectProperty(-1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(TopLabel(), "Layer Property (Halftone)");
}

// An object row dragged in the object window belongs to the document it was
// pressed on: when another document comes in front with the button held
// (a file handed over by a second start opens in front), the release moves
// nothing in the document then in front.
TEST_F(ObjectWindowWiringTest, ADragOfAnObjectRowEndsWhenAnotherDocumentComesInFront)
{
    // Opens a further document on each call and returns its window. The objects go straight into
    // the list, so flags needs an entry of its own for each of them to stay as long as objects.
    const auto threeObjects = [&] {
        OpenVectorDocument();
        for (int i = 0; i < 3; ++i) {
            layer->objects.AddNew()->SetRect(10 + 40 * i, 10, 20, 20);
            layer->objects.flags.AddNew();
        }
        // Lets the windows handle what opening the document queued before any mouse event is sent.
        QApplication::processEvents();
        return child;
    };
    // Collects the object pointers in list order. Comparing two such lists detects a moved row
    // even though the three objects have the same size.
    const auto order = [](const TMDIChild* document) {
        std::vector<const CMangaVector*> out;
        const CMangaLayer* vectors = document->Engine->GetActiveLayer();
        for (int i = 0; i < vectors->objects.count; ++i) out.push_back(vectors->objects.Get(i));
        return out;
    };
    QWidget* surface = FormObject->PaintBox->Widget();
    // Sends an event 20 pixels below the top of the given row. As Qt expects, changed is the
    // button that caused the event and held is the state after it: a release therefore passes
    // NoButton as held, and a move passes NoButton as changed.
    const auto send = [&](QEvent::Type type, int row, Qt::MouseButton changed, Qt::MouseButtons held) {
        const QPointF p(100, row * CMangaViewObject::kRowHeight + 20);
        QMouseEvent event(type, p, surface->mapToGlobal(p), changed, held, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    };
    // The two passes cover both ways of changing the front document: bringing an existing one
    // forward and opening a new one.
    for (bool opened : {false, true}) {
        SCOPED_TRACE(opened ? "another opened in front" : "the one behind brought in front");
        TMDIChild* behind = threeObjects();
        TMDIChild* pressed = threeObjects();
        ASSERT_EQ(MainForm->ActiveChild(), pressed);
        send(QEvent::MouseMove, 0, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);  // the top row
        send(QEvent::MouseMove, 1, Qt::NoButton, Qt::LeftButton);
        // Makes sure that a drag is really under way; without one the later checks would pass for
        // the wrong reason.
        ASSERT_GE(FormObject->List.source, 0);
        TMDIChild* front = opened ? threeObjects() : behind;
        if (!opened) ASSERT_TRUE(MainForm->BringDocumentForward(behind));
        QApplication::processEvents();
        ASSERT_EQ(MainForm->ActiveChild(), front);
        // The order is taken after the switch and before the last move, so a difference can come
        // only from the end of the drag.
        const auto before = order(front);
        send(QEvent::MouseMove, 2, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, 2, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(order(front), before);
        EXPECT_FALSE(front->Undo.CanUndo());
    }
}

}  // namespace
}  // namespace vorn
