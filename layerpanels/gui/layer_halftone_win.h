#pragma once
#include "foundation/image_view.h"
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TCheckBox;
class TComboBox;
class TLabel;
class TPaintBox;

// The halftone dialog of an 8-bit layer: the screen on or off and its lines
// per inch, applied to the active layer at once and shown on a sample ramp.
// The command that opens it fills the box and the text and records or takes
// back the change.
class TFormLayerHalftone : public TForm {
public:
    TFormLayerHalftone();

    TPaintBox* PaintBox;
    TLabel *LabelHalftone, *LabelLine;
    TCheckBox* CheckBoxHalftone;
    TComboBox* ComboBoxHalftoneLine;
    TBitBtn *BitBtnOk, *BitBtnCancel;
    CImageView Sample;

    void FormCreate(TObject* Sender);
    // The box and the lines text into the active layer; a text that is no
    // whole number applies nothing.
    void ApplyToLayer();
    void DrawSample();
    void CheckBoxHalftoneClick(TObject* Sender);
    void ComboBoxHalftoneLineChange(TObject* Sender);
};

extern TFormLayerHalftone* FormLayerHalftone;

}  // namespace vorn
