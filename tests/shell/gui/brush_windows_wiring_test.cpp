// The brush windows in the program: the bracket keys, the tool choice, the
// refresh bits and the close that writes the brush sets.
#include <gtest/gtest.h>

#include "foundation/engine_env.h"
#include "layerpanels/gui/object_filler_win.h"
#include "layerpanels/gui/object_win.h"
#include "platform/file_status.h"
#include "platform/gui/menus.h"
#include "platform/key_state.h"
#include "program_forms_fixture.h"
#include "shell/gui/toolbar_win.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/texture_library_page.h"
#include "view/view_change.h"

namespace vorn {
namespace {

class BrushWindowsWiringTest : public ProgramFormsTest {
protected:
    void Press(int key)
    {
        SetKeyDown(key, true);
        MainForm->PollToolShortcuts();
        SetKeyDown(key, false);
    }
    std::string Current() const { return MainForm->MangaControl->GetBrushInfo()->name; }
};

TEST_F(BrushWindowsWiringTest, BracketsStepTheBrushAndTheBarsFollow)
{
    // The start-up finisher applied the pen.
    ASSERT_NE(FormBrush, nullptr);
    EXPECT_EQ(Current(), "Pen");
    Press(kVkOemCloseBracket);
    EXPECT_EQ(Current(), "Pencil");
    EXPECT_EQ(FormBrushControl->view.bars[kBarSize].GetValue(0), 10.0);
    Press(kVkOemOpenBracket);
    Press(kVkOemOpenBracket);
    EXPECT_EQ(Current(), "Pen");
}

TEST_F(BrushWindowsWiringTest, ToolChoiceSwitchesPageAndEditedBrush)
{
    MainForm->ToolState.category = kToolSelect;
    MainForm->UpdateWindows(RefreshForView(kViewTool));
    EXPECT_EQ(FormBrush->page, TFormBrush::kTexturePage);
    MainForm->ToolState.category = kToolBrush;
    MainForm->ToolState.subBrush = 3;
    FormToolbar->SelectCurrentTool();
    EXPECT_EQ(MainForm->MangaControl->stroke.GetBrushInfo(), &MainForm->MangaControl->eraser);
    MainForm->UpdateWindows(RefreshForView(kViewTool));
    EXPECT_EQ(FormBrush->page, TFormBrush::kBrushPage);

    // The item hides the window and remembers it.
    MainForm->WindowBrushItem->Click();
    EXPECT_FALSE(FormBrush->Visible());
    EXPECT_FALSE(FormBrush->wantVisible);
}

TEST_F(BrushWindowsWiringTest, CloseWritesTheSetsAndTheirPlaces)
{
    MainForm->Close();
    EXPECT_TRUE(PathExists(dir + "brush.xml"));
    int32_t left = 0;
    EXPECT_TRUE(MainForm->Config.GetNum("BrushWindow", "Left", left));
    EXPECT_TRUE(MainForm->Config.GetNum("BrushControlWindow", "ClientHeight", left));
}

TEST_F(BrushWindowsWiringTest, ResetStacksTheBrushAndFillWindowsOnTheObjectWindow)
{
    FormObject->SetPlace(QRect(300, 400, 212, 225));
    MainForm->WindowInitItemClick(MainForm);
    const QRect object = FormObject->Place();
    EXPECT_NE(object.topLeft(), QPoint(300, 400));  // the object window took its own default first
    // They stand frame on frame; the fill window shows only for an object
    // with fills, and its frame with it.
    FormObjectFiller->Show();
    EXPECT_EQ(FormObjectFiller->Bounds().left(), FormObject->Bounds().left());
    EXPECT_EQ(FormObjectFiller->Bounds().bottom() + 1, FormObject->Bounds().top());
    EXPECT_EQ(FormBrush->Bounds().left(), FormObject->Bounds().left());
    EXPECT_EQ(FormBrush->Bounds().bottom() + 1, FormObject->Bounds().top());
    EXPECT_EQ(FormBrushControl->Bounds().left(), FormBrush->Bounds().left());
    EXPECT_EQ(FormBrushControl->Bounds().bottom() + 1, FormBrush->Bounds().top());
}

TEST_F(BrushWindowsWiringTest, EnglishCaptionsReachTheBrushWindowsAndTheTexturePage)
{
    auto* page = dynamic_cast<CTexturePage*>(FormBrush->TexturePage());
    ASSERT_NE(page, nullptr);
    MainForm->HelpEnglishItem->Click();
    EXPECT_EQ(FormBrushControl->Caption(), "Brush Control");
    EXPECT_EQ(FormBrush->BrushAddItem->Caption(), "&Add");
    EXPECT_EQ(FormBrush->TextureItem->Caption(), "Texture");
    EXPECT_EQ(page->TextureAddFileItem->Caption(), "Add from &file");
    EXPECT_EQ(page->TextureAddDocumentItem->Caption(), "Add from &canvas");
    EXPECT_EQ(page->TextureDeleteItem->Caption(), "&Delete");
    GetEngineEnv().language = 0;  // a new start begins in Japanese
}

}  // namespace
}  // namespace vorn
