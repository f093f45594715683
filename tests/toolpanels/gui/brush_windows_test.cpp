// The brush window, the brush control and the brush design dialog, driven
// as a user would, over a temporary program folder.
#include <gtest/gtest.h>

#include "brush/manga_control.h"
#include "document/manga_engine.h"
#include "foundation/config_file.h"
#include "platform/file_status.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"
#include "support/no_key_edits.h"
#include "support/temp_folder.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_design_win.h"
#include "toolpanels/gui/brush_win.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"
#include "view/tool_state.h"

namespace vorn {
namespace {

// The program around the brush windows: its tool settings, settings store,
// program folder and texts, and a document window at zoom 1 and 600 dpi
// while `document` is set.
class CBrushProgram : public IProgramHost {
public:
    CMangaControl control;
    TMangaToolState tool;
    CConfigFile config;
    std::string folder;
    bool document = false;

    CBrushProgram()
    {
        page.dpi = 600;
        view.Attach(&page, nullptr, nullptr);
        controller.view = &view;
        SetProgramHost(this);
    }
    ~CBrushProgram() override { SetProgramHost(nullptr); }

    CMangaEvent* ActiveController() override { return document ? &controller : nullptr; }
    std::string UiText(uint8_t id) override
    {
        return id == 91 ? std::string("直径") : std::string("#") + std::to_string(id);
    }
    CConfigFile* Config() override { return &config; }
    std::string ProgramFolder() override { return folder; }
    CMangaControl* ToolSettings() override { return &control; }
    TMangaToolState* ToolState() override { return &tool; }

private:
    CMangaEngine page;
    CMangaView view;
    CMangaEvent controller;
};

class BrushWindowsTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        ClearModalAnswers();
        program.folder = dir;
    }
    void TearDown() override
    {
        Close();
        ClearModalAnswers();
        TempFolderTest::TearDown();
    }
    // The three windows as the program makes them at start-up.
    void Open()
    {
        FormBrushDesign = new TFormBrushDesign;
        FormBrushDesign->DoCreate();
        FormBrush = new TFormBrush;
        FormBrush->DoCreate();
        FormBrushControl = new TFormBrushControl;
        FormBrushControl->DoCreate();
        FormBrush->ApplySelectedBrush();
        FormBrush->UpdateNameLabels();
    }
    void Close()
    {
        delete FormBrushControl;
        delete FormBrush;
        delete FormBrushDesign;
    }
    std::string Label() const { return FormBrush->LabelBrushName->Caption(); }
    std::string Status() const { return FormBrushControl->StatusBar->Panels(0)->Text(); }
    // The design dialog answers with its fields changed by `edit`.
    void AnswerDesign(int result, std::function<void(TFormBrushDesign&)> edit)
    {
        TModalAnswer answer;
        answer.target = "FormBrushDesign";
        answer.result = result;
        answer.action = [edit] { edit(*FormBrushDesign); };
        PushModalAnswer(answer);
    }

    CBrushProgram program;
    CMangaControl& control = program.control;
    TMangaToolState& tool = program.tool;
    CConfigFile& config = program.config;
    bool& document = program.document;
};

TEST_F(BrushWindowsTest, FirstStartShowsPenAndTheBarsFollowTheChoice)
{
    Open();
    EXPECT_EQ(Label(), "Pen (15.0 px)");
    EXPECT_EQ(control.GetBrushInfo(), FormBrush->GetSelectedBrush());
    EXPECT_EQ(control.stroke.GetBrushInfo(), control.GetBrushInfo());
    EXPECT_EQ(FormBrushControl->view.bars[kBarSize].GetValue(0), 15.0);

    FormBrush->SelectNextBrush();
    EXPECT_EQ(Label(), "Pencil (10.0 px)");
    EXPECT_EQ(FormBrushControl->view.bars[kBarMinimum].GetValue(0), 0.3);

    // A click on a cell of the list area below the panel.
    const int top = FormBrush->PanelBrush->Height();
    FormBrush->FormMouseDown(FormBrush, mbLeft, {}, 45 + 40, top + 5);
    FormBrush->FormMouseUp(FormBrush, mbLeft, {}, 45 + 40, top + 5);
    EXPECT_EQ(control.GetBrushInfo()->name, "AirBrush");
}

