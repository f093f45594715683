#include <gtest/gtest.h>

#include <QApplication>

#include "document/undo_records.h"
#include "foundation/image_tile.h"
#include "imageio/png_file.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/key_state.h"
#include "platform/modal_script.h"
#include "platform/tick_clock.h"
#include "program_forms_fixture.h"
#include "shell/gui/childwin.h"
#include "shell/gui/paint_panel_hosts.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/texture_library_page.h"

namespace vorn {
namespace {

class TextureFillWiringTest : public ProgramFormsTest {
protected:
    // A texture in the set and a shown 32 x 32 page, active, with no steps.
    TMDIChild* ShownPageWithATexture()
    {
        auto* page = dynamic_cast<CTexturePage*>(FormBrush->TexturePage());
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        CImageTile32 tiles;
        EXPECT_TRUE(tiles.Resize(4, 4));
        tiles.SetPixel(0, 0, 0xFF336699);
        EXPECT_TRUE(SavePngTile32Rgba(dir + "cloth.png", tiles, nullptr));
        page->DropFiles({dir + "cloth.png"});
        MainForm->Show();
        TMDIChild* child = NewDocument(32, 32, kLayer32);
        child->PaintBoxView->window()->activateWindow();
        QApplication::processEvents();
        child->Undo.Clear();
        return child;
    }
};

TEST_F(TextureFillWiringTest, EditTextureFillOpensThePasteOfTheChosenTexture)
{
    CFakeTickClock clock(100000);
    ASSERT_NE(FormBrush, nullptr);
    auto* page = dynamic_cast<CTexturePage*>(FormBrush->TexturePage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ChosenTexturePage(), nullptr);  // an empty set

    CImage32 image(8, 8);
    image.Fill(0xFF336699);
    CImageTile32 tiles;
    ASSERT_TRUE(tiles.Resize(8, 8) && tiles.CopyFromImage(image));
    ASSERT_TRUE(SavePngTile32Rgba(dir + "cloth.png", tiles, nullptr));
    page->DropFiles({dir + "cloth.png"});
    ASSERT_NE(ChosenTexturePage(), nullptr);

    TMDIChild* child = NewDocument(64, 64, kLayer32);
    MainForm->EditItemClick(MainForm);
    ASSERT_TRUE(MainForm->EditFillTextureItem->Enabled());
    TModalAnswer ok;
    ok.target = "FormTextureProperty";
    ok.result = mrOk;
    PushModalAnswer(ok);
    MainForm->EditFillTextureItem->OnClick(MainForm->EditFillTextureItem);
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ASSERT_TRUE(child->Undo.CanUndo());
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Fill (Texture)");

    // The shortcut (Shift+Insert) opens it at most once in 150 ms.
    clock.Advance(200);
    TModalAnswer cancel;
    cancel.target = "FormTextureProperty";
    cancel.result = mrCancel;
    PushModalAnswer(cancel);
    MainForm->FillTextureShortcut();
    EXPECT_EQ(PendingModalAnswers(), 0u);
    clock.Advance(100);
    PushModalAnswer(cancel);
    MainForm->FillTextureShortcut();
    EXPECT_EQ(PendingModalAnswers(), 1u);  // within the guard: not opened
    clock.Advance(100);
    MainForm->FillTextureShortcut();
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Fill (Texture)");
}

// A person lets Shift go while the paste dialog is up: closing it must not
// run the plain fill of Insert as well.
TEST_F(TextureFillWiringTest, ShiftInsertRunsOnlyThePasteWhenShiftIsLetGoInTheDialog)
{
    CFakeTickClock clock(100000);
    TMDIChild* child = ShownPageWithATexture();
    ASSERT_NE(child, nullptr);

    for (const int answer : {mrCancel, mrOk}) {
        SCOPED_TRACE(answer);
        SetKeyDown(kVkShift, true);
        SetKeyDown(kVkInsert, true);
        Answer("FormTextureProperty", answer, [&clock] {
            SetKeyDown(kVkInsert, false);
            SetKeyDown(kVkShift, false);
            clock.Advance(1000);
        });
        MainForm->TimerWatchTimer(nullptr);
        EXPECT_EQ(PendingModalAnswers(), 0u);
        if (answer == mrCancel) {
            EXPECT_FALSE(child->Undo.CanUndo());
        } else {
            ASSERT_TRUE(child->Undo.CanUndo());
            EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Fill (Texture)");
        }
        clock.Advance(1000);
    }
}

// A quick Shift+Insert lets both keys go before the key poll reads them:
// it is still the texture paste, not the plain fill of Insert.
TEST_F(TextureFillWiringTest, AShiftInsertTapShorterThanTheKeyPollPastesTheTexture)
{
    CFakeTickClock clock(100000);
    TMDIChild* child = ShownPageWithATexture();
    ASSERT_NE(child, nullptr);

    SetKeyDown(kVkShift, true);
    SetKeyDown(kVkInsert, true);
    SetKeyDown(kVkInsert, false);
    SetKeyDown(kVkShift, false);
    Answer("FormTextureProperty", mrOk);
    MainForm->TimerWatchTimer(nullptr);
    EXPECT_EQ(PendingModalAnswers(), 0u);
    ASSERT_TRUE(child->Undo.CanUndo());
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Fill (Texture)");

    // A plain Insert tap afterwards is the plain fill again.
    clock.Advance(1000);
    MainForm->SelectAllItem->Click();
    SetKeyDown(kVkInsert, true);
    SetKeyDown(kVkInsert, false);
    MainForm->TimerWatchTimer(nullptr);
    EXPECT_EQ(child->Undo.GetUndoRecord()->label, "Fill (Selected)");
}

}  // namespace
}  // namespace vorn
