// The main window's interface language: the Help menu's language items and
// the switch to English.
#include "foundation/engine_env.h"
#include "platform/gui/menus.h"
#include "platform/gui/standard_texts.h"
#include "shell/gui/english_captions.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"
#include "shell/gui/tool_window_layout.h"
#include "toolpanels/gui/control_win.h"

namespace vorn {

namespace {

// Values of the engine environment's language byte.
constexpr uint8_t kJapanese = 0, kEnglish = 1;

}  // namespace

void TMainForm::BuildLanguageItems()
{
    AddItem(HelpItem, "-");
    HelpJapaneseItem = AddItem(HelpItem, "日本語(&J)", Handler(this, &TMainForm::HelpJapaneseItemClick));
    HelpJapaneseItem->Checked = true;
    // The program starts in Japanese, Qt's own dialogs and buttons with it.
    ShowStandardTextsInJapanese(true);
    HelpEnglishItem = AddItem(HelpItem, "&English", Handler(this, &TMainForm::HelpEnglishItemClick));
    HelpSaveLangItem = AddItem(HelpItem, "言語設定の保存(&L)", Handler(this, &TMainForm::HelpSaveLangItemClick));
}

void TMainForm::HelpJapaneseItemClick(TObject*)
{
    SwitchToJapanese();
    RefreshAfterCommand();
}

void TMainForm::HelpEnglishItemClick(TObject*)
{
    SwitchToEnglish();
    RefreshAfterCommand();
}

void TMainForm::HelpSaveLangItemClick(TObject*)
{
    Settings.saveLanguage = !Settings.saveLanguage;
    HelpSaveLangItem->Checked = Settings.saveLanguage;
    RefreshAfterCommand();
}

// The windows are made with their Japanese captions, so only the byte
// changes; it can run only while the language is still Japanese.
void TMainForm::SwitchToJapanese()
{
    GetEngineEnv().language = kJapanese;
    ShowStandardTextsInJapanese(true);
}

void TMainForm::SwitchToEnglish()
{
    // The Japanese captions exist only as the windows were made, so there
    // is no way back within this run.
    HelpJapaneseItem->Enabled = false;
    HelpJapaneseItem->Checked = false;
    HelpJapaneseItem->Caption = "&Japanese";
    HelpEnglishItem->Enabled = false;
    HelpEnglishItem->Checked = true;
    GetEngineEnv().language = kEnglish;
    ShowStandardTextsInJapanese(false);
    Settings.english = true;
    ApplyEnglishCaptions();
    // The tool options and the snap window fit their windows to the texts
    // they now show; grown, they stay on the screen.
    if (FormControl) FormControl->ShowToolPanel();
    KeepToolWindowsOnScreen();
}

}  // namespace vorn
