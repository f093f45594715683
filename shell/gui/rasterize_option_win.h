#pragma once
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TCheckBox;
class TComboBox;
class TLabel;
class TStatusBar;

// File > rasterize > as a new image: the depth of the new document and
// whether layer colours and halftone screens are kept.
class TFormRasterizeOption : public TForm {
public:
    TFormRasterizeOption();

    TLabel* LabelDepth;
    TComboBox* ComboBoxBpp;  // RasterDepthIndex
    TCheckBox *CheckBoxColor, *CheckBoxHalftone;
    TBitBtn *BitBtn1, *BitBtn2;  // OK, Cancel
    TStatusBar* StatusBar;
};

extern TFormRasterizeOption* FormRasterizeOption;

// Flattens the active document, or its selected part, into a new document
// window after the options dialog. The source is not changed. When the
// document is busy or memory lacks, the user is told and nothing is made.
void RasterizeAsNewImage();

}  // namespace vorn
