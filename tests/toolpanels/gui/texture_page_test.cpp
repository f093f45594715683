#include <gtest/gtest.h>

#include <cstdio>

#include "document/undo_direction.h"
#include "document/undo_records.h"
#include "foundation/image_tile.h"
#include "foundation/ui_text_id.h"
#include "imageio/png_file.h"
#include "platform/gui/form.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"
#include "support/failing_allocation.h"
#include "support/no_key_edits.h"
#include "support/temp_folder.h"
#include "support/tile_pixels.h"
#include "toolpanels/gui/texture_library_page.h"
#include "toolpanels/gui/texture_property_win.h"
#include "view/controller_fixture.h"
#include "view/program_host.h"

namespace vorn {
namespace {

// The program around the page: the temporary program folder, numbered
// texts, and the controller of the test's document as the active one.
class CTextureProgram : public IProgramHost, public ITexturePageHost {
public:
    std::string folder;
    CMangaEvent* controller = nullptr;

    CMangaEvent* ActiveController() override { return controller; }
    std::string UiText(uint8_t id) override { return "text " + std::to_string(id); }
    std::string ProgramFolder() override { return folder; }
    void RedrawOwner() override {}
    void PumpMessages() override {}
    // Answered No: a pending selection transform puts its pixels back.
    bool ConfirmPendingTransform() override
    {
        CMangaView* view = controller ? controller->view : nullptr;
        if (view && view->transforming) {
            view->RestoreFloatingSource();
            view->EndTransform();
        }
        return true;
    }
};

// The texture page on a bare window over a temporary program folder whose
// set 0 holds two textures, with a document of `docSize` pixels whose
// controller the page pastes through.
class TexturePageTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        ClearModalAnswers();
        ASSERT_EQ(std::system(("mkdir -p '" + dir + "texture'").c_str()), 0);
        WriteTexture("texture/blue.png", 0xFF2040C0);
        WriteTexture("texture/brick.png", 0xFFC04020);
        dialog = new TFormTextureProperty;
        dialog->DoCreate();
        FormTextureProperty = dialog;
        panel = new TPanel(&window);
        menu = new TMainMenu(&window);
        textureItem = new TMenuItem(menu);
    }
    void TearDown() override
    {
        page.reset();
        SetProgramHost(nullptr);
        FormTextureProperty = nullptr;
        delete dialog;
        ClearModalAnswers();
        TempFolderTest::TearDown();
    }
    void WriteTexture(const std::string& name, TBpp32 colour)
    {
        CImage32 image(16, 16);
        image.Fill(colour);
        CImageTile32 tiles;
        ASSERT_TRUE(tiles.Resize(16, 16));
        ASSERT_TRUE(tiles.CopyFromImage(image));
        ASSERT_TRUE(SavePngTile32Rgba(dir + name, tiles, nullptr));
    }
    void MakePage(int docSize)
    {
        rig = std::make_unique<TControllerRig>(docSize, docSize);
        program.folder = dir;
        program.controller = &rig->event;
        SetProgramHost(&program);
        page = std::make_unique<CTexturePage>(&window, panel, textureItem, program);
        page->Resize(200, 100, 0);
    }
    static void Answer(TModalKind kind, int result, std::function<void()> action = nullptr)
    {
        TModalAnswer a;
        a.kind = kind;
        a.result = result;
        a.action = std::move(action);
        PushModalAnswer(a);
    }

    TForm window;
    TPanel* panel = nullptr;
    TMainMenu* menu = nullptr;
    TMenuItem* textureItem = nullptr;
    TFormTextureProperty* dialog = nullptr;
    CTextureProgram program;
    std::unique_ptr<TControllerRig> rig;
    std::unique_ptr<CTexturePage> page;
};

