#pragma once
#include "foundation/image32.h"
#include "foundation/image_view.h"
#include "platform/gui/form.h"
#include "vector/vector_prop.h"
#include "view/multi_track_bar.h"

namespace vorn {

class CMangaVector;
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;
class TUpDown;

// The properties of an image object: name, opacity, the resolution the
// embedded image is placed at and a zoom, over a preview of the image.
// Opacity, resolution and zoom reach the edited object at each mouse
// release over the dialog.
class TFormObjectImg : public TForm {
public:
    static constexpr int kPreviewSide = 150;

    TFormObjectImg();

    TPaintBox* PaintBoxPreview;
    TLabel *LabelName, *LabelOpaque, *LabelAlpha, *LabelDpi, *LabelDpiUnit, *LabelZoom, *LabelZoomUnit;
    TEdit* EditName;
    TPaintBox* PaintBoxAlpha;  // hidden: the place of the opacity slider
    TComboBox* ComboBoxDpi;
    TEdit* EditZoom;
    TUpDown* UpDownZoom;
    TBitBtn *BitBtnOk, *BitBtnCancel;
    TStatusBar* StatusBar;  // names a field whose text is no number

    CImageView Preview;
    CImage32 Image;  // the object's image fitted into the preview; the caller prepares it
    CMultiTrackBar Slider;
    TMangaVectorProp SavedProp;
    CMangaVector* Target = nullptr;  // receives the live changes

    void LoadFromObject(const CMangaVector& object);
    // Opacity, zoom and resolution (not the name) into the properties; a
    // resolution text that is no whole number, or that still reads the old
    // one, keeps the old one, and so does a zoom field that still shows the
    // old zoom.
    void ApplyToProp(TMangaVectorProp& prop);
    void Redraw();

    void FormCreate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
};

extern TFormObjectImg* FormObjectImg;

}  // namespace vorn
