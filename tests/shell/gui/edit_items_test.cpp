// The Edit menu's fill, clear and cut items on a document window, as the
// menu runs them.
#include <gtest/gtest.h>

#include "document/manga_engine.h"
#include "document/undo_records.h"
#include "foundation/progress_window.h"
#include "platform/gui/menus.h"
#include "platform/system_hooks.h"
#include "platform/tick_clock.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/timer_rules.h"
#include "program_forms_fixture.h"

namespace vorn {
namespace {

constexpr TBpp32 kInk = 0xFF2040C0u;

class EditItemsTest : public ProgramFormsTest {
protected:
    // The fill and clear keys repeat at most every 150 ms; each step here
    // comes as if the last one were long past.
    static void Run(TMenuItem* item)
    {
        MainForm->LastShortcutTick = GetTickMs() - kShortcutGuardMs;
        item->Click();
    }
    static TBpp32 Pixel(TMDIChild* child, int x, int y)
    {
        return child->Engine->GetActiveLayer()->image32.GetPixel(x, y);
    }
};

TEST_F(EditItemsTest, FillAndClearTheSelectionFromTheMenu)
{
    TMDIChild* child = NewDocument(64, 64, kLayer32);
    MainForm->MangaControl->SetForeColor(kInk);
    MainForm->SelectAllItem->Click();
    MainForm->EditItem->Click();
    ASSERT_TRUE(MainForm->EditFillItem->Enabled());
    EXPECT_TRUE(MainForm->EditClearItem->Enabled());
    EXPECT_TRUE(MainForm->EditCutItem->Enabled());
    EXPECT_FALSE(MainForm->EditFillTextureItem->Enabled());  // no texture chosen

    Run(MainForm->EditFillItem);
    EXPECT_EQ(Pixel(child, 0, 0), kInk);
    EXPECT_EQ(Pixel(child, 63, 63), kInk);
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Fill (Selected)");
    Run(MainForm->EditClearItem);
    EXPECT_EQ(Pixel(child, 10, 10) >> 24, 0u);
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Clear (Selected)");
    EXPECT_EQ(MainForm->EditFillItem->Caption(), "塗りつぶし(&F)\tInsert");
}

TEST_F(EditItemsTest, ALockedLayerOnlyWarnsOnCut)
{
    TMDIChild* child = NewDocument(64, 64, kLayer32);
    MainForm->SelectAllItem->Click();
    Run(MainForm->EditFillItem);
    child->Engine->GetActiveLayer()->prop.locked = true;
    MainForm->EditItem->Click();
    for (TMenuItem* item : {MainForm->EditCutItem, MainForm->EditFillItem, MainForm->EditClearItem})
        EXPECT_FALSE(item->Enabled()) << item->Caption();
    EXPECT_TRUE(MainForm->EditCopyItem->Enabled());

    // The key path still reaches the handler: it warns once and cuts nothing.
    const int shown = GetLastMessageBox().shownCount;
    MainForm->EditCutItemClick(MainForm);
    EXPECT_EQ(GetLastMessageBox().shownCount, shown + 1);
    EXPECT_EQ(GetLastMessageBox().text, "レイヤーがロックされているので編集できません");
    EXPECT_EQ(GetLastMessageBox().icon, kMbIconWarning);
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Fill (Selected)");
    EXPECT_EQ(Pixel(child, 5, 5), MainForm->MangaControl->GetForeColor());
}

// Insert and Delete are polled by the watch timer, which runs on while a
// save or a print pumps the events: they wait for it, as the menu does.
TEST_F(EditItemsTest, FillAndClearKeysWaitWhileTheProgressWindowShows)
{
    TMDIChild* child = NewDocument(64, 64, kLayer32);
    MainForm->SelectAllItem->Click();
    Run(MainForm->EditFillItem);
    const TBpp32 ink = Pixel(child, 5, 5);
    const TUndoData* filled = child->Undo.GetUndoRecord();
    BeginProgress(false);
    for (void (TMainForm::*key)() : {&TMainForm::ClearShortcut, &TMainForm::FillShortcut}) {
        MainForm->LastShortcutTick = GetTickMs() - kShortcutGuardMs;
        (MainForm->*key)();
        EXPECT_EQ(Pixel(child, 5, 5), ink);
        EXPECT_EQ(child->Undo.GetUndoRecord(), filled);
    }
    EndProgress();
    MainForm->LastShortcutTick = GetTickMs() - kShortcutGuardMs;
    MainForm->ClearShortcut();
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Clear (Selected)");
}

// On a vector layer the clipboard items and Delete act on the selected
// objects, between two document windows too.
TEST_F(EditItemsTest, ClipboardItemsMoveObjectsOnVectorLayers)
{
    TMDIChild* source = NewDocument(64, 64, kLayerVector);
    CMangaLayer& from = *source->Engine->GetActiveLayer();
    for (int i = 0; i < 3; ++i) source->Engine->AddVectorObject(&from, i)->SetRect(10 * i, 0, 5, 5);
    from.SetSelection({0, 2});
    MainForm->EditItem->Click();
    EXPECT_FALSE(MainForm->EditPasteItem->Enabled());
    MainForm->EditCutItem->Click();
    EXPECT_TRUE(from.objects.Get(0)->prop.cutMark);

    TMDIChild* target = NewDocument(64, 64, kLayerVector);
    target->SetFocus();
    ASSERT_EQ(MainForm->ActiveChild(), target);
    MainForm->EditItem->Click();
    ASSERT_TRUE(MainForm->EditPasteItem->Enabled());
    MainForm->EditPasteItem->Click();
    CMangaLayer& to = *target->Engine->GetActiveLayer();
    ASSERT_EQ(to.objects.count, 2);
    EXPECT_EQ(to.objects.Get(1)->box.x, 20);
    EXPECT_EQ(from.objects.count, 1);
    EXPECT_EQ(target->Undo.GetUndoRecord()->label, "Paste Vector");
    EXPECT_EQ(source->Undo.GetUndoRecord()->label, "Cut Vector");
    MainForm->EditItem->Click();
    EXPECT_FALSE(MainForm->EditPasteItem->Enabled());  // a cut pastes once

    // Copy and paste in one layer, then Delete removes the selected copies.
    MainForm->EditCopyItem->Click();
    MainForm->EditItem->Click();
    MainForm->EditPasteItem->Click();
    ASSERT_EQ(to.objects.count, 4);
    MainForm->LastShortcutTick = GetTickMs() - kShortcutGuardMs;
    MainForm->ClearShortcut();  // the Delete key
    EXPECT_EQ(to.objects.count, 2);
    EXPECT_EQ(target->Undo.GetUndoRecord()->label, "Vector (Deletes)");
}

}  // namespace
}  // namespace vorn
