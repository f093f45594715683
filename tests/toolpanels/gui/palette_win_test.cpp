// The palette window over a stand-in main window: picking, adding and
// editing swatches, and its files at start and exit.
#include "toolpanels/gui/palette_win.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QMouseEvent>

#include <functional>
#include <iterator>

#include "fake_tool_window_host.h"
#include "platform/app_folder.h"
#include "platform/file_status.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/modal_script.h"
#include "support/temp_folder.h"
#include "toolpanels/gui/palette_prop_win.h"
#include "view/view_change.h"

namespace vorn {
namespace {

class PaletteWindowTest : public TempFolderTest {
protected:
    CFakeToolWindowHost host;
    std::unique_ptr<TFormPaletteProp> prop;
    std::unique_ptr<TFormPalette> form;

    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetAppFolder(dir);
        ClearModalAnswers();
    }
    void TearDown() override
    {
        form.reset();
        FormPalette = nullptr;
        prop.reset();
        FormPaletteProp = nullptr;
        ClearModalAnswers();
        SetAppFolder("");
        TempFolderTest::TearDown();
    }
    void Start()
    {
        prop = std::make_unique<TFormPaletteProp>();
        FormPaletteProp = prop.get();
        prop->DoCreate();
        form = std::make_unique<TFormPalette>();
        FormPalette = form.get();
        form->DoCreate();
    }
    // The entry dialog answers OK after the action fills its fields.
    static void AnswerEntry(const char* name, const char* r, const char* g, const char* b)
    {
        TModalAnswer a;
        a.target = "FormPaletteProp";
        a.result = mrOk;
        a.action = [=] {
            FormPaletteProp->EditName->Text = name;
            FormPaletteProp->EditR->Text = r;
            FormPaletteProp->EditG->Text = g;
            FormPaletteProp->EditB->Text = b;
        };
        PushModalAnswer(a);
    }
    void Click(int index, TMouseButton button)
    {
        const int x = index % form->view.columns * 14 + 7, y = TFormPalette::kPanelHeight + index / form->view.columns * 14 + 7;
        form->FormMouseDown(form.get(), button, {}, x, y);
        form->FormMouseMove(form.get(), {}, x, y);
        form->FormMouseUp(form.get(), button, {}, x, y);
    }
};

TEST_F(PaletteWindowTest, SwatchesPickTheForegroundAndBackgroundColours)
{
    Write("palette.xml", R"(<?xml version="1.0"?><Palette><Color r="255" g="0" b="0" name="赤"/>)"
                         R"(<Color r="0" g="0" b="255" name="青"/><Color r="255" g="0" b="0" name="赤2"/></Palette>)");
    Start();
    ASSERT_EQ(form->palettes[0].size(), 3u);
    form->SetBounds(0, 0, 188 + 16 + 8, 120);
    form->FormResize(form.get());
    Click(2, mbLeft);
    EXPECT_EQ(host.control.GetForeColor(), 0xFFFF0000u);
    EXPECT_EQ(form->view.selectedIndex, 2);  // the picked one, not the first red
    EXPECT_EQ(form->LabelName->Caption(), "赤2");
    ASSERT_FALSE(host.masks.empty());
    EXPECT_EQ(host.masks.back(), RefreshForView(kViewForeColour));
    Click(1, mbRight);
    EXPECT_EQ(host.control.GetBackColor(), 0xFF0000FFu);
    EXPECT_EQ(form->view.selectedIndex, 2);
    form->SyncToColour(0xFFFF0000u);  // the colour changed elsewhere
    EXPECT_EQ(form->view.selectedIndex, 0);

    // The wheel zooms the active document: down zooms in.
    bool handled = false;
    form->OnMouseWheelDown(form.get(), {}, {}, handled);
    form->OnMouseWheelUp(form.get(), {}, {}, handled);
    form->OnMouseWheelUp(form.get(), {}, {}, handled);
    EXPECT_EQ(host.zoomIns, 1);
    EXPECT_EQ(host.zoomOuts, 2);
}

TEST_F(PaletteWindowTest, AddAndEditCheckEveryComponent)
{
    Start();
    host.control.SetForeColor(0xFF102030);
    AnswerEntry("空", "16", "32", "48");
    form->SpeedButtonAddClick(form.get());
    ASSERT_EQ(form->palettes[0].size(), 1u);
    EXPECT_EQ(form->palettes[0][0].name, "空");
    EXPECT_TRUE(form->SpeedButtonDelete->Enabled());

    struct TCase {
        const char *r, *g, *b;
    } bad[] = {{"300", "0", "0"}, {"0", "x", "0"}, {"0", "0", "-1"}, {"", "0", "0"}};
    for (const TCase& c : bad) {
        TModalAnswer box;  // the message naming the field
        box.kind = TModalKind::MessageBox;
        PushModalAnswer(box);
        AnswerEntry("bad", c.r, c.g, c.b);
        form->SpeedButtonAddClick(form.get());
        EXPECT_EQ(form->palettes[0].size(), 1u) << c.r << c.g << c.b;
        EXPECT_EQ(PendingModalAnswers(), 0u);
    }
    // The dialog's own check keeps it open and says which field.
    prop->ShowEntry(form->palettes[0][0]);
    prop->EditG->Text = "256";
    TModalAnswer box;
    box.kind = TModalKind::MessageBox;
    PushModalAnswer(box);
    CMangaPalette entry = form->palettes[0][0];
    EXPECT_FALSE(prop->ReadEntry(entry));
    EXPECT_EQ(entry.color, 0xFF102030u);

    form->SpeedButtonDeleteClick(form.get());
    EXPECT_TRUE(form->palettes[0].empty());
    EXPECT_FALSE(form->SpeedButtonDelete->Enabled());
}

// The dialog is active again once the message about a bad component is
// gone: the field named keeps the focus, and what is typed next mends the
// component, not the name.
TEST_F(PaletteWindowTest, TheFieldNamedKeepsTheFocusAfterTheMessage)
{
    Start();
    QWidget* focusedAfterMessage = nullptr;
    TModalAnswer entry;
    entry.target = "FormPaletteProp";
    entry.result = mrCancel;
    entry.action = [&] {
        prop->FormActivate(prop.get());  // shown
        EXPECT_EQ(prop->focusWidget(), static_cast<QWidget*>(prop->EditName));
        prop->EditG->Text = "300";
        TModalAnswer box;
        box.kind = TModalKind::MessageBox;
        PushModalAnswer(box);
        prop->BitBtnOk->Click();
        prop->FormActivate(prop.get());  // active again after the message
        focusedAfterMessage = prop->focusWidget();
    };
    PushModalAnswer(entry);
    form->SpeedButtonAddClick(form.get());
    EXPECT_EQ(focusedAfterMessage, static_cast<QWidget*>(prop->EditG));
    EXPECT_EQ(PendingModalAnswers(), 0u);
}

TEST_F(PaletteWindowTest, FilesComeBackAndUnreadableOnesAreLeftAlone)
{
    Write("paletteB.xml", "<Palette><Color r=");  // broken
    const std::string foreign = R"(<?xml version="1.0"?><Brushes><Brush name="pen"/></Brushes>)";
    Write("paletteD.xml", foreign);  // some other XML file
    Write("paletteC.xml", R"(<?xml version="1.0"?><Palette><Color r="1" g="2" b="3" name="c"/></Palette>)");
    TModalAnswer box;  // the one message at start
    box.kind = TModalKind::MessageBox;
    PushModalAnswer(box);
    Start();
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_TRUE(form->unreadable[2]);
    EXPECT_TRUE(form->palettes[2].empty());
    EXPECT_TRUE(form->unreadable[4]);
    // The unreadable palette takes no swatch: it would not be written at exit.
    form->ComboBox->ItemIndex = 2;
    form->ComboBoxSelect(form.get());
    EXPECT_FALSE(form->SpeedButtonAdd->Enabled());
    AnswerEntry("lost", "1", "2", "3");
    form->SpeedButtonAddClick(form.get());
    EXPECT_TRUE(form->palettes[2].empty());
    EXPECT_EQ(PendingModalAnswers(), 1u);  // no entry dialog
    ClearModalAnswers();
    form->ComboBox->ItemIndex = 1;
    form->ComboBoxSelect(form.get());
    EXPECT_TRUE(form->SpeedButtonAdd->Enabled());
    form->palettes[1].push_back({0xFFABCDEF, "あ"});
    form->palettes[3].clear();  // palette C emptied: its file goes
    EXPECT_TRUE(form->SavePlacement());
    EXPECT_EQ(Read("paletteB.xml"), "<Palette><Color r=");
    EXPECT_EQ(Read("paletteD.xml"), foreign);  // not deleted as an empty palette
    EXPECT_FALSE(PathExists(dir + "paletteC.xml"));
    EXPECT_NE(Read("paletteA.xml").find("name=\"あ\""), std::string::npos);
    EXPECT_FALSE(PathExists(dir + "palette.xml"));

    form.reset();
    PushModalAnswer(box);  // paletteB.xml and paletteD.xml still do not read
    Start();
    ASSERT_EQ(form->palettes[1].size(), 1u);
    EXPECT_EQ(form->palettes[1][0].color, 0xFFABCDEFu);
}

// A palette file put into the folder while the program runs, for a palette
// that stayed empty, is not the program's to delete at exit.
TEST_F(PaletteWindowTest, AFileThatCameAfterTheStartIsNotDeletedForAnEmptyPalette)
{
    Start();
    const std::string added = R"(<?xml version="1.0"?><Palette><Color r="9" g="8" b="7" name="new"/></Palette>)";
    Write("paletteE.xml", added);
    EXPECT_TRUE(form->SavePlacement());
    EXPECT_EQ(Read("paletteE.xml"), added);

    form.reset();
    Start();
    ASSERT_EQ(form->palettes[5].size(), 1u);
    form->palettes[5].clear();  // emptied after it was read: its file goes
    EXPECT_TRUE(form->SavePlacement());
    EXPECT_FALSE(PathExists(dir + "paletteE.xml"));
}

// Without a program folder (its settings folder could not be made) the file
// names alone would read the palettes of the folder the program started in.
TEST_F(PaletteWindowTest, WithoutAProgramFolderNoPaletteFileIsRead)
{
    Write("palette.xml", R"(<?xml version="1.0"?><Palette><Color r="9" g="8" b="7" name="x"/></Palette>)");
    Write("plain", "");
    SetAppFolder(dir + "plain/kelpad");
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    Start();
    ASSERT_EQ(chdir(here), 0);
    EXPECT_TRUE(form->palettes[0].empty());
}

// A right double click on a swatch picks it as the background colour twice;
// only a left double click edits it. Either leaves no swatch drag behind: a
// later click that wanders over the grid moves nothing.
TEST_F(PaletteWindowTest, RightDoubleClickPicksAndLeavesNoDrag)
{
    Write("palette.xml", R"(<?xml version="1.0"?><Palette><Color r="1" g="0" b="0" name="a"/>)"
                         R"(<Color r="2" g="0" b="0" name="b"/><Color r="3" g="0" b="0" name="c"/></Palette>)");
    Start();
    form->SetBounds(0, 0, 212, 120);
    form->FormResize(form.get());
    QWidget* surface = form->ClientWidget();
    const auto send = [&](QEvent::Type type, int index, Qt::MouseButton button, Qt::MouseButtons held) {
        const QPointF p(index * CMangaPaletteView::kCell + 7, TFormPalette::kPanelHeight + 7);
        QMouseEvent event(type, p, surface->mapToGlobal(p), button, held, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    };
    TModalAnswer cancel;
    cancel.target = "FormPaletteProp";
    cancel.result = mrCancel;
    PushModalAnswer(cancel);
    send(QEvent::MouseButtonPress, 1, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, 1, Qt::RightButton, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, 1, Qt::RightButton, Qt::RightButton);
    send(QEvent::MouseButtonRelease, 1, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(PendingModalAnswers(), 1u);
    ClearModalAnswers();
    EXPECT_EQ(host.control.GetBackColor(), 0xFF020000u);
    EXPECT_FALSE(form->view.dragging);

    send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 2, Qt::LeftButton, Qt::NoButton);
    ASSERT_EQ(form->palettes[0].size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(form->palettes[0][i].color, 0xFF000000u | TBpp32(i + 1) << 16) << i;
    EXPECT_EQ(host.control.GetForeColor(), 0xFF010000u);
}

// The scroll bar spans the palette shown: switching to a short palette
// after scrolling a long one, or adding past the window, never leaves
// swatches out of reach.
TEST_F(PaletteWindowTest, ScrollBarFollowsThePaletteShown)
{
    std::string file = R"(<?xml version="1.0"?><Palette>)";
    for (int i = 0; i < 300; ++i) file += "<Color r=\"" + std::to_string(i % 256) + "\" g=\"1\" b=\"2\" name=\"n\"/>";
    Write("paletteA.xml", file + "</Palette>");
    Write("palette.xml", R"(<?xml version="1.0"?><Palette><Color r="9" g="9" b="9" name="a"/></Palette>)");
    Start();
    form->SetBounds(0, 0, 212, 140);
    form->FormResize(form.get());
    EXPECT_FALSE(form->ScrollBar->Enabled());

    form->ComboBox->ItemIndex = 1;
    form->ComboBoxSelect(form.get());
    ASSERT_TRUE(form->ScrollBar->Enabled());
    EXPECT_EQ(form->ScrollBar->Max(), form->view.rows * CMangaPaletteView::kCell);
    form->ScrollBar->Position = form->ScrollBar->Max() - form->ScrollBar->PageSize();
    form->Redraw();
    const int lastRowY = TFormPalette::kPanelHeight + (form->view.rows - 1) * CMangaPaletteView::kCell -
                         form->view.scrollOffset + 7;
    EXPECT_EQ(form->view.HitTest(7, lastRowY), (form->view.rows - 1) * form->view.columns);

    form->ComboBox->ItemIndex = 0;
    form->ComboBoxSelect(form.get());
    EXPECT_FALSE(form->ScrollBar->Enabled());
    EXPECT_EQ(form->view.scrollOffset, 0);
    EXPECT_EQ(form->view.HitTest(7, TFormPalette::kPanelHeight + 7), 0);

    // Palette 0 filled to the last row that fits; one swatch more needs the
    // bar, and deleting it again does not.
    const int visibleRows = (form->ClientHeight() - TFormPalette::kPanelHeight - form->StatusBar->Height()) /
                            CMangaPaletteView::kCell;
    const int perRow = (form->view.image.width - 1) / CMangaPaletteView::kCell;
    form->palettes[0].assign(static_cast<size_t>(perRow * visibleRows) - 1, CMangaPalette{});
    form->ComboBoxSelect(form.get());
    EXPECT_FALSE(form->ScrollBar->Enabled());
    AnswerEntry("more", "1", "2", "3");
    form->SpeedButtonAddClick(form.get());
    EXPECT_FALSE(form->ScrollBar->Enabled());
    AnswerEntry("more", "1", "2", "3");
    form->SpeedButtonAddClick(form.get());
    EXPECT_TRUE(form->ScrollBar->Enabled());
    EXPECT_EQ(form->ScrollBar->Max(), (visibleRows + 1) * CMangaPaletteView::kCell);
    form->SpeedButtonDeleteClick(form.get());
    EXPECT_FALSE(form->ScrollBar->Enabled());
}

// The palette chooser stays at the top right, in reach in a narrowed window.
TEST_F(PaletteWindowTest, PaletteChooserKeepsToTheTopRight)
{
    Start();
    for (int width : {400, 140}) {
        form->SetBounds(0, 0, width, 120);
        form->FormResize(form.get());
        const int right = form->ComboBox->Left() + form->ComboBox->Width();
        EXPECT_EQ(right, form->Panel->Width() - 5) << width;
    }
}

TEST_F(PaletteWindowTest, SettingsRoundTripAndHostileOnesGiveTheDefaultPlace)
{
    Start();
    const QRect fresh = form->Bounds();
    EXPECT_EQ(fresh.width(), TFormPalette::kDefaultWidth);
    EXPECT_EQ(fresh.height(), TFormPalette::kDefaultHeight);
    form->SetBounds(300, 200, 210, 150);
    const QRect saved = form->Place();
    form->wantVisible = false;
    // Start after start the window keeps its place and size to the pixel,
    // shown or not (a window's frame is not known before it is shown).
    for (bool shown : {false, true}) {
        form->SavePlacement();
        form.reset();
        Start();
        EXPECT_EQ(form->Place(), saved) << shown;
        EXPECT_EQ(form->Visible(), shown);
        form->wantVisible = true;
    }
    // A left edge that is no number, or a place on no monitor, gives the
    // default place, shown.
    const std::function<void()> hostile[] = {
        [&] { host.config.SetString("PaletteWindow", "Left", "far"); },
        [&] { host.config.SetNum("PaletteWindow", "Left", -90000); },
    };
    for (size_t i = 0; i < std::size(hostile); ++i) {
        hostile[i]();
        form.reset();
        Start();
        EXPECT_EQ(form->Bounds(), fresh) << i;
        EXPECT_TRUE(form->Visible()) << i;
    }
}

}  // namespace
}  // namespace vorn
