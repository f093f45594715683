#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QPointingDevice>
#include <QWheelEvent>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/gui/form.h"
#include "platform/gui/hook_message.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/key_state.h"
#include "platform/tablet_input.h"

namespace vorn {
namespace {

void SendKey(QWidget* target, QEvent::Type type, int qtKey, bool autoRepeat = false)
{
    QKeyEvent event(type, qtKey, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &event);
}

TEST(KeyState, FollowsPressesOfEveryWindowAndClearsOnFocusLoss)
{
    ReleaseAllKeys();
    TForm first, second;
    first.Show();
    second.Show();
    SendKey(first.ClientWidget(), QEvent::KeyPress, Qt::Key_Space);
    SendKey(second.ClientWidget(), QEvent::KeyPress, Qt::Key_Muhenkan);
    SendKey(second.ClientWidget(), QEvent::KeyPress, Qt::Key_Shift);
    EXPECT_TRUE(IsKeyDown(kVkSpace));
    EXPECT_TRUE(IsKeyDown(kVkNonConvert));
    EXPECT_TRUE(IsKeyDown(kVkShift));

    // Auto-repeat changes nothing, also not its release.
    SendKey(first.ClientWidget(), QEvent::KeyRelease, Qt::Key_Space, true);
    EXPECT_TRUE(IsKeyDown(kVkSpace));
    SendKey(first.ClientWidget(), QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(IsKeyDown(kVkSpace));

    // A release that happens in another program never arrives: losing the
    // focus releases every key.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(IsKeyDown(kVkNonConvert));
    EXPECT_FALSE(IsKeyDown(kVkShift));
}

// Ctrl+N pressed quickly: the dialog that N opens blocks the window before
// the releases arrive, and the window system drops them there. The keys
// held when the window was blocked count as released.
TEST(KeyState, KeysHeldWhenAModalWindowBlocksTheirWindowAreReleased)
{
    ReleaseAllKeys();
    TForm main;
    main.Show();
    QApplication::processEvents();
    QWindow* window = main.windowHandle();
    using Sync = QWindowSystemInterface::SynchronousDelivery;
    QWindowSystemInterface::handleKeyEvent<Sync>(window, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QWindowSystemInterface::handleKeyEvent<Sync>(window, QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(IsKeyDown(kVkControl));
    TForm dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.Show();
    QApplication::processEvents();
    QWindowSystemInterface::handleKeyEvent<Sync>(window, QEvent::KeyRelease, Qt::Key_N, Qt::ControlModifier);
    QWindowSystemInterface::handleKeyEvent<Sync>(window, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    dialog.Hide();
    QApplication::processEvents();
    EXPECT_FALSE(IsKeyDown(kVkControl));
    EXPECT_FALSE(IsKeyDown('N'));
    // Keys pressed in the dialog are followed as ever.
    SendKey(dialog.ClientWidget(), QEvent::KeyPress, Qt::Key_Shift);
    EXPECT_TRUE(IsKeyDown(kVkShift));
    ReleaseAllKeys();
}

// Held, a key repeats: the window system sends a release before each
// repeated press. The window's handlers see the press repeat and the key
// let go once, at the end.
TEST(KeyState, AHeldKeyRepeatsItsPressAndIsLetGoOnce)
{
    TForm form;
    std::vector<int> log;  // the key pressed, its negative when let go
    form.OnKeyDown = [&log](TObject*, uint16_t& key, TShiftState) { log.push_back(key); };
    form.OnKeyUp = [&log](TObject*, uint16_t& key, TShiftState) { log.push_back(-key); };
    form.Show();
    SendKey(form.ClientWidget(), QEvent::KeyPress, Qt::Key_Muhenkan);
    for (int i = 0; i < 2; ++i) {
        SendKey(form.ClientWidget(), QEvent::KeyRelease, Qt::Key_Muhenkan, true);
        SendKey(form.ClientWidget(), QEvent::KeyPress, Qt::Key_Muhenkan, true);
    }
    SendKey(form.ClientWidget(), QEvent::KeyRelease, Qt::Key_Muhenkan);
    EXPECT_EQ(log, (std::vector<int>{kVkNonConvert, kVkNonConvert, kVkNonConvert, -kVkNonConvert}));
    ReleaseAllKeys();
}

TEST(KeyState, CodesOfThePhysicalKeys)
{
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers mods;
        int code;
    } cases[] = {
        {Qt::Key_B, Qt::NoModifier, 'B'},
        {Qt::Key_Exclam, Qt::ShiftModifier, '1'},
        {Qt::Key_F5, Qt::NoModifier, kVkF1 + 4},
        {Qt::Key_PageUp, Qt::NoModifier, kVkPrior},
        {Qt::Key_BracketLeft, Qt::NoModifier, kVkOemOpenBracket},
        {Qt::Key_Plus, Qt::KeypadModifier, kVkAdd},
        {Qt::Key_Plus, Qt::ShiftModifier, kVkOemPlus},
        {Qt::Key_7, Qt::KeypadModifier, kVkNumpad0 + 7},
        {Qt::Key_Comma, Qt::NoModifier, kVkOemComma},
    };
    TForm form;
    for (const Case& c : cases) {
        ReleaseAllKeys();
        QKeyEvent event(QEvent::KeyPress, c.qtKey, c.mods);
        QApplication::sendEvent(form.ClientWidget(), &event);
        EXPECT_TRUE(IsKeyDown(c.code)) << c.qtKey;
    }
    ReleaseAllKeys();
}

// A modifier let go before the key it changed gives the key's release
// another symbol (on a Japanese layout Shift with '-' types '='): the release
// lets go of the key its press named, by the physical key, in the key table
// and for the window's handlers.
TEST(KeyState, AKeyLetGoAfterItsModifierReleasesWhatItsPressNamed)
{
    struct Case {
        quint32 scan;
        int pressKey;
        Qt::KeyboardModifiers pressMods;
        int releaseKey;
        int code;
    } cases[] = {
        {20, Qt::Key_Equal, Qt::ShiftModifier, Qt::Key_Minus, kVkOemPlus},     // '-' with Shift
        {47, Qt::Key_Plus, Qt::ShiftModifier, Qt::Key_Semicolon, kVkOemPlus},  // ';' with Shift
        {34, Qt::Key_At, Qt::NoModifier, Qt::Key_QuoteLeft, '2'},              // '@', Shift pressed after
        {87, Qt::Key_End, Qt::KeypadModifier, Qt::Key_1, kVkEnd},              // keypad 1, Num Lock turned on
    };
    TForm form;
    std::vector<int> log;  // the key pressed, its negative when let go
    form.OnKeyDown = [&log](TObject*, uint16_t& key, TShiftState) { log.push_back(key); };
    form.OnKeyUp = [&log](TObject*, uint16_t& key, TShiftState) { log.push_back(-key); };
    form.Show();
    for (const Case& c : cases) {
        ReleaseAllKeys();
        log.clear();
        QKeyEvent press(QEvent::KeyPress, c.pressKey, c.pressMods, c.scan, 0, 0);
        QApplication::sendEvent(form.ClientWidget(), &press);
        ASSERT_TRUE(IsKeyDown(c.code)) << c.scan;
        const Qt::KeyboardModifiers keypad = c.pressMods & Qt::KeypadModifier;
        QKeyEvent release(QEvent::KeyRelease, c.releaseKey, keypad, c.scan, 0, 0);
        QApplication::sendEvent(form.ClientWidget(), &release);
        EXPECT_FALSE(IsKeyDown(c.code)) << c.scan;
        EXPECT_EQ(log, (std::vector<int>{c.code, -c.code})) << c.scan;
    }
    ReleaseAllKeys();
}

// A window whose combo box hands its keys and wheel to the window.
class TFormHooked : public TForm {
public:
    TFormHooked()
    {
        ComboBoxMode = new TComboBox(this);
        for (const char* s : {"a", "b", "c"}) ComboBoxMode->Items->Add(s);
        ComboBoxMode->ItemIndex = 1;
        CheckBoxLock = new TCheckBox(this);
        OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { keys.push_back(key); };
        OnMouseWheelUp = [this](TObject*, TShiftState, TPoint, bool&) { keys.push_back(-1); };
        Hook.Attach(this, ComboBoxMode);
    }
    TComboBox* ComboBoxMode;
    TCheckBox* CheckBoxLock;
    CHookMessage Hook;
    std::vector<int> keys;
};

TEST(HookMessage, KeysAndWheelOfAControlReachItsWindow)
{
    TFormHooked form;
    form.Show();
    SendKey(form.ComboBoxMode, QEvent::KeyPress, Qt::Key_Down);
    QWheelEvent wheel(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.ComboBoxMode, &wheel);
    EXPECT_EQ(form.keys, (std::vector<int>{kVkDown, -1}));
    EXPECT_EQ(form.ComboBoxMode->ItemIndex, 1);  // the combo did not step

    // A control without a hook keeps its keys: Space ticks the box.
    SendKey(form.CheckBoxLock, QEvent::KeyPress, Qt::Key_Space);
    SendKey(form.CheckBoxLock, QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_TRUE(form.CheckBoxLock->Checked);
    EXPECT_EQ(form.keys.size(), 2u);
}

// The wheel over a list box that does not have the focus is the window's:
// passing over a tool window must not step its settings (a window without
// its own wheel use simply keeps it). A focused list steps as usual.
TEST(Wheel, AListStepsOnlyWhenItHasTheFocus)
{
    TForm form;
    form.ClientWidth = 200;
    form.ClientHeight = 100;
    auto* combo = new TComboBox(&form);
    for (const char* s : {"a", "b", "c"}) combo->Items->Add(s);
    combo->ItemIndex = 0;
    combo->SetBounds(10, 10, 80, 21);
    auto* other = new TEdit(&form);
    other->SetBounds(10, 50, 80, 21);
    int picks = 0, windowWheels = 0;
    combo->OnSelect = [&](TObject*) { ++picks; };
    form.OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool&) { ++windowWheels; };
    form.Show();
    form.activateWindow();
    other->setFocus();
    QApplication::processEvents();
    QWindow* window = form.windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint at = combo->mapTo(&form, QPoint(20, 10));
    const auto wheelDown = [&] {
        QWindowSystemInterface::handleWheelEvent(window, at, form.mapToGlobal(at), QPoint(), QPoint(0, -120));
        QWindowSystemInterface::flushWindowSystemEvents();
        QApplication::processEvents();
    };
    wheelDown();
    EXPECT_EQ(combo->ItemIndex, 0);
    EXPECT_EQ(picks, 0);
    EXPECT_FALSE(combo->hasFocus());
    EXPECT_EQ(windowWheels, 1);

    combo->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(combo->hasFocus());
    wheelDown();
    EXPECT_EQ(combo->ItemIndex, 1);
    EXPECT_EQ(picks, 1);
}

// A fine wheel (a touchpad, a wheel without notches) reports parts of a
// notch: each whole notch, 120 units, is one turn for the handlers, as the
// window system counts them, whichever way the parts add up.
TEST(Wheel, PartsOfANotchAddUpToOneTurn)
{
    TForm form;
    std::vector<int> turns;
    form.OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool&) { turns.push_back(-1); };
    form.OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool&) { turns.push_back(1); };
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(2, 2), QPointF(2, 2), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(form.InputWidget(), &event);
    };
    for (int delta : {-40, -40, -40, -60, -120, 30, 30, 240})
        wheel(delta);
    // Three thirds make a turn down; a half and a whole make one more with a
    // half left, which two quarters back take away; two notches up are two.
    EXPECT_EQ(turns, (std::vector<int>{-1, -1, 1, 1}));
}

// A pen the window system knows, with `axes` besides its position and
// pressure.
QPointingDevice* RegisterPen(const char* name, qint64 id, QInputDevice::Capabilities axes)
{
    auto* pen = new QPointingDevice(name, id, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                                    QInputDevice::Capability::Position | QInputDevice::Capability::Pressure | axes, 1,
                                    3, QString(), QPointingDeviceUniqueId(), qApp);
    QWindowSystemInterface::registerInputDevice(pen);
    return pen;
}

// A small form shown on the screen, its events handled.
void ShowSmallForm(TForm& form)
{
    form.ClientWidth = 200;
    form.ClientHeight = 150;
    form.Show();
    QApplication::processEvents();
}

TEST(Tablet, PenEventsGiveSamplesAndStillReachTheMouseHandlers)
{
    CTabletInput& input = GetTabletInput();
    input.Flush();
    TForm form;
    ShowSmallForm(form);
    std::vector<std::string> mouse;
    form.OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
        mouse.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    form.OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { mouse.push_back("up"); };

    QPointingDevice* pen =
        RegisterPen("test pen", 4711, QInputDevice::Capability::XTilt | QInputDevice::Capability::YTilt);
    // As on X11, the window system leaves it to Qt to make mouse events of
    // the pen events that nobody accepts.
    QWindowSystemInterfacePrivate::TabletEvent::setPlatformSynthesizesMouse(false);
    QWindow* window = form.windowHandle();
    ASSERT_NE(window, nullptr);
    QPointF local(30, 40), global = window->mapToGlobal(QPoint(30, 40));
    QWindowSystemInterface::handleTabletEnterLeaveProximityEvent(window, 0, pen, true);
    QWindowSystemInterface::handleTabletEvent(window, 1, pen, local, global, Qt::LeftButton, 0.25, 0, 45, 0, 0, 0);
    QWindowSystemInterface::handleTabletEvent(window, 2, pen, local + QPointF(5, 0), global + QPointF(5, 0),
                                              Qt::LeftButton, 0.75, 0, 0, 0, 0, 0);
    QWindowSystemInterface::handleTabletEvent(window, 3, pen, local + QPointF(5, 0), global + QPointF(5, 0),
                                              Qt::NoButton, 0, 0, 0, 0, 0, 0);
    QWindowSystemInterface::flushWindowSystemEvents();
    QApplication::processEvents();

    EXPECT_TRUE(input.DeviceFound());
    EXPECT_TRUE(input.PenInRange());
    ASSERT_EQ(input.Pending(), 3u);
    TTabletPacket first, second;
    input.TakePacket(first);
    input.TakePacket(second);
    EXPECT_DOUBLE_EQ(first.pressure, 0.25);
    EXPECT_DOUBLE_EQ(first.altitude, 0.5);  // leaning 45 degrees
    EXPECT_DOUBLE_EQ(first.azimuth, 0.5);   // towards the user
    EXPECT_DOUBLE_EQ(second.pressure, 0.75);
    EXPECT_DOUBLE_EQ(second.altitude, 1.0);
    EXPECT_DOUBLE_EQ(second.x, global.x() + 5);
    // The window's mouse handling saw the pen as a mouse.
    ASSERT_FALSE(mouse.empty());
    EXPECT_EQ(mouse.front(), "down 0 30," + std::to_string(40 - (form.ClientWidget()->y())));
    EXPECT_EQ(mouse.back(), "up");
    QWindowSystemInterface::handleTabletEnterLeaveProximityEvent(window, 4, pen, false);
    QWindowSystemInterface::flushWindowSystemEvents();
    EXPECT_FALSE(input.PenInRange());
    input.Flush();
}

// A device whose axis has an empty range reports 0/0 on it (+inf pressed
// on). Every sample holds numbers in their ranges, which the strokes turn
// into sizes and pixel positions.
TEST(Tablet, ReportsThatAreNoNumbersGiveSamplesInRange)
{
    CTabletInput& input = GetTabletInput();
    input.Flush();
    TForm form;
    ShowSmallForm(form);
    QPointingDevice* pen = RegisterPen("odd pen", 4712, QInputDevice::Capability::Rotation);
    QWindow* window = form.windowHandle();
    ASSERT_NE(window, nullptr);
    const double nan = std::nan(""), inf = HUGE_VAL;
    const struct {
        double pressure, rotation;
        double wantPressure;
    } cases[] = {{nan, 0, 0}, {inf, 0, 1}, {0.5, nan, 0.5}, {0.5, inf, 0.5}, {nan, nan, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pressure " << c.pressure << " rotation " << c.rotation);
        QWindowSystemInterface::handleTabletEvent(window, 1, pen, QPointF(30, 40), QPointF(30, 40), Qt::NoButton,
                                                  c.pressure, 20, -20, 0, c.rotation, 0);
        QWindowSystemInterface::flushWindowSystemEvents();
        QApplication::processEvents();
        TTabletPacket p;
        ASSERT_TRUE(input.TakePacket(p));
        input.Flush();
        EXPECT_EQ(p.pressure, c.wantPressure);
        EXPECT_TRUE(p.twist >= 0 && p.twist <= 1) << p.twist;
    }
    GetTabletInput().SetPenInRange(false);
}

// Only the left button double-clicks: the second press of another button is
// a press marked double, so that a window opening an item's dialog on a
// double click never opens one for a right double click.
TEST(DoubleClick, OnlyTheLeftButtonsSecondPressIsADoubleClick)
{
    TForm form;
    form.ClientWidth = 100;
    form.ClientHeight = 80;
    int doubleClicks = 0;
    std::vector<bool> pressesMarkedDouble;
    form.OnDblClick = [&](TObject*) { ++doubleClicks; };
    form.OnMouseDown = [&](TObject*, TMouseButton, TShiftState shift, int, int) {
        pressesMarkedDouble.push_back(shift.Contains(ssDouble));
    };
    QWidget* surface = form.ClientWidget();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(button);
        doubleClicks = 0;
        pressesMarkedDouble.clear();
        const auto send = [&](QEvent::Type type, Qt::MouseButtons held) {
            const QPointF p(10, 10);
            QMouseEvent event(type, p, surface->mapToGlobal(p), button, held, Qt::NoModifier);
            QApplication::sendEvent(surface, &event);
        };
        send(QEvent::MouseButtonPress, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        send(QEvent::MouseButtonDblClick, button);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        EXPECT_EQ(doubleClicks, button == Qt::LeftButton ? 1 : 0);
        EXPECT_EQ(pressesMarkedDouble, (std::vector<bool>{false, true}));
    }
}

TEST(DropFiles, LocalFilesReachTheHandlerInOrder)
{
    TForm form;
    form.ClientWidth = 200;
    form.ClientHeight = 150;
    form.SetDragAcceptFiles(true);
    form.Show();
    QApplication::processEvents();
    std::vector<std::vector<std::string>> drops;
    form.OnDropFiles = [&](TObject* sender, const std::vector<std::string>& files) {
        EXPECT_EQ(sender, &form);
        drops.push_back(files);
    };
    QWindow* window = form.windowHandle();
    ASSERT_NE(window, nullptr);
    QPoint at = form.ClientWidget()->mapTo(&form, QPoint(50, 50));
    auto drop = [&](const QList<QUrl>& urls, const QString& text) {
        QMimeData mime;
        if (!urls.isEmpty()) mime.setUrls(urls);
        if (!text.isEmpty()) mime.setText(text);
        QWindowSystemInterface::handleDrag(window, &mime, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
        QWindowSystemInterface::handleDrop(window, &mime, at, Qt::CopyAction, Qt::LeftButton, Qt::NoModifier);
        QWindowSystemInterface::handleDrag(window, nullptr, QPoint(), Qt::IgnoreAction, Qt::NoButton,
                                           Qt::NoModifier);
        QApplication::processEvents();
    };
    // Two files and a web address: the files come, in their order.
    drop({QUrl::fromLocalFile("/tmp/ページ 2.kel"), QUrl("https://example.com/a.png"),
          QUrl::fromLocalFile("/tmp/a/b.psd")},
         QString());
    // Neither text nor a web address alone is a file.
    drop({}, "/tmp/c.png");
    drop({QUrl("https://example.com/b.png")}, QString());
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0], (std::vector<std::string>{"/tmp/ページ 2.kel", "/tmp/a/b.psd"}));
}

}  // namespace
}  // namespace vorn
