#pragma once
#include "platform/gui/form.h"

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
    // Opens the label's caption in the web browser.
    void LabelURLClick(TObject* Sender);
};

extern TAboutBox* AboutBox;

}  // namespace vorn
