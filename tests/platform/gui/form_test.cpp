#include "platform/gui/form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QAbstractItemView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/surface_widget.h"
#include "platform/gui/text_controls.h"
#include "platform/key_state.h"
#include "support/key_press.h"
#include "support/mouse_drag.h"

namespace vorn {
namespace {

// A small window built the way the program's windows are: controls made in
// the constructor, handlers named after control and event.
class TFormDemo : public TForm {
public:
    TFormDemo()
    {
        Name = "FormDemo";
        Panel = new TPanel(this);
        Panel->Height = 40;
        Panel->Align = alTop;
        Edit = new TEdit(Panel);
        Edit->SetBounds(4, 4, 80, 21);
        ComboBoxMode = new TComboBox(Panel);
        ComboBoxMode->SetBounds(90, 4, 89, 21);
        CheckBoxLock = new TCheckBox(Panel);
        CheckBoxLock->SetBounds(190, 4, 60, 17);
        CheckBoxLock->Caption = "ロック";
        ScrollBarY = new TScrollBar(this, sbVertical);
        ScrollBarY->Width = 17;
        ScrollBarY->Align = alRight;
        StatusBar = new TStatusBar(this);
        StatusBar->AddPanel(80);
        StatusBar->AddPanel(110);
        PaintBox = new TPaintBox(this);
        PaintBox->Align = alClient;
        MainMenu = new TMainMenu(this);
        FileItem = new TMenuItem(MainMenu);
        FileItem->Caption = "ファイル(&F)";
        FileSaveItem = new TMenuItem(FileItem);
        FileSaveItem->Caption = "保存(&S)\tCtrl+S";
        FileItem->OnClick = Handler(this, &TFormDemo::FileItemClick);
        ComboBoxMode->OnSelect = Handler(this, &TFormDemo::ComboBoxModeSelect);
        CheckBoxLock->OnClick = Handler(this, &TFormDemo::CheckBoxLockClick);
        PaintBox->OnMouseDown = Handler(this, &TFormDemo::PaintBoxMouseDown);
        OnKeyDown = Handler(this, &TFormDemo::FormKeyDown);
        OnMouseWheelDown = Handler(this, &TFormDemo::FormMouseWheelDown);
        OnCreate = Handler(this, &TFormDemo::FormCreate);
        OnResize = Handler(this, &TFormDemo::FormResize);
    }

    void FormCreate(TObject*)
    {
        for (const char* mode : {"通常", "乗算", "加算", "反転"}) ComboBoxMode->Items->Add(mode);
        log.push_back("create");
    }
    void FormResize(TObject*) { ++resizes; }
    void FileItemClick(TObject*)
    {
        FileSaveItem->Enabled = saveAllowed;
        log.push_back("file-open:" + std::string(FileSaveItem->Enabled ? "on" : "off"));
    }
    void ComboBoxModeSelect(TObject*) { log.push_back("select:" + std::to_string(ComboBoxMode->ItemIndex)); }
    void CheckBoxLockClick(TObject*) { log.push_back(std::string("lock:") + (CheckBoxLock->Checked ? "1" : "0")); }
    void PaintBoxMouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)
    {
        log.push_back("down:" + std::to_string(button) + ":" + std::to_string(x) + "," + std::to_string(y) +
                      (shift.Contains(ssShift) ? ":shift" : "") + (sender == PaintBox ? ":paintbox" : ""));
    }
    void FormKeyDown(TObject*, uint16_t& key, TShiftState) { log.push_back("key:" + std::to_string(key)); }
    void FormMouseWheelDown(TObject*, TShiftState, TPoint, bool&) { log.push_back("wheel-down"); }

    TPanel* Panel;
    TEdit* Edit;
    TComboBox* ComboBoxMode;
    TCheckBox* CheckBoxLock;
    TScrollBar* ScrollBarY;
    TStatusBar* StatusBar;
    TPaintBox* PaintBox;
    TMainMenu* MainMenu;
    TMenuItem* FileItem;
    TMenuItem* FileSaveItem;
    std::vector<std::string> log;
    int resizes = 0;
    bool saveAllowed = false;
};

class FormTest : public testing::Test {
protected:
    void SetUp() override
    {
        form = new TFormDemo;
        form->DoCreate();
        form->ClientWidth = 300;
        form->ClientHeight = 200;
        form->Show();
        QApplication::processEvents();
    }
    void TearDown() override { delete form; }

