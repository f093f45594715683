#pragma once
#include "platform/gui/form.h"

class QLocale;

namespace vorn {

class TBitBtn;
class TEdit;
class TLabel;
class TStatusBar;

// The about box: the program's name and version, its web address, and the
// user's language as the system reports it.
class TAboutBox : public TForm {
public:
    TAboutBox();

    TLabel* LabelTitle;
    TLabel* LabelURL;
    TLabel* Label1;
    TEdit* EditLanguage;
    TEdit* EditCode;
    TBitBtn* BitBtn1;
    TStatusBar* StatusBar;

    // Fills the language fields from the system's locale.
    void FormActivate(TObject* Sender);
    // Fills the language fields with the English name of the locale's
    // language and the locale's name ("ja_JP").
    void ShowLanguage(const QLocale& userLocale);
    // Opens the label's caption in the web browser.
    void LabelURLClick(TObject* Sender);
};

extern TAboutBox* AboutBox;

}  // namespace vorn
