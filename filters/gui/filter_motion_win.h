#pragma once
#include <cstdint>

#include "filters/filter_apply.h"
#include "filters/gui/delayed_preview.h"
#include "filters/gui/panel_preview.h"
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TCheckBox;
class TLabel;
class TPaintBox;
class TTrackBar;

// Filter > motion blur: a length of 1..128 pixels along the direction set on
// a dial, shown blurred in the dialog's own box (dragged to look around) and,
// when asked, on the canvas half a second after the last change.
class TFormFilterMotion : public TForm {
public:
    static constexpr int kStartStrength = 4;
    static constexpr uint32_t kSettleMs = 500;

    TFormFilterMotion();

    TPaintBox *PaintBox, *PaintBoxDir;
    TLabel *LabelDir, *LabelStrength, *LabelStrengthValue;
    TTrackBar* TrackBarStrength;
    TCheckBox* CheckBoxPreview;
    TBitBtn *BitBtn1, *BitBtn2;
    CPanelPreview Panel;
    CImageView DialView;
    double Angle = 0;  // radians, y downwards as on the canvas
    CDelayedPreview Delayed;

    int GetStrength() const;
    TFilterKernels Kernels(double scale) const;
    // Puts the layer's point of interest in the middle of the box.
    void CentreOnLayer();
    void DrawPanels(bool blur);
    void Preview();
    void FormShow(TObject* Sender);
    void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void PaintBoxDirMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
};

extern TFormFilterMotion* FormFilterMotion;

// The dialog; OK records "Filter (MotionBlur)".
void ShowFilterMotion();

}  // namespace vorn