    TFormDemo* form;
};

TEST_F(FormTest, PropertiesReadBack)
{
    EXPECT_EQ(form->log, std::vector<std::string>{"create"});
    EXPECT_EQ(form->ClientWidth, 300);
    EXPECT_EQ(form->ClientHeight, 200);
    form->Caption = "レイヤー";
    EXPECT_EQ(form->Caption(), "レイヤー");

    form->Edit->Text = "12.5";
    EXPECT_EQ(form->Edit->Text(), "12.5");
    EXPECT_EQ(form->ComboBoxMode->Items->Count, 4);
    EXPECT_EQ(form->ComboBoxMode->ItemIndex, -1);  // a filled list has no choice yet
    form->ComboBoxMode->ItemIndex = 2;
    EXPECT_EQ(form->ComboBoxMode->Text(), "加算");
    form->ComboBoxMode->ItemIndex = 9;  // out of range: no choice
    EXPECT_EQ(form->ComboBoxMode->ItemIndex, -1);

    form->StatusBar->Panels(1)->Text = "1200 * 600 pixel";
    EXPECT_EQ(form->StatusBar->Panels(1)->Text(), "1200 * 600 pixel");
    EXPECT_EQ(form->StatusBar->Panels(2), nullptr);
    form->Edit->Enabled = false;
    EXPECT_FALSE(form->Edit->Enabled);
    form->CheckBoxLock->Visible = false;
    EXPECT_FALSE(form->CheckBoxLock->Visible);
}

TEST_F(FormTest, ScrollBarPageLimitsThePosition)
{
    TScrollBar* bar = form->ScrollBarY;
    bar->Max = 550;
    bar->PageSize = 501;
    bar->LargeChange = 50;
    bar->Position = 1000;
    EXPECT_EQ(bar->Position, 50);  // Max - PageSize + 1
    bar->PageSize = 0;
    bar->Position = 1000;
    EXPECT_EQ(bar->Position, 550);
}

TEST_F(FormTest, EventsFollowTheHandlerConventions)
{
    // A program change of the tick runs OnClick; one of the combo's choice does not.
    form->CheckBoxLock->Checked = true;
    form->ComboBoxMode->ItemIndex = 1;
    // The user's choice in the combo runs OnSelect.
    form->ComboBoxMode->setCurrentIndex(3);
    emit form->ComboBoxMode->activated(3);

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(7, 9), QPointF(7, 9), Qt::RightButton, Qt::RightButton,
                      Qt::ShiftModifier);
    QApplication::sendEvent(form->PaintBox, &press);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(form->ClientWidget(), &key);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(form->ClientWidget(), &wheel);

    std::vector<std::string> expected = {
        "create", "lock:1", "select:3", "down:1:7,9:shift:paintbox",
        "key:" + std::to_string(kVkF1 + 4), "wheel-down",
    };
    EXPECT_EQ(form->log, expected);
}

TEST_F(FormTest, AlignFollowsAResize)
{
    auto geometry = [](TControl* c) {
        return std::vector<int>{c->Left, c->Top, c->Width, c->Height};
    };
    int status = form->StatusBar->Height;
    EXPECT_EQ(geometry(form->Panel), (std::vector<int>{0, 0, 300, 40}));
    EXPECT_EQ(geometry(form->ScrollBarY), (std::vector<int>{283, 40, 17, 160 - status}));
    EXPECT_EQ(geometry(form->PaintBox), (std::vector<int>{0, 40, 283, 160 - status}));
    int before = form->resizes;
    form->ClientWidth = 400;
    form->ClientHeight = 260;
    QApplication::processEvents();
    EXPECT_GT(form->resizes, before);
    EXPECT_EQ(geometry(form->Panel), (std::vector<int>{0, 0, 400, 40}));
    EXPECT_EQ(geometry(form->StatusBar), (std::vector<int>{0, 260 - status, 400, status}));
    EXPECT_EQ(geometry(form->PaintBox), (std::vector<int>{0, 40, 383, 220 - status}));
    // A control that is hidden leaves its side to the others.
    form->ScrollBarY->Visible = false;
    EXPECT_EQ(form->PaintBox->Width, 400);
}

