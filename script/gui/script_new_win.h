#pragma once
#include <string>

#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TEdit;
class TLabel;
class TStatusBar;

// Asks for the name of a script to make or copy into in the root folder;
// OK only for a plain file name that is free. The caller sets the caption
// and Root before showing it and reads GetFileName after OK. The typed name
// stays for the next use.
class TFormScriptNew : public TForm {
public:
    TFormScriptNew();

    TLabel* Label1;
    TEdit* EditName;
    TBitBtn *BitBtn1, *BitBtn2;
    TStatusBar* StatusBar;
    std::string Root;  // ends in "/"

    // The typed name with ".lua" for its extension.
    std::string GetFileName() const;
    // The status text and whether OK is enabled, from the typed name.
    void UpdateStatus();
};

extern TFormScriptNew* FormScriptNew;

}  // namespace vorn
