// The layer window inside the program: Window > layer, its place and wish
// across a restart, and the layer resize through the resolution dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include "document/undo_history.h"
#include "layerpanels/gui/layer_win.h"
#include "platform/gui/menus.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "program_forms_fixture.h"
#include "shell/gui/childwin.h"
#include "shell/gui/resample_win.h"
#include "shell/ui_text.h"

namespace vorn {
namespace {

using LayerWindowWiringTest = ProgramFormsTest;

TEST_F(LayerWindowWiringTest, WindowMenuHidesAndShowsTheLayerWindowAcrossARestart)
{
    ASSERT_TRUE(FormLayer);
    EXPECT_TRUE(FormLayer->Visible());  // a fresh start shows it in its default place
    EXPECT_GE(FormLayer->Place().top(), MainForm->ClampToolWindowTop(-1000));
    MainForm->WindowItemClick(nullptr);
    EXPECT_TRUE(MainForm->WindowLayerItem->Checked());
    MainForm->WindowLayerItem->Click();
    EXPECT_FALSE(FormLayer->Visible());
    MainForm->WindowItemClick(nullptr);
    EXPECT_FALSE(MainForm->WindowLayerItem->Checked());

    TCloseAction action = caFree;
    MainForm->FormClose(MainForm, action);
    DestroyProgramForms();
    CreateProgramForms();
    EXPECT_FALSE(FormLayer->Visible());
    MainForm->WindowLayerItem->Click();
    EXPECT_TRUE(FormLayer->Visible());
    EXPECT_TRUE(FormLayer->WantVisible);
}

TEST_F(LayerWindowWiringTest, LayerResizeShowsTheResolutionDialogForTheLayer)
{
    TMDIChild* child = NewDocument(300, 200, kLayer32);
    ASSERT_TRUE(child);
    bool dpiEnabled = true;
    std::string caption, width;
    TModalAnswer answer;
    answer.target = "FormResample";
    answer.result = mrOk;
    answer.action = [&] {
        caption = FormResample->Caption();
        dpiEnabled = FormResample->EditDpi->Enabled();
        width = FormResample->EditWidth->Text();
        FormResample->CheckBoxAspect->Checked = false;
        FormResample->EditWidth->Text = "150";
        FormResample->EditWidthKeyUp();
        FormResample->EditHeight->Text = "not a number";
        FormResample->EditHeightKeyUp();
    };
    PushModalAnswer(answer);
    CMangaLayer& layer = *child->Engine->GetActiveLayer();
    layer.image32.SetPixel(299, 199, 0xFF000000);
    FormLayer->EditZoomItemClick(nullptr);
    EXPECT_EQ(caption, GetUIText(kTextLayerResize));
    EXPECT_FALSE(dpiEnabled);
    EXPECT_EQ(width.rfind("300", 0), 0u);
    // The picture went to 150 wide; the height that was no number stays.
    EXPECT_EQ(layer.image32.GetPixel(299, 199), 0u);
    EXPECT_NE(layer.image32.GetPixel(149, 199), 0u);
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Layer (Resize)");
    EXPECT_TRUE(FormResample->EditDpi->Enabled());  // the image command finds it as it was
}

// A save pumps the events while its progress window shows: the layer window
// deleting a layer then pulled it from under the writer, which read past
// the shortened list and crashed.
TEST_F(LayerWindowWiringTest, LayersStayWhileASaveWritesThem)
{
    TMDIChild* child = NewDocument(300, 200, kLayer32);
    ASSERT_TRUE(child);
    int32_t at = 0;
    ASSERT_TRUE(child->Engine->AddLayer32(&at));
    child->Engine->SetFilePath(dir + "/two.kep");
    QTimer::singleShot(0, [] { FormLayer->LayerDeleteItemClick(nullptr); });
    EXPECT_TRUE(MainForm->SaveDocumentOf(child));
    EXPECT_EQ(child->Engine->layers.count, 2);
    EXPECT_FALSE(child->Undo.IsChanged());
}

// A layer row dragged in the layer window belongs to the document it was
// pressed on: when that document's window goes (Ctrl+F4 with the button
// held) or another document comes in front (a file handed over by a second
// start), the drag ends. The document then in front neither shows the row
// following the pointer nor has it dropped into its stack at the release.
TEST_F(LayerWindowWiringTest, ADragOfALayerRowEndsWhenItsDocumentLeavesTheFront)
{
    const auto threeLayers = [&](const std::string& prefix) {
        TMDIChild* child = NewDocument(300, 200, kLayer32);
        for (int32_t at : {0, 1}) EXPECT_TRUE(child->Engine->AddLayer32(&at));
        for (int i = 0; i < 3; ++i) child->Engine->GetLayer(i)->SetName(prefix + std::to_string(i));
        QApplication::processEvents();
        return child;
    };
    const auto names = [](const TMDIChild* child) {
        std::string order;
        for (int i = 0; i < child->Engine->layers.count; ++i) order += child->Engine->GetLayer(i)->prop.name + " ";
        return order;
    };
    QWidget* surface = FormLayer->ClientWidget();
    const auto send = [&](QEvent::Type type, int row, Qt::MouseButton changed, Qt::MouseButtons held) {
        const QPointF p(100, FormLayer->Panel->Height() + row * CMangaViewLayer::kRowHeight + 25);
        QMouseEvent event(type, p, surface->mapToGlobal(p), changed, held, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    };
    const struct {
        const char* way;
        bool close;   // else another document opens in front
        bool redraw;  // the list repainted for the document in front before the pointer moves
    } cases[] = {{"closed", true, false}, {"another opened", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        TMDIChild* behind = threeLayers("b");
        TMDIChild* pressed = threeLayers("p");
        send(QEvent::MouseMove, 0, Qt::NoButton, Qt::NoButton);
        send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);  // the top row
        send(QEvent::MouseMove, 1, Qt::NoButton, Qt::LeftButton);
        ASSERT_TRUE(FormLayer->List.IsPressed());
        TMDIChild* front = behind;
        if (c.close) {
            pressed->Close();  // nothing changed: nothing to ask
            QApplication::processEvents();
        } else {
            front = threeLayers("f");
        }
        ASSERT_EQ(MainForm->ActiveChild(), front);
        const std::string before = names(front);
        if (c.redraw) {
            MainForm->TimerWatchTimer(MainForm);
            EXPECT_FALSE(FormLayer->List.IsPressed()) << "no dragged row painted over the rows in front";
        }
        send(QEvent::MouseMove, 2, Qt::NoButton, Qt::LeftButton);
        EXPECT_FALSE(FormLayer->List.IsPressed());
        send(QEvent::MouseButtonRelease, 2, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(names(front), before);
        EXPECT_FALSE(front->Undo.CanUndo());
    }
}

// The opacity slider of the layer window belongs to the document it was
// pressed on as well: with that document closed under the held button or
// another opened in front, the release sets no opacity in the document then
// in front, and the slider shows that document's own layer again.
TEST_F(LayerWindowWiringTest, AnOpacitySlideEndsWhenItsDocumentLeavesTheFront)
{
    for (bool close : {true, false}) {
        SCOPED_TRACE(close ? "closed" : "another opened");
        TMDIChild* behind = NewDocument(300, 200, kLayer32);
        TMDIChild* pressed = NewDocument(300, 200, kLayer32);
        QApplication::processEvents();
        const int end = FormLayer->PaintBoxAlpha->Width() - 1;
        FormLayer->PaintBoxAlphaMouseDown(nullptr, mbLeft, TShiftState(), end, 8);
        FormLayer->PaintBoxAlphaMouseMove(nullptr, TShiftState(), end / 4, 8);
        TMDIChild* front = behind;
        if (close) {
            pressed->Close();
            QApplication::processEvents();
        } else {
            front = NewDocument(300, 200, kLayer32);
        }
        ASSERT_EQ(MainForm->ActiveChild(), front);
        FormLayer->PaintBoxAlphaMouseMove(nullptr, TShiftState(), end / 2, 8);
        FormLayer->PaintBoxAlphaMouseUp(nullptr, mbLeft, TShiftState(), end / 2, 8);
        EXPECT_EQ(front->Engine->GetActiveLayer()->prop.alpha, 255);
        EXPECT_FALSE(front->Undo.CanUndo());
        EXPECT_EQ(FormLayer->AlphaBar.GetValue(0), 255.0);
        if (!close) EXPECT_EQ(pressed->Engine->GetActiveLayer()->prop.alpha, 255);
    }
}

}  // namespace
}  // namespace vorn
