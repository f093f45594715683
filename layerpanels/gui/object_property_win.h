#pragma once
#include <cstdint>

#include "foundation/image_view.h"
#include "platform/gui/form.h"
#include "vector/vector_prop.h"
#include "view/gui/size_edit.h"
#include "view/multi_track_bar.h"

namespace vorn {

class CMangaVector;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPaintBox;
class TStatusBar;
class TUpDown;

// The properties of one shape object (not a text, image or page guide):
// name, opacity, colour, antialiasing, line width and corner rounding.
// Colour, opacity and antialiasing go into the edited object at once, so
// the document shows them while the dialog is open.
class TFormObjectProperty : public TForm {
public:
    TFormObjectProperty();

    TLabel *LabelName, *LabelOpaque, *LabelAlpha, *LabelColor, *LabelLineWidth;
    TLabel *LabelFillRoundRate, *LabelFillRoundRatePercent;
    TEdit* EditName;
    TPaintBox* PaintBoxAlpha;  // hidden: the place of the opacity slider
    TPaintBox* PaintBox;       // colour swatch
    TCheckBox* CheckBoxAA;
    TGroupBox* GroupBox;
    TEdit* EditLineWidth;
    TComboBox* ComboBoxWidth;
    TCheckBox* CheckBoxRound;
    TEdit* EditFillRound;
    TUpDown* UpDownFillRound;
    TBitBtn *BitBtnOk, *BitBtnCancel;
    TStatusBar* StatusBar;  // names a field whose text is no number

    CSizeEdit SizeEdit;  // the line width, in pixels
    uint32_t Color = 0xFFFFFFFF;
    CImageView Swatch;
    CMultiTrackBar Slider;       // opacity 0..255
    TMangaVectorProp SavedProp;  // the object's properties before the dialog
    int Dpi = 600;               // the document's resolution
    // The object the live changes go to while the dialog is open.
    CMangaVector* Target = nullptr;

    // Shows the object's properties.
    void LoadFromObject(const CMangaVector& object, int dpi);
    // Writes opacity, antialiasing, colour, line width and rounding (not the
    // name) into the properties.
    void ApplyToProp(TMangaVectorProp& prop);
    void Redraw();

    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void CheckBoxAAClick(TObject* Sender);
    void EditLineWidthKeyUp();
    void ComboBoxWidthSelect(TObject* Sender);

private:
    // The dialog's values into the target object, which is drawn again.
    void ApplyLive();
    bool loading_ = false;
};

extern TFormObjectProperty* FormObjectProperty;

}  // namespace vorn