TEST_F(FormTest, MenuOpeningHandlerRunsBeforeItShows)
{
    QMenu* menu = form->FileItem->SubMenu();
    ASSERT_NE(menu, nullptr);
    form->saveAllowed = false;
    menu->popup(QPoint(0, 0));
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(form->FileSaveItem->Enabled);
    menu->hide();
    form->saveAllowed = true;
    menu->popup(QPoint(0, 0));
    menu->hide();
    EXPECT_EQ(form->log, (std::vector<std::string>{"create", "file-open:off", "file-open:on"}));
    // The caption keeps its shortcut column after the tab.
    EXPECT_EQ(form->FileSaveItem->Caption(), "保存(&S)\tCtrl+S");
}

TEST_F(FormTest, PaintBoxSurfaceShowsInGrab)
{
    CWindowSurface* surface = form->PaintBox->Surface();
    ASSERT_EQ(surface->Width(), form->PaintBox->Width());
    for (int y = 10; y < 20; ++y) {
        for (int x = 30; x < 50; ++x) surface->SetPixel(x, y, 0xFF2040C0u);
    }
    surface->PenLine(0, 0, 10, 0, 0xFF000000u);
    QImage shot = form->PaintBox->grab().toImage();
    EXPECT_EQ(shot.pixel(35, 15) & 0xFFFFFF, 0x2040C0u);
    EXPECT_EQ(shot.pixel(5, 0) & 0xFFFFFF, 0x000000u);
    EXPECT_NE(shot.pixel(10, 0) & 0xFFFFFF, 0x000000u);  // the pen stops before its end point
    EXPECT_NE(shot.pixel(60, 15) & 0xFFFFFF, 0x2040C0u);
}

// A window that writes its status text as it paints (the brush window's
// texture page names the texture it shows) is painted once: a status bar
// given the text it shows repaints nothing, and its repaints never reach
// the window under it. Once the two fed each other, and the window was
// painted over and over while the program sat idle.
TEST_F(FormTest, AStatusTextWrittenInPaintingPaintsTheWindowOnce)
{
    int paints = 0;
    form->PaintBox->Visible = false;  // the window paints its client itself
    form->StatusBar->SimplePanel = true;
    form->OnPaint = [&](TObject*) {
        ++paints;
        form->StatusBar->SimpleText = "texture.png";
    };
    form->Repaint();
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    EXPECT_GE(paints, 1);
    EXPECT_LE(paints, 2);
}

// A surface nothing has drawn into shows its background without making
// its pixels, and the same grab once its pixels are made.
TEST(SurfaceWidget, BlankSurfaceShowsItsBackground)
{
    TSurfaceWidget widget(nullptr);
    widget.resize(40, 30);
    const CWindowSurface& surface = widget.Surface();
    const QImage blank = widget.grab().toImage();
    ASSERT_EQ(surface.Width(), 40);
    EXPECT_TRUE(surface.IsBlank());
    EXPECT_EQ(blank.pixel(3, 3) & 0xFFFFFF, surface.Background() & 0xFFFFFF);
    ASSERT_NE(surface.Bits(), nullptr);
    EXPECT_FALSE(surface.IsBlank());
    EXPECT_EQ(widget.grab().toImage(), blank);
}

// A tool window is seldom the active window: the pointer resting on one of
// its buttons shows the button's hint all the same, while the main window
// keeps the focus.
TEST(ToolWindow, ShowsItsHintsWhileAnotherWindowIsActive)
{
    TForm main;
    main.ClientWidth = 200;
    main.ClientHeight = 100;
    TForm tool(fsStayOnTop);
    tool.BorderStyle = bsToolWindow;
    tool.ClientWidth = 100;
    tool.ClientHeight = 40;
    auto* button = new TSpeedButton(&tool);
    button->SetBounds(4, 4, 23, 22);
    button->Hint = "スナップの中心・角度を設定します";
    tool.Show();
    main.Show();
    main.activateWindow();
    QApplication::processEvents();
    ASSERT_FALSE(tool.isActiveWindow());

    SendMouse(button->Widget(), QPointF(10, 10), Qt::NoButton, Qt::NoButton, QEvent::MouseMove);
    // The hint comes after the style's wake-up delay.
    for (int i = 0; i < 300 && !QToolTip::isVisible(); ++i) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), "スナップの中心・角度を設定します");
    QToolTip::hideText();
}