TEST_F(BrushWindowsTest, DesignCancelRestoresExactlyAndOkApplies)
{
    Open();
    CBrushInfo* pen = FormBrush->GetSelectedBrush();
    const std::string before = BrushSetXmlText(FormBrush->picker->Brushes());
    AnswerDesign(mrCancel, [](TFormBrushDesign& d) {
        d.EditName->Text = "Changed";
        d.ComboBoxType->ItemIndex = kBrushEraser;
        d.ComboBoxTypeSelect(&d);
        d.EditWidth->Text = "33";
        d.EditWidthKeyUp();
        d.PaintBoxPressMouseDown(&d, mbLeft, {}, 60, 10);
        d.PaintBoxPressMouseUp(&d, mbLeft, {}, 60, 10);
        EXPECT_EQ(d.EditedBrush->control, 2.5);
        EXPECT_EQ(d.EditedBrush->size, 33.0);
        EXPECT_TRUE(d.CheckBoxSoft->Enabled());
    });
    EXPECT_FALSE(FormBrush->EditSelectedBrush());
    EXPECT_EQ(BrushSetXmlText(FormBrush->picker->Brushes()), before);
    EXPECT_EQ(pen->size, 15.0);

    // Text that is no number leaves the brush and says so; OK stores and applies.
    FormBrush->SelectNextBrush();
    AnswerDesign(mrOk, [](TFormBrushDesign& d) {
        d.EditWidth->Text = "abc";
        d.EditWidthKeyUp();
        EXPECT_EQ(d.EditedBrush->size, 10.0);
        EXPECT_NE(d.StatusBar->SimpleText().find("サイズ"), std::string::npos);
        d.EditWidth->Text = "12.3";
        d.UpDownSize->Step(1);
        EXPECT_EQ(d.EditWidth->Text(), "12.8");
        d.UpDownMin->Position = 13;
    });
    EXPECT_TRUE(FormBrush->EditSelectedBrush());
    EXPECT_DOUBLE_EQ(control.GetBrushInfo()->R, 12.8);
    EXPECT_DOUBLE_EQ(control.GetBrushInfo()->minR, 0.13);
    EXPECT_EQ(FormBrushControl->view.bars[kBarSize].GetValue(0), 12.8);
}

// The line that tells of a field holding no number lies below OK and
// Cancel, not over them.
TEST_F(BrushWindowsTest, DesignStatusLineLeavesTheButtonsWhole)
{
    Open();
    AnswerDesign(mrCancel, [](TFormBrushDesign& d) {
        d.EditWidth->Text = "abc";
        d.EditWidthKeyUp();
        ASSERT_FALSE(d.StatusBar->SimpleText().empty());
        ASSERT_TRUE(d.StatusBar->Visible());
        EXPECT_EQ(d.StatusBar->Top() + d.StatusBar->Height(), d.ClientHeight());
        for (const TBitBtn* button : {d.BitBtn1, d.BitBtn2}) {
            EXPECT_LE(button->Top() + button->Height(), d.StatusBar->Top());
        }
    });
    FormBrush->EditSelectedBrush();
}

// The line tells of the fields as they stand: the minimum's arrows put a
// number back and the line goes; a size still no number stays told while
// the minimum is typed.
TEST_F(BrushWindowsTest, DesignStatusLineFollowsTheFields)
{
    Open();
    AnswerDesign(mrCancel, [](TFormBrushDesign& d) {
        d.EditMin->Text = "abc";
        d.EditMinKeyUp();
        ASSERT_NE(d.StatusBar->SimpleText().find("最小幅"), std::string::npos);
        d.UpDownMin->Step(1);
        EXPECT_EQ(d.EditMin->Text(), "1");
        EXPECT_EQ(d.StatusBar->SimpleText(), "");

        d.EditWidth->Text = "abc";
        d.EditWidthKeyUp();
        d.EditMin->Text = "5";
        d.EditMinKeyUp();
        EXPECT_NE(d.StatusBar->SimpleText().find("サイズ"), std::string::npos);
        d.EditWidth->Text = "12";
        d.EditWidthKeyUp();
        EXPECT_EQ(d.StatusBar->SimpleText(), "");
    });
    FormBrush->EditSelectedBrush();
}

