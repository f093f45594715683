// A stroke drawn with the mouse over a document window of the running
// program: real window-system events reach the canvas, the input controller
// paints the active layer and records one undo step, and undo restores it.
#include <gtest/gtest.h>

#include <QCursor>
#include <QMdiSubWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "brush/brush_tool.h"
#include "brush/manga_control.h"
#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "foundation/progress_window.h"
#include "foundation/numeric.h"
#include "layerpanels/gui/layer_win.h"
#include "platform/app_folder.h"
#include "platform/gui/modal_release.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/std_controls.h"
#include "platform/key_state.h"
#include "platform/tick_clock.h"
#include "shell/gui/align_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "shell/gui/toolbar_win.h"
#include "shell/tool_buttons.h"
#include "support/key_press.h"
#include "support/mouse_drag.h"
#include "support/temp_folder.h"
#include "support/tile_pixels.h"
#include "view/gui/input_compression.h"
#include "view/view_change.h"
#include "view/view_info.h"

namespace vorn {
namespace {

class DocumentDrawingTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetAppFolder(dir);
        DisableInputCompression();
        CreateProgramForms();
        MainForm->SetBounds(0, 0, 900, 700);
        MainForm->Show();
        QApplication::processEvents();
    }
    // A new 256 x 256 document in a window taken in by the first watch tick.
    TMDIChild* NewDocument()
    {
        auto document = std::make_unique<CMangaEngine>();
        EXPECT_TRUE(document->InitDocument(256, 256, kLayer32));
        TMDIChild* child = MainForm->AddDocumentWindow(std::move(document));
        QApplication::processEvents();
        MainForm->TimerWatchTimer(MainForm);
        MainForm->MangaControl->brush.size = MainForm->MangaControl->brush.R = 6;
        return child;
    }
    // A stroke's points across the middle of the view, where the centred
    // canvas lies.
    static std::vector<QPointF> StrokeAcrossTheMiddle(const QWidget* canvas)
    {
        const double cx = canvas->width() / 2.0, cy = canvas->height() / 2.0;
        std::vector<QPointF> points;
        for (int i = 0; i <= 10; ++i) points.emplace_back(cx - 80 + 16 * i, cy - 20 + 4 * i);
        return points;
    }
    // A stylus the window system knows, with the reader's context open for
    // it; unregistered when it goes, so later tests see no tablet again.
    static std::unique_ptr<QPointingDevice> RegisterStylus(qint64 id)
    {
        MainForm->Tablet.contextOpen = true;
        auto stylus = std::make_unique<QPointingDevice>(
            "test stylus", id, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3, QString(),
            QPointingDeviceUniqueId::fromNumericId(id));
        QWindowSystemInterface::registerInputDevice(stylus.get());
        return stylus;
    }
    void TearDown() override
    {
        DestroyProgramForms();
        SetAppFolder("");
        TempFolderTest::TearDown();
    }
};

enum TPenStep { kPenPress, kPenMove, kPenLift };