TEST_F(TexturePageTest, GridSelectsAndAPressOnTheSelectedTextureOpensThePaste)
{
    MakePage(64);
    ASSERT_EQ(page->view.Count(), 2);
    EXPECT_EQ(page->library.selected, 0);
    page->TextureItemClick();
    EXPECT_TRUE(page->TextureDeleteItem->Enabled());
    EXPECT_FALSE(page->TextureAddDocumentItem->Enabled());  // never saved

    page->MouseDown(60, 10, kListModeSelect);  // the second cell
    page->MouseUp();
    EXPECT_EQ(page->library.selected, 1);
    EXPECT_EQ(page->UpdateLabels(), "");
    EXPECT_EQ(static_cast<std::string>(page->LabelTextureName->Caption), page->library.textures[1]->name);
    const TBpp32 colour = page->library.textures[1]->name == "blue.png" ? 0xFF2040C0u : 0xFFC04020u;
    EXPECT_EQ(page->view.preview.GetPixel(20, 20), colour);

    // Cancel leaves layer and history alone and ends the preview.
    Answer(TModalKind::Form, mrCancel);
    page->MouseDown(60, 10, kListModeSelect);
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_FALSE(rig->undo.CanUndo());
    EXPECT_EQ(rig->doc.GetActiveLayer()->image32.GetPixel(5, 5) & 0xFF000000u, 0u);
    EXPECT_FALSE(rig->view.previewActive);
    EXPECT_EQ(static_cast<std::string>(dialog->StatusBar->SimpleText), "16 * 16 pixel");

    // OK pastes as one step at the dialog's density.
    Answer(TModalKind::Form, mrOk, [this] {
        dialog->EditFillAlpha->Text = "50";
        dialog->EditFillAlphaKeyUp();
    });
    page->PasteSelected();
    ASSERT_TRUE(rig->undo.CanUndo());
    EXPECT_EQ(rig->undo.GetUndoRecord()->label, "Fill (Texture)");
    EXPECT_EQ(dialog->GetDensity(), 128);
    EXPECT_NE(rig->doc.GetActiveLayer()->image32.GetPixel(5, 5) & 0xFF000000u, 0u);
}

// A press on the strip settles a pending selection transform before it
// pastes: undoing the paste then gives back the lifted pixels as well.
TEST_F(TexturePageTest, StripPressSettlesAPendingTransformFirst)
{
    MakePage(64);
    CMangaLayer& layer = *rig->doc.GetActiveLayer();
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 30; ++x) layer.image32.SetPixel(x, y, 0xFF102030u);
    layer.Update();
    const std::vector<TBpp32> before = Pixels(layer.image32);
    rig->view.BeginTransform();
    Answer(TModalKind::Form, mrOk);
    page->PaintBoxTexture->OnMouseDown(page->PaintBoxTexture, mbLeft, {}, 5, 5);
    EXPECT_FALSE(rig->view.transforming);
    ASSERT_TRUE(rig->undo.CanUndo());
    EXPECT_EQ(rig->undo.GetUndoRecord()->label, "Fill (Texture)");
    rig->undo.Execute(kDirectionUndo, rig->doc);
    EXPECT_EQ(Pixels(layer.image32), before);
}

TEST_F(TexturePageTest, LargePasteIsAskedAndCancelChangesNothing)
{
    MakePage(2048);
    Answer(TModalKind::Form, mrOk);
    Answer(TModalKind::MessageBox, kAnswerCancel);
    page->PasteSelected();
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_FALSE(rig->undo.CanUndo());
}

TEST_F(TexturePageTest, PasteWithoutMemoryIsToldAndChangesNothing)
{
    MakePage(64);
    // Memory runs out once the dialog closed with OK, until the message.
    Answer(TModalKind::Form, mrOk, [] { NothrowAllocationFails() = true; });
    Answer(TModalKind::MessageBox, kAnswerOk, [] { NothrowAllocationFails() = false; });
    page->PasteSelected();
    NothrowAllocationFails() = false;
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_EQ(GetLastMessageBox().text, "text " + std::to_string(kTextNoMemory));
    EXPECT_FALSE(rig->undo.CanUndo());
    EXPECT_EQ(rig->doc.GetActiveLayer()->image32.GetPixel(5, 5) & 0xFF000000u, 0u);
}

TEST_F(TexturePageTest, LockedLayerOrNoTextureKeepsOkDisabled)
{
    MakePage(64);
    rig->doc.GetActiveLayer()->prop.locked = true;
    Answer(TModalKind::Form, mrCancel);
    page->PasteSelected();
    EXPECT_FALSE(dialog->BitBtnOk->Enabled());

    // A selected texture that no longer reads keeps the loaded one; with none
    // loaded since start nothing can be pasted.
    TFormTextureProperty fresh;
    fresh.DoCreate();
    FormTextureProperty = &fresh;
    rig->doc.GetActiveLayer()->prop.locked = false;
    const std::string broken = page->library.textures[0]->name;
    Write("texture/" + broken, "broken now");
    Answer(TModalKind::Form, mrOk);
    page->PasteSelected();
    EXPECT_FALSE(fresh.BitBtnOk->Enabled());
    // The dialog says why, not the size of a picture it does not hold.
    EXPECT_EQ(static_cast<std::string>(fresh.StatusBar->SimpleText), program.UiText(kTextUnsupportedTexture) + " : " + broken);
    EXPECT_FALSE(rig->undo.CanUndo());
    FormTextureProperty = dialog;
}