// What the minimum field shows on OK is what the brush keeps: a typed
// fraction of a percent as the preview drew it, a whole number as typed.
TEST_F(BrushWindowsTest, DesignOkKeepsTheTypedMinimum)
{
    Open();
    const struct {
        const char* typed;
        double minR;
    } cases[] = {{"12.5", 0.125}, {"40", 0.4}, {"250", 1.0}, {"abc", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        AnswerDesign(mrOk, [&c](TFormBrushDesign& d) {
            d.EditMin->Text = c.typed;
            d.EditMinKeyUp();
        });
        EXPECT_TRUE(FormBrush->EditSelectedBrush());
        EXPECT_DOUBLE_EQ(control.GetBrushInfo()->minR, c.minR);
        EXPECT_DOUBLE_EQ(FormBrushControl->view.bars[kBarMinimum].GetValue(0), c.minR);
        control.GetBrushInfo()->minR = 0;
    }
}

// A double click on a brush, with no move between its clicks, opens the
// design dialog over the brush it chose.
TEST_F(BrushWindowsTest, DoubleClickOnABrushOpensItsDesign)
{
    Open();
    std::string edited;
    AnswerDesign(mrCancel, [&edited](TFormBrushDesign& d) { edited = d.EditedBrush->name; });
    const int x = 45, y = FormBrush->PanelBrush->Height() + 5;
    FormBrush->FormMouseDown(FormBrush, mbLeft, {}, x, y);
    FormBrush->FormMouseUp(FormBrush, mbLeft, {}, x, y);
    FormBrush->FormDblClick(FormBrush);
    EXPECT_EQ(edited, "Pencil");
}

// A right press whose release a question took (the pending transform's,
// answered before the press went on) leaves no reorder behind for the next
// click to finish: that click chooses its brush and moves none.
TEST_F(BrushWindowsTest, AClickAfterALostReleaseMovesNoBrush)
{
    Open();
    const int y = FormBrush->PanelBrush->Height() + 5;
    FormBrush->FormMouseDown(FormBrush, mbRight, {}, 85, y);
    FormBrush->FormMouseMove(FormBrush, {}, 45, y);
    FormBrush->FormMouseDown(FormBrush, mbLeft, {}, 45, y);
    FormBrush->FormMouseMove(FormBrush, {}, 46, y);
    FormBrush->FormMouseUp(FormBrush, mbLeft, {}, 46, y);
    const TBrushList& brushes = FormBrush->picker->Brushes();
    EXPECT_EQ(brushes[1]->name, "Pencil");
    EXPECT_EQ(brushes[2]->name, "AirBrush");
    EXPECT_EQ(control.GetBrushInfo()->name, "Pencil");
}

TEST_F(BrushWindowsTest, AddCopyAndDeleteFromTheMenu)
{
    Open();
    AnswerDesign(mrCancel, [](TFormBrushDesign&) {});
    FormBrush->BrushAddItem->Click();
    EXPECT_EQ(FormBrush->picker->Brushes().size(), 6u);
    EXPECT_EQ(FormBrush->picker->view.grid.selected, 0);

    FormBrush->BrushCopyItem->Click();
    EXPECT_EQ(Label(), "Penのコピー (15.0 px)");
    EXPECT_EQ(control.GetBrushInfo()->name, "Pen");

    // The copy, the last brush, deleted after the question: the first applied.
    TModalAnswer yes;
    yes.kind = TModalKind::MessageBox;
    yes.result = kAnswerOk;
    PushModalAnswer(yes);
    FormBrush->BrushDeleteItem->Click();
    EXPECT_NE(GetLastMessageBox().text.find("Penのコピー"), std::string::npos);
    EXPECT_EQ(FormBrush->picker->Brushes().size(), 6u);
    EXPECT_EQ(Label(), "Pen (15.0 px)");
}

TEST_F(BrushWindowsTest, BrushControlResetsTheSizeAndTellsInMillimetres)
{
    Open();
    document = true;
    FormBrushControl->FormMouseDown(FormBrushControl, mbLeft, {}, 83, 10);
    EXPECT_EQ(control.brush.size, 10.0);  // the own brush is not the one edited
    EXPECT_EQ(control.GetBrushInfo()->size, 0.25);
    FormBrushControl->FormMouseMove(FormBrushControl, {}, 83 + 12, 10);
    FormBrushControl->FormMouseUp(FormBrushControl, mbLeft, {}, 83 + 12, 10);
    EXPECT_EQ(control.GetBrushInfo()->size, 10.0);
    FormBrushControl->ShowValue(kBarSize);
    EXPECT_EQ(Status(), "直径: 10.0 [pixel] / 0.42 [mm]");

    FormBrushControl->FormMouseDown(FormBrushControl, mbLeft, {}, 30, 30);
    FormBrushControl->FormMouseUp(FormBrushControl, mbLeft, {}, 30, 30);
    EXPECT_EQ(control.GetBrushInfo()->size, 15.0);
    EXPECT_EQ(Status(), "ブラシサイズをリセットしました");

    // The eraser tool: the bars edit the eraser brush.
    tool.subBrush = 3;
    FormBrushControl->SyncFromBrush();
    EXPECT_EQ(control.stroke.GetBrushInfo(), &control.eraser);
}

TEST_F(BrushWindowsTest, DamagedSetIsNamedOnceAndKeptAtExit)
{
    Write("brushA.xml", "<Brushes><Brush");
    const int shown = GetLastMessageBox().shownCount;
    Open();
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_NE(GetLastMessageBox().text.find("brushA.xml"), std::string::npos);
    FormBrush->SaveBrushSets();
    EXPECT_EQ(Read("brushA.xml"), "<Brushes><Brush");
    EXPECT_TRUE(PathExists(dir + "brush.xml"));
}

TEST_F(BrushWindowsTest, SelectionToolsShowTheTexturePage)
{
    Open();
    tool.category = kToolSelect;
    FormBrush->SyncPageWithTool();
    EXPECT_EQ(FormBrush->page, TFormBrush::kTexturePage);
    EXPECT_EQ(FormBrush->Caption(), "#94");
    EXPECT_FALSE(FormBrush->PanelBrush->Visible());
    tool.category = kToolFill;
    FormBrush->SyncPageWithTool();
    EXPECT_EQ(FormBrush->page, TFormBrush::kTexturePage);
    tool.category = kToolBrush;
    FormBrush->SyncPageWithTool();
    EXPECT_EQ(FormBrush->page, TFormBrush::kBrushPage);
}

TEST_F(BrushWindowsTest, PlacementComesBackAndOffScreenPlacesFallBack)
{
    Open();
    FormBrush->SetPlace(QRect(40, 50, 212, 220));
    FormBrush->SavePlacement();
    FormBrushControl->SavePlacement();
    Close();
    Open();
    EXPECT_EQ(FormBrush->Place().topLeft(), QPoint(40, 50));
    Close();
    config.SetNum("BrushWindow", "Left", -50000);
    Open();
    EXPECT_NE(FormBrush->Place().x(), -50000);
}

TEST_F(BrushWindowsTest, DesignTakesSizesPutInWithoutAKey)
{
    Open();
    for (const TNoKeyEdit& way : kNoKeyEdits) {
        SCOPED_TRACE(way.name);
        AnswerDesign(mrCancel, [&way](TFormBrushDesign& d) {
            way.put(*d.EditWidth, "33");
            way.put(*d.EditMin, "40");
            EXPECT_EQ(d.EditedBrush->size, 33.0);
            EXPECT_DOUBLE_EQ(d.EditedBrush->minR, 0.4);
        });
        EXPECT_FALSE(FormBrush->EditSelectedBrush());
    }
}

}  // namespace
}  // namespace vorn