// A left click at a point of a widget, as the window system delivers it.
void ClickWidget(QWidget* widget, const QPointF& p)
{
    SendMouse(widget, p, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    SendMouse(widget, p, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

// One sample of a pen at a point of the canvas: the tablet event, then the
// mouse event a platform makes of it (offscreen makes none), the queue
// dispatched after them.
void SendPenSample(QWidget* canvas, const QPointingDevice* pen, ulong time, const QPointF& p, double pressure,
                   TPenStep step)
{
    QWidget* top = canvas->window();
    QWindow* window = top->windowHandle();
    const QPointF local = QPointF(canvas->mapTo(top, p.toPoint()));
    const Qt::MouseButtons held = step == kPenLift ? Qt::NoButton : Qt::LeftButton;
    QWindowSystemInterface::handleTabletEvent(window, time, pen, local, window->mapToGlobal(local), held, pressure,
                                              0, 0, 0, 0, 0);
    const QEvent::Type type = step == kPenPress  ? QEvent::MouseButtonPress
                              : step == kPenLift ? QEvent::MouseButtonRelease
                                                 : QEvent::MouseMove;
    SendMouse(canvas, p, held, step == kPenMove ? Qt::NoButton : Qt::LeftButton, type);
}

TEST_F(DocumentDrawingTest, MouseStrokeOverTheCanvasPaintsOneUndoStepThatUndoRestores)
{
    CFakeTickClock clock(10000);
    TMDIChild* child = NewDocument();
    ASSERT_NE(child, nullptr);
    CMangaLayer* layer = child->Engine->GetActiveLayer();
    ASSERT_NE(layer, nullptr);
    const std::vector<TBpp32> before = Pixels(layer->image32);

    QWidget* canvas = child->PaintBoxView->Widget();
    DragMouseOver(canvas, StrokeAcrossTheMiddle(canvas), [&] { clock.Advance(30); });

    int ink = 0;
    for (TBpp32 p : Pixels(layer->image32)) ink += (p >> 24) != 0;
    EXPECT_GT(ink, 300);
    EXPECT_FALSE(child->Event.stroke.stroking);
    const TUndoData* step = child->Undo.GetUndoRecord();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->label, "Brush (" + layer->prop.name + ")");
    EXPECT_TRUE(child->Undo.IsChanged());

    MainForm->EditUndoItemClick(MainForm);
    EXPECT_EQ(Pixels(layer->image32), before);
    EXPECT_EQ(child->Undo.GetUndoRecord(), nullptr);
}

// Shift went down while the pointer was beside the document window, which
// kept the keyboard: brought over the canvas, the pointer's Shift+click
// draws the straight line the status line offers, not nothing.
TEST_F(DocumentDrawingTest, ShiftHeldBeforeThePointerCameOverTheCanvasDrawsTheStraightLine)
{
    TMDIChild* child = NewDocument();
    QWidget* canvas = child->PaintBoxView->Widget();
    const QPoint inside(canvas->width() / 2, canvas->height() / 2);
    QCursor::setPos(canvas->mapToGlobal(inside));
    MainForm->TimerTabletTimer(MainForm);
    QCursor::setPos(canvas->mapToGlobal(QPoint(canvas->width() + 40, canvas->height() / 2)));
    MainForm->TimerTabletTimer(MainForm);
    ASSERT_FALSE(child->View.cursorShown);
    uint16_t shift = kVkShift;
    SetKeyDown(kVkShift, true);
    child->FormKeyDown(nullptr, shift, TShiftState{ssShift});
    QCursor::setPos(canvas->mapToGlobal(inside));
    child->FormMouseMove(nullptr, TShiftState{ssShift}, inside.x(), inside.y());
    child->FormMouseDown(nullptr, mbLeft, TShiftState{ssLeft | ssShift}, inside.x(), inside.y());
    child->FormMouseUp(nullptr, mbLeft, TShiftState{ssShift}, inside.x(), inside.y());
    SetKeyDown(kVkShift, false);
    child->FormKeyUp(nullptr, shift, TShiftState{});
    const TUndoData* step = child->Undo.GetUndoRecord();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->label, "Brush (Straight)");
}

// A menu opened with the button held takes the mouse, and the button let go
// over it never reaches the canvas: the stroke ends at the first move that
// comes back without the button, where the canvas last saw the pointer,
// instead of painting on as the pointer hovers.
TEST_F(DocumentDrawingTest, AStrokeWhoseReleaseWentToAMenuEndsAtTheNextMove)
{
    CFakeTickClock clock(10000);
    TMDIChild* child = NewDocument();
    CMangaLayer* layer = child->Engine->GetActiveLayer();
    ASSERT_NE(layer, nullptr);
    const std::vector<TBpp32> before = Pixels(layer->image32);
    QWidget* canvas = child->PaintBoxView->Widget();
    const auto send = [&](const QPointF& p, Qt::MouseButtons held, Qt::MouseButton button, QEvent::Type type) {
        SendMouse(canvas, p, held, button, type);
        clock.Advance(30);
    };
    const std::vector<QPointF> points = StrokeAcrossTheMiddle(canvas);
    send(points.front(), Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
    send(points.front(), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    for (size_t i = 1; i < points.size(); ++i) send(points[i], Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    const QPoint last = points.back().toPoint();
    const QPointF away(last.x(), last.y() + 60);
    for (int i = 0; i < 5; ++i) send(away + QPointF(-10.0 * i, 0), Qt::NoButton, Qt::NoButton, QEvent::MouseMove);

    EXPECT_FALSE(child->Event.buttonDown);
    EXPECT_FALSE(child->Event.stroke.stroking);
    const TUndoData* step = child->Undo.GetUndoRecord();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->label, "Brush (" + layer->prop.name + ")");
    double ix = 0, iy = 0;
    child->View.ScreenToImage(last.x(), last.y(), ix, iy);
    EXPECT_NE(layer->image32.GetPixel(static_cast<int>(ix), static_cast<int>(iy)) >> 24, 0u) << "painted to the end";
    child->View.ScreenToImage(away.x() - 20, away.y(), ix, iy);
    EXPECT_EQ(layer->image32.GetPixel(static_cast<int>(ix), static_cast<int>(iy)), 0u) << "nothing where it hovered";
    MainForm->EditUndoItemClick(MainForm);
    EXPECT_EQ(Pixels(layer->image32), before);
}

// The window of a stroke closed with the button held (Ctrl+F4): the
// stroke goes with it, and the next stroke, in
// another window, starts afresh from its own press as a step of its own.
TEST_F(DocumentDrawingTest, AStrokeOfAWindowClosedUnderTheButtonGoesWithIt)
{
    CFakeTickClock clock(10000);
    TMDIChild* closed = NewDocument();
    QWidget* canvas = closed->PaintBoxView->Widget();
    const std::vector<QPointF> points = StrokeAcrossTheMiddle(canvas);
    for (size_t i = 0; i < points.size(); ++i) {
        SendMouse(canvas, points[i], Qt::LeftButton, i == 0 ? Qt::LeftButton : Qt::NoButton,
                  i == 0 ? QEvent::MouseButtonPress : QEvent::MouseMove);
        clock.Advance(30);
    }
    ASSERT_TRUE(closed->Event.stroke.stroking);
    closed->Close();  // no step recorded yet: nothing to ask
    QApplication::processEvents();

    TMDIChild* child = NewDocument();
    ASSERT_NE(child, closed);
    CMangaLayer* layer = child->Engine->GetActiveLayer();
    const std::vector<TBpp32> before = Pixels(layer->image32);
    canvas = child->PaintBoxView->Widget();
    // Across the canvas too, from another press.
    std::vector<QPointF> second = StrokeAcrossTheMiddle(canvas);
    for (QPointF& p : second) p += QPointF(20, 50);
    DragMouseOver(canvas, second, [&] { clock.Advance(30); });
    EXPECT_FALSE(child->Event.stroke.stroking);
    EXPECT_EQ(MainForm->MangaControl->stroke.GetCount(), 0);
    ASSERT_TRUE(child->Undo.CanUndo());
    ASSERT_EQ(child->StrokeAnalyzer.GetStrokeCount(), 1u);
    double x = 0, y = 0;
    child->View.ScreenToImage(second.front().x(), second.front().y(), x, y);
    EXPECT_EQ(child->StrokeAnalyzer.GetStroke(0).front().x, x) << "from its own press";
    MainForm->EditUndoItemClick(MainForm);
    EXPECT_EQ(Pixels(layer->image32), before);
}

// A direction pick started from the snap window ends when its window
// goes or another document comes forward: the document then in front has
// the pick button back, and its first press paints instead of ending the
// pick.
TEST_F(DocumentDrawingTest, ASnapPickEndsWithTheWindowItWasStartedOn)
{
    CFakeTickClock clock(10000);
    const struct {
        const char* way;
        bool close;  // else left open behind another
    } cases[] = {{"the only window closed, a new one opened", true}, {"another brought forward", false}};
    for (const auto& c : cases) {
        TMDIChild* other = c.close ? nullptr : NewDocument();
        TMDIChild* picked = NewDocument();
        FormAlign->snap.brushSnap = kBrushSnapParallel;
        FormAlign->SpeedButtonBrushClick(nullptr);
        ASSERT_TRUE(FormAlign->snap.picking) << c.way;
        if (c.close) {
            picked->Close();  // nothing drawn: nothing to ask
            QApplication::processEvents();
            MainForm->TimerWatchTimer(MainForm);
            other = NewDocument();
        } else {
            ASSERT_TRUE(MainForm->BringDocumentForward(other)) << c.way;
            MainForm->TimerWatchTimer(MainForm);
        }
        EXPECT_FALSE(FormAlign->snap.picking) << c.way;
        EXPECT_TRUE(FormAlign->SpeedButtonBrush->Enabled()) << c.way;

        QWidget* canvas = other->PaintBoxView->Widget();
        DragMouseOver(canvas, StrokeAcrossTheMiddle(canvas), [&] { clock.Advance(30); });
        EXPECT_TRUE(other->Undo.CanUndo()) << c.way << ": the first press paints";
    }
}

// A dialog opened with the button held (Ctrl+N in the middle of a stroke)
// takes the release, and the stroke's window never hears of it. A press in
// another window then draws there from its own press: the first window's
// stroke ends in its own document, where its canvas last saw the pointer,
// and takes none of the new stroke's points. The window handlers are
// called as the window system calls them once the dialog has the release.
TEST_F(DocumentDrawingTest, APressLeftInAnotherWindowEndsThereBeforeTheNextStroke)
{
    CFakeTickClock clock(10000);
    const TShiftState none{}, left{ssLeft};
    const auto drag = [&](TMDIChild* child, const std::vector<QPointF>& points, bool release) {
        child->FormMouseMove(nullptr, none, int(points.front().x()), int(points.front().y()));
        child->FormMouseDown(nullptr, mbLeft, left, int(points.front().x()), int(points.front().y()));
        for (const QPointF& p : points) {
            clock.Advance(30);
            child->FormMouseMove(nullptr, left, int(p.x()), int(p.y()));
        }
        if (release) child->FormMouseUp(nullptr, mbLeft, none, int(points.back().x()), int(points.back().y()));
    };
    TMDIChild* first = NewDocument();
    CMangaLayer* firstLayer = first->Engine->GetActiveLayer();
    drag(first, StrokeAcrossTheMiddle(first->PaintBoxView->Widget()), false);
    ASSERT_TRUE(first->Event.stroke.stroking);

    TMDIChild* second = NewDocument();
    CMangaLayer* layer = second->Engine->GetActiveLayer();
    std::vector<QPointF> other = StrokeAcrossTheMiddle(second->PaintBoxView->Widget());
    for (QPointF& p : other) p += QPointF(0, 60);
    drag(second, other, true);

    EXPECT_FALSE(first->Event.buttonDown);
    EXPECT_FALSE(first->Event.stroke.stroking);
    EXPECT_NE(first->Undo.GetUndoRecord(), nullptr) << "the first stroke kept in its own document";
    EXPECT_NE(second->Undo.GetUndoRecord(), nullptr) << "the second stroke drawn where it was drawn";
    ASSERT_EQ(second->StrokeAnalyzer.GetStrokeCount(), 1u);
    double x = 0, y = 0;
    second->View.ScreenToImage(other.front().x(), other.front().y(), x, y);
    EXPECT_EQ(second->StrokeAnalyzer.GetStroke(0).front().x, x) << "from its own press";
    EXPECT_NE(layer->image32.GetPixel(static_cast<int>(x), static_cast<int>(y)) >> 24, 0u);
    first->View.ScreenToImage(other.back().x(), other.back().y(), x, y);
    EXPECT_EQ(firstLayer->image32.GetPixel(static_cast<int>(x), static_cast<int>(y)), 0u)
        << "none of it in the first document";
}

// A stroke whose release went to a menu (Alt+E with the button held), then
// a press in the layer window: a click on another layer's row, or on the
// lock box. The stroke ends first, as one step on the layer it was drawn
// on, which undo takes back whole; the other layer keeps none of it.
TEST_F(DocumentDrawingTest, APressInTheLayerWindowEndsALostStrokeOnItsOwnLayerFirst)
{
    CFakeTickClock clock(10000);
    FormLayer->Show();
    for (bool lockIt : {false, true}) {
        SCOPED_TRACE(lockIt ? "lock box" : "other row");
        TMDIChild* child = NewDocument();
        CMangaEngine& document = *child->Engine;
        FormLayer->AddLayerItemClick(kLayer32);
        CMangaLayer* drawn = document.GetActiveLayer();
        CMangaLayer* below = document.layers.Get(0);
        ASSERT_NE(drawn, below);
        const std::vector<TBpp32> empty = Pixels(drawn->image32);
        QWidget* canvas = child->PaintBoxView->Widget();
        const std::vector<QPointF> points = StrokeAcrossTheMiddle(canvas);
        // The canvas's handlers as the window system calls them when the
        // release goes to the menu.
        const TShiftState none{}, left{ssLeft};
        child->FormMouseMove(nullptr, none, int(points.front().x()), int(points.front().y()));
        child->FormMouseDown(nullptr, mbLeft, left, int(points.front().x()), int(points.front().y()));
        for (const QPointF& p : points) {
            clock.Advance(30);
            child->FormMouseMove(nullptr, left, int(p.x()), int(p.y()));
        }
        ASSERT_TRUE(child->Event.buttonDown);

        if (lockIt)
            ClickWidget(FormLayer->CheckBoxLock, QPointF(5, FormLayer->CheckBoxLock->height() / 2));
        else
            ClickWidget(FormLayer->ClientWidget(), QPointF(100, FormLayer->List.Top() + CMangaViewLayer::kRowHeight * 1.5));
        // The pointer comes back over the canvas without the button.
        SendMouse(canvas, points.back() + QPointF(0, 40), Qt::NoButton, Qt::NoButton, QEvent::MouseMove);

        EXPECT_FALSE(child->Event.buttonDown);
        const std::vector<TBpp32> belowPixels = Pixels(below->image32);
        EXPECT_EQ(std::count(belowPixels.begin(), belowPixels.end(), 0u), std::ptrdiff_t(belowPixels.size()))
            << "nothing on the layer below";
        const TUndoData* step = child->Undo.GetUndoRecord();
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->label, "Brush (" + drawn->prop.name + ")");
        EXPECT_NE(Pixels(drawn->image32), empty);
        while (child->Undo.GetUndoRecord() && child->Undo.GetUndoRecord()->label != "Layer Add (32bpp)")
            MainForm->EditUndoItemClick(MainForm);
        EXPECT_EQ(Pixels(drawn->image32), empty) << "undo takes the whole stroke back";
    }
}

// A window manager that moves windows on Alt+click takes the keyboard for
// the click, and the program never hears Alt let go. The press that follows,
// made without Alt as the window system reports, paints from the source the
// Alt+click picked instead of picking a new one there.
TEST_F(DocumentDrawingTest, AStampStrokeAfterAnAltClickWhoseReleaseWasLostPaintsFromTheSource)
{
    TMDIChild* child = NewDocument();
    MainForm->ToolState.category = kToolBrush;
    MainForm->ToolState.subBrush = kSubStamp;
    const TShiftState altLeft{ssLeft | ssAlt}, left{ssLeft}, none{};
    uint16_t alt = kVkMenu;
    SetKeyDown(kVkMenu, true);
    child->FormKeyDown(nullptr, alt, TShiftState{ssAlt});
    child->FormMouseMove(nullptr, TShiftState{ssAlt}, 100, 100);
    child->FormMouseDown(nullptr, mbLeft, altLeft, 100, 100);
    child->FormMouseUp(nullptr, mbLeft, TShiftState{ssAlt}, 100, 100);
    ASSERT_TRUE(child->Event.stampSourceSet);
    const int32_t sourceX = child->Event.stampSourceX, sourceY = child->Event.stampSourceY;

    child->FormMouseMove(nullptr, none, 140, 120);
    child->FormMouseDown(nullptr, mbLeft, left, 140, 120);
    child->FormMouseMove(nullptr, left, 150, 120);
    child->FormMouseUp(nullptr, mbLeft, none, 150, 120);

    EXPECT_FALSE(child->Event.stampOffsetPending) << "the stroke fixed the offset";
    EXPECT_EQ(child->Event.stampSourceX, sourceX);
    EXPECT_EQ(child->Event.stampSourceY, sourceY);
    EXPECT_EQ(MainForm->MangaControl->stamp.stampOffsetX, sourceX - child->Event.stampDestX);
    EXPECT_NE(child->Event.stampDestX, sourceX);
    EXPECT_FALSE(IsKeyDown(kVkMenu));
}

// Keys let go while another program had the keyboard never reach the
// document window. The stroke that follows paints as the brush paints with
// no key held, whether the pointer came back over the canvas before the
// press or was there already: a Z let go elsewhere does not make it erase,
// an A does not move it to the layer with ink under the press.
TEST_F(DocumentDrawingTest, KeysLetGoInAnotherProgramDoNotActOnTheNextStroke)
{
    CFakeTickClock clock(10000);
    TMDIChild* child = NewDocument();
    CMangaEngine& document = *child->Engine;
    CMangaLayer* below = document.GetActiveLayer();
    for (int y = 0; y < below->image32.height; ++y)
        for (int x = 0; x < below->image32.width; ++x) below->image32.SetPixel(x, y, 0xFF808080);
    int32_t index = 0;
    CMangaLayer* drawn = document.AddLayer32(&index);
    ASSERT_NE(drawn, nullptr);
    document.SetActiveLayer(index);
    const std::vector<TBpp32> empty = Pixels(drawn->image32);
    QWidget* canvas = child->PaintBoxView->Widget();
    const std::vector<QPointF> points = StrokeAcrossTheMiddle(canvas);
    QWindow* window = MainForm->windowHandle();
    const struct {
        int qtKey;
        bool hoverFirst;  // the pointer moves over the canvas before the press
    } cases[] = {{Qt::Key_Z, false}, {Qt::Key_A, false}, {Qt::Key_A, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("key ") + static_cast<char>(c.qtKey) + (c.hoverFirst ? ", hover first" : ""));
        SendMouse(canvas, points.front(), Qt::NoButton, Qt::NoButton, QEvent::MouseMove);  // the pointer rests there
        MainForm->activateWindow();
        QApplication::processEvents();
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(window, QEvent::KeyPress,
                                                                                              c.qtKey, Qt::NoModifier);
        QApplication::processEvents();
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);  // let go over another program
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        // A press where the pointer rests comes with no move before it.
        const QPointF start = points.front() + QPointF(0, c.hoverFirst ? 3 : 0);
        if (c.hoverFirst) {
            SendMouse(canvas, start, Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
            EXPECT_EQ(child->Event.heldMode, kHeldNone) << "the cursor of no held key";
        }
        SendMouse(canvas, start, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        for (const QPointF& p : points) {
            clock.Advance(30);
            SendMouse(canvas, p, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
        }
        SendMouse(canvas, points.back(), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);

        EXPECT_EQ(document.GetActiveLayer(), drawn);
        int ink = 0;
        for (TBpp32 p : Pixels(drawn->image32)) ink += (p >> 24) != 0;
        EXPECT_GT(ink, 300);
        while (child->Undo.GetUndoRecord()) MainForm->EditUndoItemClick(MainForm);
        document.SetActiveLayer(index);
        ASSERT_EQ(Pixels(drawn->image32), empty);
    }
}

// A save or a print pumps the events while its progress window shows: a
// stroke begun then would land in the document half-way through being
// written, and a save would count it as saved.
TEST_F(DocumentDrawingTest, NoStrokeStartsWhileTheProgressWindowShows)
{
    CFakeTickClock clock(10000);
    TMDIChild* child = NewDocument();
    CMangaLayer* layer = child->Engine->GetActiveLayer();
    ASSERT_NE(layer, nullptr);
    const std::vector<TBpp32> before = Pixels(layer->image32);
    QWidget* canvas = child->PaintBoxView->Widget();
    const std::vector<QPointF> points = StrokeAcrossTheMiddle(canvas);

    BeginProgress(false);
    DragMouseOver(canvas, points, [&] { clock.Advance(30); });
    EXPECT_EQ(Pixels(layer->image32), before);
    EXPECT_EQ(child->Undo.GetUndoRecord(), nullptr);
    EndProgress();

    DragMouseOver(canvas, points, [&] { clock.Advance(30); });
    EXPECT_NE(Pixels(layer->image32), before);
    EXPECT_NE(child->Undo.GetUndoRecord(), nullptr);
}

// A clock a second and a half on at every reading: a long operation's
// progress window shows at its first report.
uint32_t LeapingTicks()
{
    static uint32_t now = 0;
    return now += 1500;
}

// A bucket fill whose progress window shows from the press: the release,
// let go in that modal window or after it, never reaches the canvas. The
// press ends as the window closes, so Ctrl+Z undoes the fill at once.
TEST_F(DocumentDrawingTest, AFillWhoseProgressWindowCutOffThePressEndsIt)
{
    TMDIChild* child = NewDocument();
    MainForm->ToolState.category = kToolFill;
    MainForm->ToolState.SetSubTool(5);
    MainForm->NoteToolChange();
    ASSERT_TRUE(MainForm->ToolState.IsBucket());
    QWidget* canvas = child->PaintBoxView->Widget();
    const QPoint middle(canvas->width() / 2, canvas->height() / 2);
    const CMangaLayer* layer = child->Engine->GetActiveLayer();
    const std::vector<TBpp32> empty = Pixels(layer->image32);
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "let go after the window" : "let go in the window");
        const uint32_t blocks = ModalBlockCount();
        SetTickSource(LeapingTicks);
        if (held)
            SendMouse(canvas, middle, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
        else
            child->FormMouseDown(nullptr, mbLeft, TShiftState{ssLeft}, middle.x(), middle.y());
        SetTickSource(nullptr);
        ASSERT_NE(ModalBlockCount(), blocks) << "the progress window showed";
        const std::vector<TBpp32> filled = Pixels(layer->image32);
        ASSERT_NE(filled, empty);
        EXPECT_FALSE(child->Event.buttonDown);
        if (held) SendMouse(canvas, middle, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
        EXPECT_EQ(Pixels(layer->image32), filled);
        PressKeyIn(canvas, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Pixels(layer->image32), empty) << "Ctrl+Z undoes the fill";
    }
}

// A dialog opened from a key while drawing takes the release: the next key
// ends the stroke, and Ctrl+Z undoes it whole.
TEST_F(DocumentDrawingTest, AKeyEndsAStrokeWhoseReleaseADialogTook)
{
    CFakeTickClock clock(10000);
    TMDIChild* child = NewDocument();
    const CMangaLayer* layer = child->Engine->GetActiveLayer();
    const std::vector<TBpp32> empty = Pixels(layer->image32);
    QWidget* canvas = child->PaintBoxView->Widget();
    const std::vector<QPointF> points = StrokeAcrossTheMiddle(canvas);
    const TShiftState left{ssLeft};
    child->FormMouseDown(nullptr, mbLeft, left, int(points.front().x()), int(points.front().y()));
    for (const QPointF& p : points) {
        clock.Advance(30);
        child->FormMouseMove(nullptr, left, int(p.x()), int(p.y()));
    }
    QWidget dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QApplication::processEvents();
    dialog.hide();
    QApplication::processEvents();
    ASSERT_TRUE(child->Event.buttonDown);
    ASSERT_NE(Pixels(layer->image32), empty);

    PressKeyIn(canvas, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(child->Event.buttonDown);
    EXPECT_EQ(Pixels(layer->image32), empty) << "Ctrl+Z undoes the stroke";
    EXPECT_EQ(child->Undo.GetUndoRecord(), nullptr);
}

TEST_F(DocumentDrawingTest, PenPacketsReachTheActiveDocumentThroughTheMainWindowsHook)
{
    CFakeTickClock clock(10000);
    TMDIChild* child = NewDocument();
    ASSERT_NE(child, nullptr);
    auto stylus = RegisterStylus(92);
    const QPointingDevice* pen = stylus.get();

    QWidget* canvas = child->PaintBoxView->Widget();
    QWindow* window = canvas->window()->windowHandle();
    constexpr int kSamples = 30;
    for (int i = 0; i <= kSamples + 1; ++i) {
        const double t = std::min(i, kSamples) / double(kSamples);
        const QPointF p(canvas->width() / 2 - 90 + static_cast<int>(180 * t), canvas->height() / 2);
        const double pressure = i > kSamples ? 0 : 0.2 + 0.8 * std::sin(t * kPi);
        SendPenSample(canvas, pen, i, p, pressure, i == 0 ? kPenPress : i > kSamples ? kPenLift : kPenMove);
        clock.Advance(20);
    }
    QWindowSystemInterface::handleTabletEnterLeaveProximityEvent(window, kSamples + 2, pen, false);
    QWindowSystemInterface::flushWindowSystemEvents();
    QApplication::processEvents();

    int ink = 0;
    for (TBpp32 p : Pixels(child->Engine->GetActiveLayer()->image32)) ink += (p >> 24) != 0;
    EXPECT_GT(ink, 200);
    EXPECT_FALSE(child->Event.stroke.stroking);
    const TUndoData* step = child->Undo.GetUndoRecord();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->label.rfind("Brush (", 0), 0u);
}

// Some pens report the last pressure still with the tip's release; the pen
// then leaves the tablet's range at once. The release ends the stroke all
// the same: it is not left running for the next click to join.
TEST_F(DocumentDrawingTest, APenReleasedWithPressureLeftEndsItsStroke)
{
    CFakeTickClock clock(10000);
    TMDIChild* child = NewDocument();
    auto stylus = RegisterStylus(93);
    const QPointingDevice* pen = stylus.get();
    QWidget* canvas = child->PaintBoxView->Widget();
    QWindow* window = canvas->window()->windowHandle();
    const std::vector<QPointF> points = StrokeAcrossTheMiddle(canvas);
    QWindowSystemInterface::handleTabletEnterLeaveProximityEvent(window, 0, pen, true);
    for (size_t i = 0; i <= points.size(); ++i) {
        const bool lift = i == points.size();
        // The release still reports the pressure the stroke had.
        SendPenSample(canvas, pen, 1 + i, points[lift ? i - 1 : i], 0.6,
                      i == 0 ? kPenPress : lift ? kPenLift : kPenMove);
        clock.Advance(20);
    }
    QWindowSystemInterface::handleTabletEnterLeaveProximityEvent(window, 99, pen, false);
    QWindowSystemInterface::flushWindowSystemEvents();
    QApplication::processEvents();

    EXPECT_FALSE(child->Event.stroke.stroking);
    EXPECT_EQ(MainForm->MangaControl->stroke.GetCount(), 0);
    const TUndoData* step = child->Undo.GetUndoRecord();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->label.rfind("Brush (", 0), 0u);
}

// The window layer hands on the pen's press before the button press it
// makes of it. A quick flick reports its next sample far from where the tip
// came down: the stroke still begins at the press, as a mouse stroke does.
TEST_F(DocumentDrawingTest, APenStrokeBeginsWhereThePenCameDown)
{
    CFakeTickClock clock(10000);
    TMDIChild* child = NewDocument();
    auto stylus = RegisterStylus(94);
    QWidget* canvas = child->PaintBoxView->Widget();
    QWindow* window = canvas->window()->windowHandle();
    const double cx = canvas->width() / 2.0, cy = canvas->height() / 2.0;
    const QPointF down(cx - 100, cy);
    QWindowSystemInterface::handleTabletEnterLeaveProximityEvent(window, 0, stylus.get(), true);
    SendPenSample(canvas, stylus.get(), 1, down, 1.0, kPenPress);
    for (int i = 1; i <= 4; ++i) {
        clock.Advance(10);
        SendPenSample(canvas, stylus.get(), 1 + i, down + QPointF(50.0 * i, 0), 1.0, i < 4 ? kPenMove : kPenLift);
    }

    ASSERT_EQ(child->StrokeAnalyzer.GetStrokeCount(), 1u);
    double x = 0, y = 0;
    child->View.ScreenToImage(down.x(), down.y(), x, y);
    EXPECT_EQ(child->StrokeAnalyzer.GetStroke(0).front().x, x) << "from the press";
    // Between the press and the first report after it.
    child->View.ScreenToImage(down.x() + 40, down.y(), x, y);
    const CMangaLayer* layer = child->Engine->GetActiveLayer();
    EXPECT_NE(layer->image32.GetPixel(static_cast<int>(x), static_cast<int>(y)) >> 24, 0u);
}

// PageUp pressed over the canvas zooms in by one step of the view's table,
// its release changes nothing, and the window's own zoom command takes the
// next step.
TEST_F(DocumentDrawingTest, PageUpOverTheCanvasAndZoomInEachTakeOneStep)
{
    TMDIChild* child = NewDocument();
    QWidget* canvas = child->PaintBoxView->Widget();
    CMangaViewInfo steps = child->View.info;
    steps.ZoomInStep();
    const double oneStep = steps.zoom;
    steps.ZoomInStep();
    const double twoSteps = steps.zoom;
    ASSERT_GT(oneStep, child->View.info.zoom);
    ASSERT_GT(twoSteps, oneStep);

    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(canvas, &down);
    EXPECT_EQ(child->View.info.zoom, oneStep);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_PageUp, Qt::NoModifier);
    QApplication::sendEvent(canvas, &up);
    EXPECT_EQ(child->View.info.zoom, oneStep);
    child->ZoomIn();
    EXPECT_EQ(child->View.info.zoom, twoSteps);
}

// X swaps the colours once, whichever of the program's windows has the keys:
// the canvas, the main window around it, the tool palette.
TEST_F(DocumentDrawingTest, ToolKeysActOnceWhereverTheKeysGo)
{
    TMDIChild* child = NewDocument();
    CMangaControl& control = *MainForm->MangaControl;
    for (QWidget* focus : {child->PaintBoxView->Widget(), MainForm->ClientWidget(), FormToolbar->ClientWidget()}) {
        focus->setFocus();
        const TBpp32 fore = control.foreColor, back = control.backColor;
        ASSERT_NE(fore, back);
        PressKeyIn(focus, Qt::Key_X);
        EXPECT_EQ(control.foreColor, back) << focus->metaObject()->className();
        EXPECT_EQ(control.backColor, fore);
    }
}

// One click on the tool palette, while a document window has the keys,
// chooses the tool under it, and the keys are the document's again.
TEST_F(DocumentDrawingTest, TheFirstClickOnThePaletteChoosesItsTool)
{
    NewDocument();
    FormToolbar->Show();
    MainForm->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(FormToolbar->CurrentButton(), 0);
    const int eraser = 1;  // the second cell of the first row
    DragMouseOver(FormToolbar->ClientWidget(), {QPointF(kToolButtonWidth * 1.5, kToolButtonHeight / 2)});
    QApplication::processEvents();
    EXPECT_EQ(FormToolbar->CurrentButton(), eraser);
    EXPECT_EQ(QApplication::activeWindow(), MainForm);
}

// Vertices clicked with a fill line belong to it: choosing another tool by
// key or on the tool palette drops them.
TEST_F(DocumentDrawingTest, PendingVerticesGoWithAToolChange)
{
    TMDIChild* child = NewDocument();
    QWidget* canvas = child->PaintBoxView->Widget();
    const auto chooseFillLine = [&] {
        MainForm->ToolState.category = kToolFill;
        MainForm->ToolState.SetSubTool(3);
        MainForm->NoteToolChange();
        child->Event.clickPoints = {{10, 10}, {60, 40}};
    };
    chooseFillLine();
    canvas->setFocus();
    PressKeyIn(canvas, Qt::Key_B);
    EXPECT_NE(MainForm->ToolState.category, kToolFill);
    EXPECT_TRUE(child->Event.clickPoints.empty());

    chooseFillLine();
    FormToolbar->FormMouseDown(FormToolbar, mbLeft, TShiftState(), kToolButtonWidth / 2, kToolButtonHeight / 2);
    EXPECT_FALSE(MainForm->ToolState.IsFillLine());
    EXPECT_TRUE(child->Event.clickPoints.empty());

    // The same tool again keeps them.
    chooseFillLine();
    MainForm->UpdateWindows(RefreshForView(kViewTool));
    EXPECT_EQ(child->Event.clickPoints.size(), 2u);
}

TEST_F(DocumentDrawingTest, BoxDraggedOutOfTheViewScrollsItOnTheTabletTick)
{
    TMDIChild* child = NewDocument();
    MainForm->ToolState.category = kToolSelect;
    MainForm->ToolState.subSelect = 0;  // rectangle
    QWidget* canvas = child->PaintBoxView->Widget();
    const auto send = [&](QPoint p, Qt::MouseButtons held, Qt::MouseButton button, QEvent::Type type) {
        SendMouse(canvas, p, held, button, type);
    };
    const QPoint inside(canvas->width() / 2, canvas->height() / 2), outside(canvas->width() + 5, canvas->height() / 2);
    send(inside, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    send(outside, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    QCursor::setPos(canvas->mapToGlobal(outside));
    const double before = child->View.info.scrollX;
    MainForm->TimerTabletTimer(MainForm);
    EXPECT_FALSE(child->MouseInside);
    EXPECT_DOUBLE_EQ(child->View.info.scrollX, before - 40);  // the canvas moves left under the pointer
    send(outside, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    const double after = child->View.info.scrollX;
    MainForm->TimerTabletTimer(MainForm);
    EXPECT_DOUBLE_EQ(child->View.info.scrollX, after);  // no button, no scroll
}

// The pointer held still beyond the view's edge while the view scrolls: the
// box reaches where the pointer rests over the scrolled picture, and a
// release without another move fills up to there.
TEST_F(DocumentDrawingTest, ABoxHeldBeyondTheViewEdgeFollowsTheScrolledPicture)
{
    // A page larger than the view, so that the pointer beyond the view's
    // edge still lies over it.
    auto document = std::make_unique<CMangaEngine>();
    ASSERT_TRUE(document->InitDocument(2000, 2000, kLayer32));
    TMDIChild* child = MainForm->AddDocumentWindow(std::move(document));
    QApplication::processEvents();
    MainForm->TimerWatchTimer(MainForm);
    MainForm->ToolState.category = kToolFill;
    MainForm->ToolState.subFill = 0;  // rectangle
    QWidget* canvas = child->PaintBoxView->Widget();
    const auto send = [&](QPoint p, Qt::MouseButtons held, Qt::MouseButton button, QEvent::Type type) {
        SendMouse(canvas, p, held, button, type);
    };
    const QPoint inside(canvas->width() / 2, canvas->height() / 2 - 100);
    const QPoint outside(canvas->width() + 5, canvas->height() / 2 + 100);
    send(inside, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    send(outside, Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
    QCursor::setPos(canvas->mapToGlobal(outside));
    // The picture moves 40 window pixels left under the resting pointer.
    const double reach = child->Event.snapPointerImageX + 40 / child->View.info.zoom;
    MainForm->TimerTabletTimer(MainForm);
    EXPECT_DOUBLE_EQ(child->Event.snapPointerImageX, reach);
    send(outside, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    NRECT ink;
    const CImageTile32& image = child->Engine->GetActiveLayer()->image32;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.GetPixel(x, y)) ink.AddPoint(x, y);
    EXPECT_EQ(ink.x + ink.width, static_cast<int>(reach));
}

// Between the clicks of a polygon the view scrolls while the pointer waits
// over its window's edge, not while it rests on the tool palette.
TEST_F(DocumentDrawingTest, APolygonScrollsOverTheWindowEdgeNotOverThePalette)
{
    TMDIChild* child = NewDocument();
    MainForm->ToolState.category = kToolSelect;
    MainForm->ToolState.subSelect = 2;  // polygon
    child->Event.clickPoints = {{10, 10}, {60, 40}};
    QWidget* canvas = child->PaintBoxView->Widget();
    const QRect frame(child->SubWindow()->mapToGlobal(QPoint(0, 0)), child->SubWindow()->size());
    QRect palette = FormToolbar->Place();
    palette.moveTo(frame.right() + 20, frame.top());
    FormToolbar->SetPlace(palette);
    FormToolbar->Show();
    QApplication::processEvents();

    QCursor::setPos(FormToolbar->geometry().center());
    const double before = child->View.info.scrollX;
    MainForm->TimerTabletTimer(MainForm);
    EXPECT_DOUBLE_EQ(child->View.info.scrollX, before);

    QCursor::setPos(canvas->mapToGlobal(QPoint(canvas->width() + 5, canvas->height() / 2)));
    MainForm->TimerTabletTimer(MainForm);
    EXPECT_DOUBLE_EQ(child->View.info.scrollX, before - 40);
}

// Ink pixels of a layer.
int InkOf(const CMangaLayer& layer)
{
    int ink = 0;
    for (TBpp32 p : Pixels(layer.image32)) ink += (p >> 24) != 0;
    return ink;
}

// The pen turned over, its eraser end drawn with the brush tool along a
// line drawn before: the line is erased, in one undo step.
TEST_F(DocumentDrawingTest, ThePensEraserEndErasesWithTheBrushTool)
{
    CFakeTickClock clock(10000);
    TMDIChild* child = NewDocument();
    const CMangaLayer& layer = *child->Engine->GetActiveLayer();
    QWidget* canvas = child->PaintBoxView->Widget();
    const std::vector<QPointF> points = StrokeAcrossTheMiddle(canvas);
    DragMouseOver(canvas, points, [&] { clock.Advance(30); });
    const int drawn = InkOf(layer);
    ASSERT_GT(drawn, 300);

    MainForm->Tablet.contextOpen = true;
    QPointingDevice eraser("test eraser", 95, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Eraser,
                           QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3, QString(),
                           QPointingDeviceUniqueId::fromNumericId(95));
    QWindowSystemInterface::registerInputDevice(&eraser);
    QWindow* window = canvas->window()->windowHandle();
    QWindowSystemInterface::handleTabletEnterLeaveProximityEvent(window, 0, &eraser, true);
    for (size_t i = 0; i <= points.size(); ++i) {
        const bool lift = i == points.size();
        SendPenSample(canvas, &eraser, 1 + i, points[lift ? i - 1 : i], 1.0,
                      i == 0 ? kPenPress : lift ? kPenLift : kPenMove);
        clock.Advance(20);
    }
    QWindowSystemInterface::handleTabletEnterLeaveProximityEvent(window, 99, &eraser, false);
    QWindowSystemInterface::flushWindowSystemEvents();
    QApplication::processEvents();

    EXPECT_LT(InkOf(layer), drawn / 3);
    EXPECT_FALSE(child->Event.stroke.stroking);
    MainForm->EditUndoItemClick(MainForm);
    EXPECT_EQ(InkOf(layer), drawn);
}

// The pen left the tablet's range with the tip still down (no release
// report came): the mouse's moves go on with the stroke and its release
// ends it, as one undo step.
TEST_F(DocumentDrawingTest, APenLeavingRangeMidStrokeEndsItAtTheMouseRelease)
{
    CFakeTickClock clock(10000);
    TMDIChild* child = NewDocument();
    const CMangaLayer& layer = *child->Engine->GetActiveLayer();
    auto stylus = RegisterStylus(96);
    QWidget* canvas = child->PaintBoxView->Widget();
    QWindow* window = canvas->window()->windowHandle();
    const std::vector<QPointF> points = StrokeAcrossTheMiddle(canvas);
    QWindowSystemInterface::handleTabletEnterLeaveProximityEvent(window, 0, stylus.get(), true);
    for (size_t i = 0; i < 6; ++i) {
        SendPenSample(canvas, stylus.get(), 1 + i, points[i], 0.8, i == 0 ? kPenPress : kPenMove);
        clock.Advance(20);
    }
    QWindowSystemInterface::handleTabletEnterLeaveProximityEvent(window, 50, stylus.get(), false);
    QWindowSystemInterface::flushWindowSystemEvents();
    QApplication::processEvents();
    for (size_t i = 6; i < points.size(); ++i) {
        SendMouse(canvas, points[i], Qt::LeftButton, Qt::NoButton, QEvent::MouseMove);
        clock.Advance(20);
    }
    SendMouse(canvas, points.back(), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
    QApplication::processEvents();

    EXPECT_FALSE(child->Event.stroke.stroking);
    EXPECT_EQ(MainForm->MangaControl->stroke.GetCount(), 0);
    double x = 0, y = 0;
    child->View.ScreenToImage(points.back().x(), points.back().y(), x, y);
    EXPECT_NE(layer.image32.GetPixel(static_cast<int>(x), static_cast<int>(y)) >> 24, 0u) << "painted to the end";
    MainForm->EditUndoItemClick(MainForm);
    EXPECT_EQ(InkOf(layer), 0);
}

// Another document window became the active one while the pen was drawing
// (a file handed over by a second start opened there). The pen's reports
// go on to the stroke's own document, whose lift ends the stroke there as
// one undo step; none reach the new window. Sent to the new window, they
// left the stroke running, its pixels painted without an undo step and
// its points waiting for the next stroke to join.
TEST_F(DocumentDrawingTest, APenStrokeGoesOnInItsDocumentWhenAnotherBecomesActive)
{
    CFakeTickClock clock(10000);
    TMDIChild* first = NewDocument();
    const CMangaLayer& layer = *first->Engine->GetActiveLayer();
    auto stylus = RegisterStylus(97);
    QWidget* canvas = first->PaintBoxView->Widget();
    QWindow* window = canvas->window()->windowHandle();
    const std::vector<QPointF> points = StrokeAcrossTheMiddle(canvas);
    TMDIChild* second = nullptr;
    QWindowSystemInterface::handleTabletEnterLeaveProximityEvent(window, 0, stylus.get(), true);
    for (size_t i = 0; i <= points.size(); ++i) {
        if (i == 5) {
            second = NewDocument();
            ASSERT_EQ(MainForm->ActiveChild(), second);
        }
        const bool lift = i == points.size();
        SendPenSample(canvas, stylus.get(), 1 + i, points[lift ? i - 1 : i], 0.8,
                      i == 0 ? kPenPress : lift ? kPenLift : kPenMove);
        clock.Advance(20);
    }
    QWindowSystemInterface::handleTabletEnterLeaveProximityEvent(window, 99, stylus.get(), false);
    QWindowSystemInterface::flushWindowSystemEvents();
    QApplication::processEvents();

    EXPECT_FALSE(first->Event.stroke.stroking);
    EXPECT_EQ(MainForm->MangaControl->stroke.GetCount(), 0);
    double x = 0, y = 0;
    first->View.ScreenToImage(points.back().x(), points.back().y(), x, y);
    EXPECT_NE(layer.image32.GetPixel(static_cast<int>(x), static_cast<int>(y)) >> 24, 0u) << "drawn to the lift";
    const TUndoData* step = first->Undo.GetUndoRecord();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->label.rfind("Brush (", 0), 0u);
    EXPECT_EQ(InkOf(*second->Engine->GetActiveLayer()), 0);
    EXPECT_EQ(second->Undo.GetUndoRecord(), nullptr);
}

}  // namespace
}  // namespace vorn
