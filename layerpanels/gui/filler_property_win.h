#pragma once
#include "brush/fill_style.h"
#include "foundation/image_view.h"
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TComboBox;
class TLabel;
class TPageControl;
class TPaintBox;
class TStatusBar;
class TTabSheet;

// The dialog that sets the shape, wrap and colour source of a gradient fill
// entry, with a live swatch. Its three drop-down lists hold the field
// values as item indices; the caller fills them, shows the dialog and reads
// them back after OK.
class TFormFillerProperty : public TForm {
public:
    static constexpr int kPreviewSide = 45;

    TFormFillerProperty();

    TPageControl* PageControl;
    TTabSheet* TabSheetGrad;
    TLabel *LabelGradType, *LabelGradWrap, *LabelGradFill;
    TComboBox *ComboBoxGradType, *ComboBoxGradWrap, *ComboBoxGradFill;
    TPaintBox* PaintBoxGrad;
    TBitBtn *BitBtn1, *BitBtn2;
    TStatusBar* StatusBar;

    TBpp32 previewColor0 = 0xFF000000u;
    TBpp32 previewColor1 = 0xFFFFFFFFu;
    CImageView preview;

    void FormCreate(TObject* Sender);
    // The swatch from the three choices and the two colours.
    void UpdatePreview();
    void PaintPreview();
    // The gradient record the choices and colours make (end points zero).
    TFillerGradient ChosenGradient() const;
    // Puts the English item texts into the three lists, item 0 chosen.
    void UseEnglishItems();
};

extern TFormFillerProperty* FormFillerProperty;

}  // namespace vorn
