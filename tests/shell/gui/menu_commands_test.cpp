// The Edit, Select, Filter and View menu commands on a document window, as
// the menus run them.
#include <gtest/gtest.h>

#include "document/manga_engine.h"
#include "document/manga_select.h"
#include "platform/app_folder.h"
#include "platform/gui/menus.h"
#include "platform/modal_script.h"
#include "shell/canvas_commands.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "shell/ui_text.h"
#include "support/temp_folder.h"
#include "view/manga_system.h"

namespace vorn {
namespace {

class MenuCommandsTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        SetAppFolder(dir);
        ClearModalAnswers();
        CreateProgramForms();
    }
    void TearDown() override
    {
        if (MainForm) DestroyProgramForms();
        ClearModalAnswers();
        SetAppFolder("");
        TempFolderTest::TearDown();
    }
    TMDIChild* NewDocument(int w, int h, uint8_t kind)
    {
        auto document = std::make_unique<CMangaEngine>();
        document->InitDocument(w, h, kind);
        return MainForm->AddDocumentWindow(std::move(document));
    }
};

TEST_F(MenuCommandsTest, TurnRightAndUndoFromTheEditMenu)
{
    TMDIChild* child = NewDocument(300, 200, kLayer32);
    ASSERT_NE(child, nullptr);
    MainForm->EditItem->Click();
    ASSERT_TRUE(MainForm->EditRotateItem->Enabled());
    MainForm->EditRotateRightItem->Click();
    EXPECT_EQ(child->Engine->width, 200);
    EXPECT_EQ(child->Engine->height, 300);
    EXPECT_TRUE(child->Engine->modified);
    MainForm->EditItem->Click();
    MainForm->EditUndoItem->Click();
    EXPECT_EQ(child->Engine->width, 300);
    EXPECT_EQ(child->Engine->height, 200);
}

TEST_F(MenuCommandsTest, EditRotateNeedsADocument)
{
    MainForm->EditItem->Click();
    EXPECT_FALSE(MainForm->EditRotateItem->Enabled());
    MainForm->TurnImage(kTurnCommandRight);  // without a document: nothing
}

TEST_F(MenuCommandsTest, SelectionDisplayTogglesKeepOneDisplayOn)
{
    NewDocument(50, 50, kLayer32);
    MainForm->MangaSystem.selectionDisplay = kSelectionAnts;
    const int32_t expected[] = {kSelectionTint, kSelectionAntsAndTint, kSelectionTint};
    for (int32_t mode : expected) {
        MainForm->SelectItem->Click();
        MainForm->SelectAntsItem->Click();
        EXPECT_EQ(MainForm->MangaSystem.selectionDisplay, mode);
    }
    MainForm->SelectItem->Click();
    EXPECT_FALSE(MainForm->SelectAntsItem->Checked());
    EXPECT_TRUE(MainForm->SelectColorItem->Checked());
    EXPECT_EQ(MainForm->SelectTransformItem->Caption(), GetUIText(131));
    MainForm->SelectColorItem->Click();
    EXPECT_EQ(MainForm->MangaSystem.selectionDisplay, kSelectionAnts);
}

TEST_F(MenuCommandsTest, ViewTogglesAndZoomPresets)
{
    TMDIChild* child = NewDocument(400, 300, kLayer32);
    const bool grid = MainForm->MangaSystem.grid.visible;
    MainForm->ViewItem->Click();
    EXPECT_EQ(MainForm->ViewGridItem->Checked(), grid);
    MainForm->ViewGridItem->Click();
    EXPECT_EQ(MainForm->MangaSystem.grid.visible, !grid);
    const bool emphasis = MainForm->MangaSystem.emphasizeActiveLayer;
    MainForm->ViewEmphasisItem->Click();
    EXPECT_EQ(MainForm->MangaSystem.emphasizeActiveLayer, !emphasis);
    MainForm->SetZoomPreset(1.0 / 3);
    EXPECT_DOUBLE_EQ(child->View.info.zoom, 1.0 / 3);
    MainForm->ViewMirrorItem->Click();
    EXPECT_EQ(child->View.info.flipX, -1.0);
    EXPECT_EQ(child->Engine->width, 400);  // the document is not turned
}

}  // namespace
}  // namespace vorn