// Choosing a texture that no longer reads, after another one was pasted,
// neither previews nor pastes the one the dialog still holds, and the
// dialog tells a file that is no texture now from one that has gone.
TEST_F(TexturePageTest, ASelectedTextureThatDoesNotReadPastesNoOther)
{
    for (const bool gone : {false, true}) {
        WriteTexture("texture/blue.png", 0xFF2040C0);
        WriteTexture("texture/brick.png", 0xFFC04020);
        MakePage(64);
        Answer(TModalKind::Form, mrCancel);
        page->PasteSelected();  // the first texture loads
        ASSERT_TRUE(dialog->BitBtnOk->Enabled());
        const std::string spoilt = page->library.textures[1]->name;
        if (gone)
            ASSERT_EQ(std::remove((dir + "texture/" + spoilt).c_str()), 0);
        else
            Write("texture/" + spoilt, "broken now");
        page->MouseDown(60, 10, kListModeSelect);  // the second cell
        page->MouseUp();
        ASSERT_EQ(page->library.selected, 1);
        Answer(TModalKind::Form, mrOk, [this] { EXPECT_FALSE(rig->view.previewActive); });
        page->PasteSelected();
        EXPECT_EQ(PendingModalAnswers(), 0u);
        EXPECT_FALSE(dialog->BitBtnOk->Enabled());
        EXPECT_EQ(static_cast<std::string>(dialog->StatusBar->SimpleText),
                  program.UiText(gone ? kTextTextureMissing : kTextUnsupportedTexture) + " : " + spoilt);
        EXPECT_FALSE(rig->undo.CanUndo());
        EXPECT_EQ(rig->doc.GetActiveLayer()->image32.GetPixel(5, 5) & 0xFF000000u, 0u);
    }
}

TEST_F(TexturePageTest, DroppedDuplicatesAndUnreadableFilesAddNothing)
{
    MakePage(64);
    WriteTexture("blue.png", 0xFF000000);
    Write("notes.png", "text");
    Answer(TModalKind::MessageBox, kAnswerOk);  // the duplicate
    Answer(TModalKind::MessageBox, kAnswerOk);  // the file that does not read
    page->DropFiles({dir + "blue.png", dir + "notes.png"});
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_EQ(page->view.Count(), 2);

    page->ComboBoxTexture->ItemIndex = 1;
    page->ComboBoxTextureSelect();
    EXPECT_EQ(page->view.Count(), 0);
    EXPECT_EQ(page->library.Selected(), nullptr);
    page->DropFiles({dir + "blue.png"});
    EXPECT_EQ(page->view.Count(), 1);
    EXPECT_EQ(page->library.selected, 0);
}

// A texture deleted and then added again under its name is a new picture:
// the paste lays the new one, not the one the dialog loaded before.
TEST_F(TexturePageTest, ATextureAddedUnderADeletedNamePastesTheNewPicture)
{
    MakePage(64);
    const std::string name = page->library.textures[0]->name;
    Answer(TModalKind::Form, mrCancel);
    page->PasteSelected();  // loads the texture into the dialog
    Answer(TModalKind::MessageBox, kAnswerOk);
    page->TextureDeleteItemClick();
    ASSERT_EQ(page->view.Count(), 1);

    WriteTexture(name, 0xFF10E010);
    page->DropFiles({dir + name});
    ASSERT_EQ(page->library.Selected()->name, name);
    Answer(TModalKind::Form, mrOk);
    page->PasteSelected();
    EXPECT_EQ(PendingModalAnswers(), 0u);
    EXPECT_EQ(rig->doc.GetActiveLayer()->image32.GetPixel(5, 5), 0xFF10E010u);
}

// An arrow click counts with the value it shows: the paste takes the
// stepped scale, density and angle, not the ones before the click.
// Escape during a drag of a bar or of the picture closes the dialog before
// the button goes up: at the next opening neither the bars nor the offset
// follow a pointer moved without a button.
TEST_F(TexturePageTest, ADragCutShortByEscapeEndsWithTheDialog)
{
    MakePage(64);
    TPaintBox* bar = dialog->PaintBoxFillAlpha;
    const int y = bar->Height() / 2;
    Answer(TModalKind::Form, mrCancel, [&] {
        bar->OnMouseDown(bar, mbLeft, TShiftState(), 2, y);
        bar->OnMouseMove(bar, TShiftState(), 10, y);
        dialog->PaintBoxMouseDown(10, 10);
        dialog->PaintBoxMouseMove(12, 12);
    });
    page->PasteSelected();
    const TTexturePasteSettings before = dialog->settings;
    TTexturePasteSettings hovered;
    Answer(TModalKind::Form, mrCancel, [&] {
        bar->OnMouseMove(bar, TShiftState(), bar->Width() - 2, y);
        dialog->PaintBoxMouseMove(40, 40);
        hovered = dialog->settings;
    });
    page->PasteSelected();
    EXPECT_EQ(hovered.density, before.density);
    EXPECT_EQ(hovered.offsetX, before.offsetX);
    EXPECT_EQ(hovered.offsetY, before.offsetY);
}

