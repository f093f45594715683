// The switch of the interface to English from the Help menu, and the saved
// language applied at the next start.
#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QAbstractItemModel>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

#include <functional>
#include <string>
#include <vector>

#include "foundation/engine_env.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_property_win.h"
#include "layerpanels/gui/object_text_win.h"
#include "platform/device_context.h"
#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/strings.h"
#include "platform/gui/text_controls.h"
#include "program_forms_fixture.h"
#include "shell/gui/align_win.h"
#include "shell/gui/main.h"
#include "shell/gui/program_forms.h"
#include "shell/gui/rot_win.h"
#include "shell/gui/select_border_win.h"
#include "shell/gui/toolbar_win.h"
#include "shell/menu_states.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/control_win.h"
#include "toolpanels/gui/palette_win.h"
#include "toolpanels/gui/texture_property_win.h"

namespace vorn {
namespace {

constexpr uint8_t kJapanese = 0, kEnglish = 1;

class LanguageSwitchTest : public ProgramFormsTest {
protected:
    void TearDown() override
    {
        ProgramFormsTest::TearDown();
        GetEngineEnv().language = kJapanese;  // a new start begins in Japanese
    }
    // Every item of the menu tree under `menu`, submenus before their items.
    static void ForEachItem(const TMenuContainer& menu, const std::function<void(TMenuItem&)>& visit)
    {
        for (int i = 0; i < menu.Count(); ++i) {
            visit(*menu.Items(i));
            ForEachItem(*menu.Items(i), visit);
        }
    }
    static bool IsAscii(const std::string& text)
    {
        for (unsigned char c : text) {
            if (c >= 0x80) return false;
        }
        return true;
    }
    // Qt's own texts as a message box and a save dialog made now show them:
    // the close question's buttons, the dialog's labels, its buttons and the
    // first column head of its file list.
    static std::vector<std::string> StandardTexts()
    {
        std::vector<std::string> texts;
        QMessageBox box;
        for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            texts.push_back(box.addButton(b)->text().toStdString());
        CFileDialog dialog(nullptr, QString());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        for (const char* name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
            const QLabel* label = dialog.findChild<QLabel*>(name);
            texts.push_back(label ? label->text().toStdString() : "(no label)");
        }
        if (const QDialogButtonBox* buttons = dialog.findChild<QDialogButtonBox*>()) {
            for (const QAbstractButton* b : buttons->buttons()) texts.push_back(b->text().toStdString());
        }
        if (const QTreeView* list = dialog.findChild<QTreeView*>("treeView"))
            texts.push_back(list->model()->headerData(0, Qt::Horizontal).toString().toStdString());
        // The kind the list shows beside a folder.
        texts.push_back(dialog.iconProvider()->type(QFileInfo(QDir::tempPath())).toStdString());
        return texts;
    }
    static std::vector<std::string> EnglishStandardTexts()
    {
        return {
            "&Yes", "&No", "Cancel", "Look in:", "File &name:", "Files of type:", "&Save", "Cancel", "Name", "Folder"};
    }
    static void ExpectEnglishState()
    {
        EXPECT_EQ(GetEngineEnv().language, kEnglish);
        EXPECT_EQ(MainForm->FileItem->Caption(), "&File");
        EXPECT_FALSE(MainForm->HelpJapaneseItem->Enabled());
        EXPECT_FALSE(MainForm->HelpJapaneseItem->Checked());
        EXPECT_EQ(MainForm->HelpJapaneseItem->Caption(), "&Japanese");
        EXPECT_FALSE(MainForm->HelpEnglishItem->Enabled());
        EXPECT_TRUE(MainForm->HelpEnglishItem->Checked());
    }
};

TEST_F(LanguageSwitchTest, EnglishCaptionsOnEveryMenuOnceAndForTheRun)
{
    EXPECT_EQ(MainForm->ViewZoomInItem->Caption(), "ズームイン(&I)\tPageUp/F5");
    EXPECT_TRUE(MainForm->HelpJapaneseItem->Checked());

    // Japanese while Japanese already shows changes nothing.
    MainForm->HelpJapaneseItem->Click();
    EXPECT_EQ(GetEngineEnv().language, kJapanese);
    EXPECT_EQ(MainForm->FileItem->Caption(), "ファイル(&F)");
    EXPECT_TRUE(MainForm->HelpEnglishItem->Enabled());

    FormSelectBorder->ComboBox->ItemIndex = 2;
    FormControl->ComboBoxBrushCorrect->ItemIndex = 2;
    FormObjectText->ComboBoxAlign->ItemIndex = 1;
    MainForm->HelpEnglishItem->Click();
    ExpectEnglishState();
    const struct {
        TMenuItem* item;
        const char* caption;
    } expected[] = {
        {MainForm->FilterItem, "Fil&ter"},
        {MainForm->HelpItem, "&Help"},
        // Shortcut texts appended at start-up go with the Japanese caption.
        {MainForm->ViewZoomInItem, "Zoom &In"},
        {MainForm->ViewRotEndItem, "&Finish Rotaion\tNOCONVERT"},
        {MainForm->EditFillItem, "&Fill \tInsert"},
        {MainForm->EditClearItem, "C&lear \tDelete"},
        {MainForm->EditRotateNItem, "Rotate &Optional..."},
        {MainForm->ViewZoomItem, "Set &Constant Rate"},
        {MainForm->FilterItems[kFilterUni], "&Uni Flash..."},
        {MainForm->HelpSaveLangItem, "Save &Language Setting"},
    };
    for (const auto& e : expected) EXPECT_EQ(e.item->Caption(), e.caption);

    // Every item of the main window reads English once its menu opens (the
    // menus caption some items from interface texts as they open) but
    // colour reduction, which has no English caption of its own.
    for (int i = 0; i < MainForm->MainMenu->Count(); ++i) MainForm->MainMenu->Items(i)->Click();
    ForEachItem(*MainForm->MainMenu, [](TMenuItem& item) {
        if (&item == MainForm->FilterItems[kFilterReduction]) return;
        EXPECT_TRUE(IsAscii(item.Caption()))
            << "\"" << item.Caption() << "\" has no English caption: give it a row in shell/gui/english_captions.cpp";
    });
    EXPECT_EQ(MainForm->FilterItems[kFilterReduction]->Caption(), "減色(&R)...");

    // The other windows, and the texts composed from interface texts.
    EXPECT_EQ(FormRot->Caption(), "Rotate Optional");
    EXPECT_EQ(FormRot->CheckBoxClock->Caption(), "Clockwise");
    EXPECT_EQ(FormAlign->LabelShape->Caption(), "Shape");
    EXPECT_EQ(FormAlign->StatusBar->SimpleText(), "Brush: off / Shape: off");
    EXPECT_EQ(FormToolbar->Caption(), "Tools");
    EXPECT_EQ(FormObjectText->Caption(), "Text Object");
    EXPECT_EQ(FormObjectText->CheckBoxColumn->Caption(), "Column");
    EXPECT_EQ(FormObjectText->ComboBoxAlign->Items->Text(), "Left\nCenter\nRight");
    // A new text object takes the alignment the list shows: the one chosen.
    EXPECT_EQ(FormObjectText->ComboBoxAlign->ItemIndex(), 1);
    EXPECT_EQ(FormObjectProperty->LabelOpaque->Caption(), "Opaque");
    EXPECT_EQ(FormSelectBorder->ComboBox->Items->Text(), "Inside\nOutside\nBorder");
    EXPECT_EQ(FormSelectBorder->ComboBox->ItemIndex(), 0);
    EXPECT_EQ(FormControl->LabelTool->Caption(), "Brush");
    // The tool options' lists are refilled and keep their choice.
    EXPECT_EQ(FormControl->Caption(), "Tool Option");
    EXPECT_EQ(FormControl->ComboBoxBrushCorrect->Items->Text(), "None\nWeak\nNormal\nStrong");
    EXPECT_EQ(FormControl->ComboBoxBrushCorrect->ItemIndex(), 2);
    EXPECT_EQ(FormPalette->Caption(), "Palette");
    EXPECT_EQ(FormTextureProperty->Caption(), "Paste Texture");
    EXPECT_EQ(FormTextureProperty->GroupBox->Caption(), "Option");
    EXPECT_EQ(FormTextureProperty->LabelBai->Caption(), "time(s)");
    EXPECT_EQ(FormTextureProperty->BitBtnOk->Caption(), "Paste");
    EXPECT_EQ(MainForm->WindowTabItem->Caption(), "&Hide Windows Temporary\tTab");
}

// Qt's own parts (the close question's buttons, the open and save dialogs)
// speak the interface language too, and change with it.
TEST_F(LanguageSwitchTest, StandardDialogsSpeakTheInterfaceLanguage)
{
    const std::vector<std::string> japanese = {
        "はい(&Y)",        "いいえ(&N)", "キャンセル", "アドレス:", "ファイル名(&N):",
        "ファイルの種類:", "保存(&S)",   "キャンセル", "名前",      "フォルダ"};
    EXPECT_EQ(StandardTexts(), japanese);
    MainForm->HelpJapaneseItem->Click();
    EXPECT_EQ(StandardTexts(), japanese);
    MainForm->HelpEnglishItem->Click();
    EXPECT_EQ(StandardTexts(), EnglishStandardTexts());
}

// The layer list's rows tag each layer with its blend mode in the interface
// language: the switch paints them again, as any later redraw would.
TEST_F(LanguageSwitchTest, LayerRowsShowTheModeInEnglishAtOnce)
{
    NewDocument(200, 100, kLayer32);
    ASSERT_TRUE(FormLayer->Visible());
    FormLayer->RedrawList();
    const auto pixels = [] {
        const CWindowSurface& surface = *FormLayer->Surface();
        return std::vector<uint32_t>(surface.Bits(), surface.Bits() + surface.Width() * surface.Height());
    };
    const std::vector<uint32_t> japanese = pixels();

    MainForm->HelpEnglishItem->Click();
    const std::vector<uint32_t> switched = pixels();
    EXPECT_NE(switched, japanese);
    FormLayer->RedrawList();
    EXPECT_EQ(switched, pixels());
}

// The brush window is titled after the page it shows, which only brush and
// selection tools change: with any other tool in hand at the switch, the
// title still reads English.
TEST_F(LanguageSwitchTest, BrushWindowTitleIsEnglishWhateverToolIsInHand)
{
    constexpr int kBrushButton = 0, kMoveButton = 12, kSelectRectButton = 14, kHandButton = 22;
    const struct {
        int pageTool, toolInHand;
        const char* title;
    } cases[] = {
        {kBrushButton, kMoveButton, "Brush"},
        {kSelectRectButton, kHandButton, "Texture"},
    };
    for (const auto& c : cases) {
        DestroyProgramForms();
        GetEngineEnv().language = kJapanese;
        CreateProgramForms();
        for (int button : {c.pageTool, c.toolInHand}) {  // as a click on the tool palette
            FormToolbar->SelectButton(button);
            FormBrush->SyncPageWithTool();
        }
        MainForm->HelpEnglishItem->Click();
        EXPECT_EQ(FormBrush->Caption(), c.title) << c.pageTool << " then " << c.toolInHand;
    }
}

TEST_F(LanguageSwitchTest, SavedEnglishIsBackAfterARestart)
{
    MainForm->HelpEnglishItem->Click();
    MainForm->HelpSaveLangItem->Click();
    EXPECT_TRUE(MainForm->HelpSaveLangItem->Checked());
    TCloseAction action = caFree;
    MainForm->FormClose(MainForm, action);  // writes config.xml
    DestroyProgramForms();
    GetEngineEnv().language = kJapanese;

    // Started as the program starts: the dialogs come after the first
    // frame, in English too.
    CreateProgramForms(TDialogTiming::kAfterFirstFrame);
    ExpectEnglishState();
    EXPECT_TRUE(MainForm->HelpSaveLangItem->Checked());
    EXPECT_EQ(FormAlign->StatusBar->SimpleText(), "Brush: off / Shape: off");
    EXPECT_EQ(MainForm->StatusBar->Panels(0)->Text(), "Tablet is not connected");
    EXPECT_EQ(FormRot, nullptr);
    Application->MakeLaterForms();
    ASSERT_NE(FormRot, nullptr);
    EXPECT_EQ(FormRot->Caption(), "Rotate Optional");
    EXPECT_EQ(StandardTexts(), EnglishStandardTexts());
    EXPECT_EQ(FormObjectText->ComboBoxAlign->Items->Text(), "Left\nCenter\nRight");
    EXPECT_EQ(FormObjectText->ComboBoxAlign->ItemIndex(), 0);
    EXPECT_EQ(FormSelectBorder->ComboBox->Items->Text(), "Inside\nOutside\nBorder");

    // Unchecking the save item forgets the language at the next start.
    MainForm->HelpSaveLangItem->Click();
    MainForm->FormClose(MainForm, action);
    DestroyProgramForms();
    GetEngineEnv().language = kJapanese;
    CreateProgramForms();
    EXPECT_EQ(GetEngineEnv().language, kJapanese);
    EXPECT_EQ(MainForm->FileItem->Caption(), "ファイル(&F)");
    EXPECT_FALSE(MainForm->HelpSaveLangItem->Checked());
    EXPECT_TRUE(MainForm->HelpEnglishItem->Enabled());
}

}  // namespace
}  // namespace vorn
