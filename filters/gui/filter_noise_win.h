#pragma once
#include "filters/filter_apply.h"
#include "filters/gui/panel_preview.h"
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TComboBox;
class TLabel;
class TPaintBox;
class TTrackBar;

// Filter > noise of any raster layer: strength 1..512, per channel or grey
// on 32-bit layers. It previews in its own box, dragged to look around; one
// seed serves every preview and the result of a use.
class TFormFilterNoise : public TForm {
public:
    TFormFilterNoise();

    TPaintBox* PaintBox;
    TLabel *LabelStrength, *LabelValue;
    TTrackBar* TrackBar;
    TComboBox* ComboBox;  // TNoiseChoice
    TBitBtn *BitBtn1, *BitBtn2;
    CPanelPreview Panel;

    TFilterKernels Kernels() const;
    // A new seed, the choice enabled by the layer's depth and the box on
    // the layer's point of interest.
    void PreparePreview();
    void DrawPreview(bool filtered);
    void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
};

extern TFormFilterNoise* FormFilterNoise;

// The dialog; OK records "Filter (Noise)".
void ShowFilterNoise();

}  // namespace vorn
