// Keys a person presses around the windows: a letter that chooses a menu
// item is no tool key, Return presses a dialog's OK, Ctrl+F4 closes the
// active document window, the document's keys act on a new document window
// and after a click in a tool window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <functional>

#include "document/undo_direction.h"
#include "layerpanels/gui/layer_property_win.h"
#include "layerpanels/gui/layer_win.h"
#include "platform/gui/cursors.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/key_state.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"
#include "platform/tick_clock.h"
#include "program_forms_fixture.h"
#include "shell/gui/childwin.h"
#include "shell/gui/new_win.h"
#include "shell/gui/progress_win.h"
#include "shell/gui/toolbar_win.h"
#include "shell/tool_buttons.h"
#include "support/key_press.h"
#include "support/mouse_drag.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_win.h"
#include "toolpanels/tool_options.h"

namespace vorn {
namespace {

using WindowKeysTest = ProgramFormsTest;

// A key pressed, and not yet released, in the window of `widget`.
void KeyDownIn(QWidget* widget, int qtKey, const QString& text)
{
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        widget->window()->windowHandle(), QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::processEvents();
}

TEST_F(WindowKeysTest, TheLetterThatChoosesAMenuItemIsNoToolKey)
{
    MainForm->Show();
    MainForm->activateWindow();
    QApplication::processEvents();
    ReleaseAllKeys();
    const int tool = CurrentToolButton(MainForm->ToolState);
    Answer("FormNew", mrCancel);
    // Alt+F opens the File menu; N, held, chooses New there.
    PressKeyIn(MainForm, Qt::Key_F, Qt::AltModifier);
    QWidget* menu = QApplication::activePopupWidget();
    ASSERT_NE(qobject_cast<QMenu*>(menu), nullptr);
    KeyDownIn(menu, Qt::Key_N, "n");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(PendingModalAnswers(), 0u);  // New was asked
    EXPECT_FALSE(IsKeyDown('N'));
    MainForm->PollToolShortcuts();
    EXPECT_EQ(CurrentToolButton(MainForm->ToolState), tool);

    // The same key pressed over the main window does choose its tool.
    KeyDownIn(MainForm, Qt::Key_N, "n");
    MainForm->PollToolShortcuts();
    EXPECT_NE(CurrentToolButton(MainForm->ToolState), tool);
    ReleaseAllKeys();
}

// Shows the dialog modally; once it is up, gives `focus` the focus and
// presses Return in it. Returns the modal result, or -1 when Return left
// the dialog open (it is then cancelled).
int ReturnIn(TForm& dialog, const std::function<QWidget*()>& focus)
{
    bool stayed = false;
    QTimer::singleShot(0, [&] {
        QWidget* target = focus();
        dialog.activateWindow();
        target->setFocus();
        QApplication::processEvents();
        PressKeyIn(target, Qt::Key_Return);
        QApplication::processEvents();
        if (dialog.isVisible()) {
            stayed = true;
            dialog.ModalResult = mrCancel;
        }
    });
    const int result = dialog.ShowModal();
    return stayed ? -1 : result;
}

TEST_F(WindowKeysTest, ReturnPressesOkUnlessAMultiLineTextHasTheFocus)
{
    TFormLayerProperty& property = *FormLayerProperty;
    EXPECT_EQ(ReturnIn(property, [&] { return property.EditName; }), mrOk);
    EXPECT_EQ(ReturnIn(property, [&] { return static_cast<QWidget*>(property.ComboBoxMode); }), mrOk);

    TFormNew& create = *FormNew;
    EXPECT_EQ(ReturnIn(create, [&] { return create.EditWidth; }), mrOk);

    // A multi-line text takes Return as a line break.
    TForm notes;
    auto* memo = new TMemo(&notes);
    auto* ok = new TBitBtn(&notes, bkOK);
    ok->SetBounds(10, 100, 75, 25);
    EXPECT_EQ(ReturnIn(notes, [&] { return static_cast<QWidget*>(memo); }), -1);
    EXPECT_EQ(memo->Lines->Count(), 2);
}

TEST_F(WindowKeysTest, CtrlF4ClosesTheActiveDocumentWindowAskingWhenModified)
{
    MainForm->Show();
    TMDIChild* first = NewDocument(40, 40, kLayer32);
    TMDIChild* second = NewDocument(40, 40, kLayer32);
    ASSERT_EQ(MainForm->ActiveMDIChild(), second);
    PressKeyIn(second->PaintBoxView, Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(MainForm->MDIChildCount(), 1);
    ASSERT_EQ(MainForm->ActiveMDIChild(), first);

    // Modified: asked first; Cancel keeps it.
    MainForm->EditItem->Click();
    MainForm->EditRotateRightItem->Click();
    TModalAnswer cancel;
    cancel.kind = TModalKind::MessageBox;
    cancel.result = kAnswerCancel;
    PushModalAnswer(cancel);
    PressKeyIn(first->PaintBoxView, Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_EQ(MainForm->MDIChildCount(), 1);
}

TEST_F(WindowKeysTest, AnInsertTapShorterThanTheKeyPollStillFills)
{
    MainForm->Show();
    TMDIChild* child = NewDocument(40, 40, kLayer32);
    MainForm->SelectAllItem->Click();
    const bool stepsBefore = child->Undo.CanUndo();
    child->Undo.Clear();
    ASSERT_TRUE(stepsBefore);
    PressKeyIn(child->PaintBoxView, Qt::Key_Insert);  // down and up before any poll
    ASSERT_FALSE(IsKeyDown(kVkInsert));
    MainForm->TimerWatchTimer(nullptr);
    EXPECT_TRUE(child->Undo.CanUndo());
    EXPECT_TRUE(child->Engine->modified);
}

// Tab is polled too: a tap between two polls hides the tool windows, and
// one typed while a dialog had the keys does not once they come back.
TEST_F(WindowKeysTest, ATabTapShorterThanTheKeyPollStillTogglesTheToolWindows)
{
    MainForm->Show();
    FormToolbar->Show();
    QApplication::processEvents();
    CFakeTickClock clock(100000);
    PressKeyIn(MainForm, Qt::Key_Tab);  // down and up before any poll
    ASSERT_FALSE(IsKeyDown(kVkTab));
    MainForm->TimerWatchTimer(nullptr);
    EXPECT_FALSE(FormToolbar->Visible());

    clock.Advance(1000);
    TForm dialog;
    QTimer::singleShot(0, [&] {
        PressKeyIn(&dialog, Qt::Key_Tab);
        MainForm->TimerWatchTimer(nullptr);  // the watch timer runs on under the dialog
        dialog.ModalResult = mrOk;
    });
    dialog.ShowModal();
    MainForm->activateWindow();
    QApplication::processEvents();
    MainForm->TimerWatchTimer(nullptr);
    EXPECT_FALSE(FormToolbar->Visible());
    ReleaseAllKeys();
}

// The edit keys are polled: a tap whose release still waits in the queue
// when the next poll comes, because the clear it began took longer than the
// poll's guard, clears once, not twice.
TEST_F(WindowKeysTest, ATapOfDeleteClearsOnceHoweverLongTheClearTakes)
{
    MainForm->Show();
    TMDIChild* child = NewDocument(40, 40, kLayer32);
    MainForm->SelectAllItem->Click();
    MainForm->EditFillItem->Click();
    child->Undo.Clear();
    // The clock moves only under the hourglass, 100 ms at each reading.
    static uint32_t now;
    now = 10000;
    SetTickSource([] { return GetScreenCursor() == crHourGlass ? now += 100 : now; });
    KeyDownIn(child->PaintBoxView, Qt::Key_Delete, "");
    MainForm->TimerWatchTimer(nullptr);
    ASSERT_TRUE(child->Undo.CanUndo());
    now += 50;  // the next poll, before the release is seen
    MainForm->TimerWatchTimer(nullptr);
    child->Undo.Execute(kDirectionUndo, *child->Engine);
    EXPECT_FALSE(child->Undo.CanUndo()) << "one tap, one step";
    SetTickSource(nullptr);
    ReleaseAllKeys();
}

// The zoom keys, the rotation keys and a tool key, pressed in the main window
// as a person types: each acts on the active document at once.
void ExpectDocumentKeysAct(TMDIChild* child, const char* where)
{
    SCOPED_TRACE(where);
    const CMangaViewInfo before = child->View.info;
    PressKeyIn(MainForm, Qt::Key_PageUp);
    EXPECT_GT(child->View.info.zoom, before.zoom);
    PressKeyIn(MainForm, Qt::Key_PageDown);
    EXPECT_EQ(child->View.info.zoom, before.zoom);
    PressKeyIn(MainForm, Qt::Key_Right);
    EXPECT_NE(child->View.info.angle, before.angle);
    PressKeyIn(MainForm, Qt::Key_Up);
    EXPECT_EQ(child->View.info.angle, 0);
    // B chooses the brush, E the eraser.
    PressKeyIn(MainForm, Qt::Key_B);
    const int brush = CurrentToolButton(MainForm->ToolState);
    PressKeyIn(MainForm, Qt::Key_E);
    EXPECT_NE(CurrentToolButton(MainForm->ToolState), brush);
    ReleaseAllKeys();
}

// A key held long enough to repeat, in the main window: the window system
// sends a release before each repeated press. Held, PageUp zooms one step,
// and the non-convert key (the rotating hand while held) leaves the view's
// turn as it is when let go; only a tap of it turns the view back.
TEST_F(WindowKeysTest, AKeyHeldUntilItRepeatsIsOneHold)
{
    MainForm->Show();
    TMDIChild* child = NewDocument(400, 400, kLayer32);
    QApplication::processEvents();
    MainForm->TimerWatchTimer(nullptr);  // the new window's keys reset once, now
    CFakeTickClock clock(1000);
    // Repeats begin half a second after the press, 25 a second.
    const auto hold = [&clock](int qtKey) {
        MainForm->activateWindow();
        QApplication::processEvents();
        QWindow* window = MainForm->windowHandle();
        using Sync = QWindowSystemInterface::SynchronousDelivery;
        QWindowSystemInterface::handleKeyEvent<Sync>(window, QEvent::KeyPress, qtKey, Qt::NoModifier);
        clock.Advance(500);
        for (int i = 0; i < 3; ++i) {
            clock.Advance(40);
            QWindowSystemInterface::handleKeyEvent<Sync>(window, QEvent::KeyRelease, qtKey, Qt::NoModifier, "", true);
            QWindowSystemInterface::handleKeyEvent<Sync>(window, QEvent::KeyPress, qtKey, Qt::NoModifier, "", true);
        }
        QWindowSystemInterface::handleKeyEvent<Sync>(window, QEvent::KeyRelease, qtKey, Qt::NoModifier);
        QApplication::processEvents();
    };
    const double zoom = child->View.info.zoom;
    hold(Qt::Key_PageUp);
    EXPECT_GT(child->View.info.zoom, zoom);
    PressKeyIn(MainForm, Qt::Key_PageDown);
    EXPECT_EQ(child->View.info.zoom, zoom);

    PressKeyIn(MainForm, Qt::Key_Right);
    const double angle = child->View.info.angle;
    ASSERT_NE(angle, 0);
    hold(Qt::Key_Muhenkan);
    EXPECT_EQ(child->View.info.angle, angle);
    clock.Advance(1000);
    PressKeyIn(MainForm, Qt::Key_Muhenkan);
    EXPECT_EQ(child->View.info.angle, 0);
    ReleaseAllKeys();
}

// Delete typed in a field of a dialog, or of a window that is none of the
// program's tool windows, edits that field only: the layer is not cleared
// once the main window is active again.
TEST_F(WindowKeysTest, ADeleteTypedInAnotherWindowClearsNothingLater)
{
    MainForm->Show();
    TMDIChild* child = NewDocument(40, 40, kLayer32);
    MainForm->EditFillItem->Click();  // ink that a clear would take
    child->Undo.Clear();
    TForm dialog;
    auto* field = new TEdit(&dialog);
    QTimer::singleShot(0, [&] {
        PressKeyIn(field, Qt::Key_Delete);
        MainForm->TimerWatchTimer(nullptr);  // the watch timer runs on under the dialog
        dialog.ModalResult = mrOk;
    });
    dialog.ShowModal();
    TForm editor;
    auto* memo = new TMemo(&editor);
    editor.Show();
    PressKeyIn(memo, Qt::Key_Delete);
    MainForm->TimerWatchTimer(nullptr);
    MainForm->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(MainForm->IsOwnWindowActive());
    MainForm->TimerWatchTimer(nullptr);
    EXPECT_FALSE(child->Undo.CanUndo());
}

// Keys typed in a field of a tool window, here the bucket's threshold, edit
// that field: Delete and Insert neither clear nor fill the layer, Tab hides
// no tool window, and without a document the letters choose no tool and
// change no colour.
TEST_F(WindowKeysTest, KeysTypedInAToolWindowFieldEditTheFieldOnly)
{
    MainForm->Show();
    FormControl->Show();
    TEdit* field = FormControl->EditBucketThre;
    const auto typeIn = [&](int qtKey, const char* text) {
        FormControl->ShowPanel(kPanelBucket);
        FormControl->activateWindow();
        field->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(field->hasFocus());
        MainForm->LastShortcutTick = 0;  // no other key acted just now
        KeyDownIn(field, qtKey, text);
        MainForm->TimerWatchTimer(nullptr);
        ReleaseAllKeys();
    };

    const int tool = CurrentToolButton(MainForm->ToolState);
    const uint32_t colour = MainForm->MangaControl->GetForeColor();
    typeIn(Qt::Key_X, "x");
    typeIn(Qt::Key_E, "e");
    EXPECT_EQ(CurrentToolButton(MainForm->ToolState), tool);
    EXPECT_EQ(MainForm->MangaControl->GetForeColor(), colour);

    TMDIChild* child = NewDocument(40, 40, kLayer32);
    MainForm->EditFillItem->Click();  // ink that a clear would take
    child->Undo.Clear();
    typeIn(Qt::Key_Delete, "");
    typeIn(Qt::Key_Insert, "");
    EXPECT_FALSE(child->Undo.CanUndo());
    typeIn(Qt::Key_Tab, "\t");
    EXPECT_TRUE(FormControl->isVisible());
}

TEST_F(WindowKeysTest, TheDocumentKeysActOnANewWindowAndAfterAClickInAToolWindow)
{
    MainForm->Show();
    MainForm->activateWindow();
    TMDIChild* child = NewDocument(400, 400, kLayer32);
    QApplication::processEvents();
    ExpectDocumentKeysAct(child, "new document window");

    // Below a panel: the first row of the list under it.
    const auto below = [](TControl* panel) { return QPointF(20, panel->Widget()->geometry().bottom() + 12); };
    const struct {
        TForm* window;
        QWidget* control;
        QPointF point;
    } clicks[] = {{FormToolbar, FormToolbar->ClientWidget(), {8, 8}},
                  {FormBrush, FormBrush->ClientWidget(), below(FormBrush->PanelBrush)},
                  {FormColor, FormColor->ClientWidget(), {80, 40}},
                  {FormLayer, FormLayer->ClientWidget(), below(FormLayer->Panel)},
                  {FormLayer, FormLayer->CheckBoxProtect->Widget(), {8, 8}},
                  {FormPalette, FormPalette->PaintBox->Widget(), {8, 8}},
                  {FormControl, FormControl->ClientWidget(), {8, 8}}};
    for (const auto& click : clicks) {
        click.window->Show();
        click.window->activateWindow();
        QApplication::processEvents();
        DragMouseOver(click.control, {click.point});
        QApplication::processEvents();
        ExpectDocumentKeysAct(child, click.window->Name.c_str());
    }
}

// A progress window shown for a moment can be made active by the desktop
// after it has gone, which then sends it the keys: they reach the document.
TEST_F(WindowKeysTest, KeysSentToAWindowHiddenSinceReachTheDocument)
{
    MainForm->Show();
    MainForm->activateWindow();
    NewDocument(100, 100, kLayer32);
    QApplication::processEvents();
    ReleaseAllKeys();
    ASSERT_TRUE(ApplyToolButton(0, MainForm->ToolState));
    FormProgress->Show();
    QApplication::processEvents();
    FormProgress->Hide();
    QApplication::processEvents();
    KeyDownIn(FormProgress->ClientWidget(), Qt::Key_E, "e");
    EXPECT_EQ(CurrentToolButton(MainForm->ToolState), 1);  // the eraser
    ReleaseAllKeys();
}

// A wheel turn over a point of a window, as the window system delivers it.
void TurnWheelOver(QWidget* widget, const QPointF& p, int delta)
{
    QWidget* top = widget->window();
    QWindow* window = top->windowHandle();
    const QPointF local = QPointF(widget->mapTo(top, p.toPoint()));
    QWindowSystemInterface::handleWheelEvent(window, local, window->mapToGlobal(local), QPoint(), QPoint(0, delta));
    QWindowSystemInterface::flushWindowSystemEvents();
    QApplication::processEvents();
}

TEST_F(WindowKeysTest, TheWheelOverAToolWindowZoomsTheActiveDocument)
{
    MainForm->Show();
    TMDIChild* child = NewDocument(400, 400, kLayer32);
    QApplication::processEvents();
    const struct {
        TForm* window;
        QWidget* control;
        QPointF point;
    } windows[] = {{FormToolbar, FormToolbar->ClientWidget(), {8, 8}},
                   {FormColor, FormColor->ClientWidget(), {80, 40}},
                   {FormNavi, FormNavi->ClientWidget(), {60, 60}}};
    for (const auto& w : windows) {
        w.window->Show();
        QApplication::processEvents();
        const double zoom = child->View.info.zoom;
        TurnWheelOver(w.control, w.point, -120);  // towards the person: in
        EXPECT_GT(child->View.info.zoom, zoom) << w.window->Name;
        TurnWheelOver(w.control, w.point, 120);
        EXPECT_DOUBLE_EQ(child->View.info.zoom, zoom) << w.window->Name;
    }
}

}  // namespace
}  // namespace vorn
