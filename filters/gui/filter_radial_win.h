#pragma once
#include <cstdint>

#include "filters/filter_apply.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "foundation/image_view.h"
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TLabel;
class TPaintBox;
class TTrackBar;

// Filter > radial blur: a strength of 1..256 pixels growing away from a
// centre picked on a thumbnail of the layer, which shows the blur.
class TFormFilterRadial : public TForm {
public:
    TFormFilterRadial();

    TPaintBox* PaintBox;
    TLabel *LabelStrength, *LabelStrengthValue;
    TTrackBar* TrackBarStrength;
    TBitBtn *BitBtn1, *BitBtn2;
    int32_t CentreX = 0, CentreY = 0;  // layer pixels
    CImageView PanelView;
    int32_t ThumbX = 0, ThumbY = 0;
    double Scale = 1.0;  // thumbnail pixels per layer pixel
    CImage32 Thumb32;
    CImage8 Thumb8;

    TFilterKernels Kernels(double scale, int32_t centreX, int32_t centreY) const;
    // The centre (the canvas's, or the selection's) and the thumbnail.
    void Prepare();
    void DrawPreview();
    void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
};

extern TFormFilterRadial* FormFilterRadial;

// The dialog; OK records "Filter (RadialBlur)".
void ShowFilterRadial();

}  // namespace vorn