TEST(Menus, ShortCutsAreKeysOfTheMainKeyboard)
{
    TPopupMenu menu(nullptr);
    auto* item = new TMenuItem(&menu);
    struct Case {
        TShortCut shortcut;
        QKeySequence keys;
    } cases[] = {
        {'S' | scCtrl, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {(kVkF1 + 4) | scShift, QKeySequence(Qt::SHIFT | Qt::Key_F5)},
        {kVkReturn | scCtrl | scAlt, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Return)},
        {kVkOemPlus | scCtrl, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
        {kVkAdd, QKeySequence(Qt::Key_Plus)},  // a key of the keypad alone
        {kVkDelete, QKeySequence(Qt::Key_Delete)},
    };
    for (const Case& c : cases) {
        item->ShortCut = c.shortcut;
        EXPECT_EQ(item->ShortCut, c.shortcut);
        EXPECT_EQ(item->Action()->shortcut().toString().toStdString(), c.keys.toString().toStdString());
    }
}

TEST(Menus, ASeparatorReadsAsADashButShowsNoText)
{
    TPopupMenu menu(nullptr);
    auto* item = new TMenuItem(&menu);
    item->Caption = "-";
    EXPECT_EQ(item->Caption(), "-");
    EXPECT_TRUE(item->Action()->isSeparator());
    EXPECT_TRUE(item->Action()->text().isEmpty());  // styles draw a separator's text as a heading
    item->Caption = "&Fill";
    EXPECT_FALSE(item->Action()->isSeparator());
    EXPECT_EQ(item->Caption(), "&Fill");
}

// The window manager offers resizing and maximising unless a window's least
// and greatest sizes are equal. A fixed tool window (the tool palette, the
// colour window) must not be maximised over the page, nor a dialog with a
// fixed border (new canvas, layer properties) stretched away from its
// controls, yet their own code still sizes them: a new client size or a
// restored place leaves them fixed there.
TEST(Form, AFixedBorderKeepsTheSizeItsCodeGives)
{
    const struct {
        TBorderStyle border;
        bool fixed;
    } cases[] = {{bsToolWindow, true}, {bsDialog, true}, {bsSizeToolWin, false}, {bsSizeable, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.border);
        TForm form(fsStayOnTop);
        form.BorderStyle = c.border;
        form.ClientWidth = 206;
        form.ClientHeight = 112;
        auto fixedAt = [&](int width, int height) {
            return form.minimumSize() == QSize(width, height) && form.maximumSize() == QSize(width, height);
        };
        EXPECT_EQ(fixedAt(206, 112), c.fixed);
        form.ClientHeight = 150;
        EXPECT_EQ(form.ClientHeight(), 150);
        EXPECT_EQ(fixedAt(206, 150), c.fixed);
        form.SetPlace(QRect(40, 60, 180, 90));
        EXPECT_EQ(form.Place(), QRect(40, 60, 180, 90));
        EXPECT_EQ(fixedAt(180, 90), c.fixed);
    }
    TForm form(fsStayOnTop);
    form.BorderStyle = bsToolWindow;
    form.BorderStyle = bsSizeToolWin;  // a sizeable border frees the size again
    EXPECT_LT(form.minimumWidth(), form.maximumWidth());
}

TEST(ComboBox, TypingRunsOnChangeOnceHoweverOftenTheStyleWasSet)
{
    TForm form;
    auto* combo = new TComboBox(&form, csDropDown);
    int changes = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    combo->Style = csDropDownList;
    combo->Style = csDropDown;
    combo->Style = csDropDown;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
    QApplication::sendEvent(combo->lineEdit(), &key);
    EXPECT_EQ(combo->Text(), "7");
    EXPECT_EQ(changes, 1);
    combo->Text = "12";  // the program's own change runs nothing
    EXPECT_EQ(changes, 1);
}

// An editable list (the shape tool's curvature: a rate typed or picked from
// "100", "80", ...) runs OnSelect only for a pick from its list. Typing keeps
// what was typed, uncompleted, and leaving the field or pressing Return picks
// nothing and adds nothing to the list (a pick there also turns rounding on).
TEST(ComboBox, TypedTextIsNoPickFromTheList)
{
    TForm form;
    auto* combo = new TComboBox(&form, csDropDown);
    combo->Items->SetText("100\n80\n60");
    combo->Text = "100";
    combo->SetBounds(10, 10, 60, 21);
    auto* other = new TEdit(&form);
    other->SetBounds(10, 40, 60, 21);
    int picks = 0;
    combo->OnSelect = [&](TObject*) { ++picks; };
    form.Show();
    form.activateWindow();
    const auto type = [&](int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(combo, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(combo, &release);
        QApplication::processEvents();
    };
    for (const char* typed : {"100", "8"}) {
        SCOPED_TRACE(typed);
        combo->setFocus();
        QApplication::processEvents();
        combo->lineEdit()->selectAll();
        for (const char* c = typed; *c; ++c) type(Qt::Key_0 + (*c - '0'), QString(QChar(*c)));
        EXPECT_EQ(combo->Text(), typed);
        type(Qt::Key_Return, "\r");
        other->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(combo->Text(), typed);
        EXPECT_EQ(picks, 0);
        EXPECT_EQ(combo->Items->Count(), 3);
    }
    combo->showPopup();
    QApplication::processEvents();
    combo->view()->setCurrentIndex(combo->model()->index(1, 0));
    QKeyEvent pick(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(combo->view(), &pick);
    QApplication::processEvents();
    EXPECT_EQ(combo->Text(), "80");
    EXPECT_EQ(picks, 1);
}

// Escape in an open list or menu of a dialog closes that list or menu, as
// everywhere else; only the next Escape is the dialog's Cancel. Cancelling
// at once would throw away everything set in the dialog so far.
TEST(Button, EscapeClosesAnOpenListOrMenuBeforeItCancels)
{
    for (const bool list : {true, false}) {
        SCOPED_TRACE(list ? "drop-down list" : "menu");
        TForm form;
        auto* combo = new TComboBox(&form);
        combo->Items->SetText("a\nb");
        combo->SetBounds(10, 10, 80, 21);
        new TBitBtn(&form, bkCancel);
        QMenu menu(&form);
        menu.addAction("x");
        std::string closed;
        QTimer::singleShot(0, [&] {
            form.activateWindow();
            QApplication::processEvents();
            combo->setFocus();
            if (list)
                combo->showPopup();
            else
                menu.popup(form.mapToGlobal(QPoint(20, 20)));
            QApplication::processEvents();
            QWidget* popup = QApplication::activePopupWidget();
            // The window system hands the key to the window with the focus.
            if (popup) PressKeyInWindow(QGuiApplication::focusWindow(), Qt::Key_Escape);
            closed = !popup ? "nothing open" : popup->isVisible() ? "nothing" : form.isVisible() ? "popup" : "dialog";
            if (form.isVisible()) PressKeyIn(&form, Qt::Key_Escape);
        });
        EXPECT_EQ(form.ShowModal(), mrCancel);
        EXPECT_EQ(closed, "popup");
    }
}

TEST(Image, LoadsAPictureFile)
{
    QTemporaryDir dir;
    QString path = dir.filePath("icon.png");
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(0x80102030u);
    picture.setPixel(2, 1, 0xFFA0B0C0u);
    ASSERT_TRUE(picture.save(path, "PNG"));
    TForm form;
    auto* image = new TImage(&form);
    ASSERT_TRUE(image->LoadFromFile(path.toStdString()));
    CDeviceContext* canvas = image->Canvas();
    ASSERT_EQ(canvas->Width(), 3);
    ASSERT_EQ(canvas->Height(), 2);
    EXPECT_EQ(canvas->GetPixel(0, 0), 0x80102030u);
    EXPECT_EQ(canvas->GetPixel(2, 1), 0xFFA0B0C0u);
    EXPECT_FALSE(image->LoadFromFile(dir.filePath("none.png").toStdString()));
}

}  // namespace
}  // namespace vorn
