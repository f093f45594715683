#pragma once
#include "platform/gui/form.h"

namespace vorn {

class CMangaEngine;
class TBitBtn;
class TCheckBox;

// The PSD save options: PackBits compression and ignoring the colour of
// 1-bit and 8-bit layers. Made once at start-up; the boxes keep their state
// from one save to the next within a run (they are not stored).
class TFormPSDOption : public TForm {
public:
    TFormPSDOption();

    TCheckBox* CheckBoxCompress;
    TCheckBox* CheckBoxColor;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
};

extern TFormPSDOption* FormPSDOption;

// The save dispatcher's question before WritePsd: enables the colour box
// only when the document has a 1-bit or 8-bit layer coloured other than
// black or white, shows the dialog modally and on OK gives both boxes'
// states. False when the user cancelled (the save is abandoned).
bool AskPsdSaveOptions(TFormPSDOption* form, const CMangaEngine& engine, bool* compress, bool* ignoreColour);

}  // namespace vorn
