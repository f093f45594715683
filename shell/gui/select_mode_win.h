#pragma once
#include <cstdint>

#include "foundation/image_view.h"
#include "platform/gui/form.h"
#include "view/multi_track_bar.h"

namespace vorn {

class TBitBtn;
class TLabel;
class TPaintBox;
class TStatusBar;

// Select > display settings: the colour and opacity of the coloured
// selection mask. The opacity slider is the program's own, drawn on the
// form where the hidden PaintBoxAlpha lies; a click on the colour box opens
// the colour chooser.
class TFormSelectMode : public TForm {
public:
    TFormSelectMode();

    TLabel *LabelTrans, *LabelAlpha, *LabelColor;
    TPaintBox *PaintBoxAlpha, *PaintBox;
    TBitBtn *BitBtnOk, *BitBtnCancel;
    TStatusBar* StatusBar;

    CMultiTrackBar AlphaBar;  // one thumb over 0..255
    TBpp32 Color = 0xFF0000FF;
    CImageView ColorBox;      // the size of PaintBox

    void FormCreate(TObject* Sender);
    // The slider, the colour box and the opacity label as they are now.
    void Redraw();
    void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
};

extern TFormSelectMode* FormSelectMode;

// Shows the dialog for the system settings' mask colour and opacity; on OK
// stores both (the opacity held within 16..240) and lays out the active
// document window again. Cancel changes nothing.
void ShowSelectDisplaySettings();

}  // namespace vorn