TEST_F(TexturePageTest, DialogArrowsTakeTheSteppedValues)
{
    dialog->UpDownZoom->Step(1);
    dialog->UpDownFillAlpha->Step(-1);
    dialog->UpDownDeg->Step(1);
    EXPECT_EQ(static_cast<std::string>(dialog->EditZoom->Text), "2");
    const TTexturePasteParam param = dialog->settings.Param(true);
    EXPECT_EQ(param.zoom, 2);
    EXPECT_EQ(dialog->settings.density, 99);
    EXPECT_EQ(dialog->densityBar.GetValue(0), 99);
    EXPECT_EQ(dialog->settings.angle, 1);
    EXPECT_EQ(dialog->angleBar.GetValue(0), 1);
}

TEST_F(TexturePageTest, DialogClampsTypedAnglesAndResetsTheOffset)
{
    dialog->EditDeg->Text = "250";
    dialog->EditDegKeyUp();
    EXPECT_EQ(dialog->UpDownDeg->Position(), 180);
    EXPECT_EQ(dialog->angleBar.GetValue(0), 180);
    dialog->EditDeg->Text = "abc";
    dialog->EditDegKeyUp();
    EXPECT_EQ(dialog->angleBar.GetValue(0), 180);

    dialog->settings.angle = 0;
    dialog->PaintBoxMouseDown(10, 10);
    dialog->PaintBoxMouseMove(30, 10);
    dialog->PaintBoxMouseUp();
    EXPECT_EQ(static_cast<std::string>(dialog->LabelX->Caption), "X : 20");
    dialog->ButtonResetClick(dialog);
    EXPECT_EQ(static_cast<std::string>(dialog->LabelX->Caption), "X : 0");
    EXPECT_EQ(static_cast<std::string>(dialog->LabelY->Caption), "Y : 0");
    EXPECT_EQ(dialog->UpDownDeg->Position(), 0);
}

// A number typed beyond a field's range is taken clamped, and the field
// then shows the number taken, not the one that is not used.
TEST_F(TexturePageTest, DialogFieldsShowTheTypedNumberTheyTake)
{
    const struct {
        TEdit* edit;
        const char* typed;
        const char* shown;
    } cases[] = {
        {dialog->EditZoom, "2000", "1024"},
        {dialog->EditZoom, "0", "1"},
        {dialog->EditZoom, "7", "7"},
        {dialog->EditFillAlpha, "250", "100"},
        {dialog->EditFillAlpha, "-5", "0"},
        {dialog->EditFillAlpha, "0", "0"},
        {dialog->EditDeg, "-400", "-180"},
        {dialog->EditDeg, "abc", "abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        c.edit->selectAll();
        c.edit->insert(QString::fromUtf8(c.typed));
        EXPECT_EQ(static_cast<std::string>(c.edit->Text), c.shown);
    }
    EXPECT_EQ(dialog->settings.Param(true).zoom, 7);
    EXPECT_EQ(dialog->densityBar.GetValue(0), 0);
    EXPECT_EQ(dialog->angleBar.GetValue(0), -180);
}

// A scale, density or angle pasted or dropped in counts as a typed one.
TEST_F(TexturePageTest, DialogTakesNumbersPutInWithoutAKey)
{
    for (const TNoKeyEdit& way : kNoKeyEdits) {
        SCOPED_TRACE(way.name);
        way.put(*dialog->EditZoom, "3");
        way.put(*dialog->EditFillAlpha, "40");
        way.put(*dialog->EditDeg, "30");
        EXPECT_EQ(dialog->settings.Param(true).zoom, 3);
        EXPECT_EQ(dialog->densityBar.GetValue(0), 40);
        EXPECT_EQ(dialog->angleBar.GetValue(0), 30);
        dialog->EditZoom->Text = "1";
        dialog->EditZoomKeyUp();
        dialog->EditFillAlpha->Text = "100";
        dialog->EditFillAlphaKeyUp();
        dialog->EditDeg->Text = "0";
        dialog->EditDegKeyUp();
    }
}

}  // namespace
}  // namespace vorn
