#pragma once
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TLabel;
class TImage;

// Names the script language with its emblem and a link to its web site.
class TFormScriptAbout : public TForm {
public:
    TFormScriptAbout();

    TLabel *Label1, *LabelURL;
    TImage* Image1;
    TBitBtn* BitBtn1;
};

extern TFormScriptAbout* FormScriptAbout;

}  // namespace vorn
