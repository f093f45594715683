#pragma once
#include "filters/colour_tables.h"
#include "filters/filter_apply.h"
#include "filters/level_histogram.h"
#include "foundation/image_view.h"
#include "platform/gui/form.h"
#include "view/multi_track_bar.h"

namespace vorn {

class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;

// Filter > levels: an input range with a middle thumb that sets the gamma
// and an output range (whose thumbs may cross to invert the tones), over the
// layer's histogram, for 32-bit and 8-bit layers.
class TFormFilterLevel : public TForm {
public:
    static constexpr int kInputThumbs = 3, kOutputThumbs = 2;
    static constexpr int kHistogramX = 44, kHistogramY = 4, kHistogramWidth = 256, kHistogramHeight = 100;

    TFormFilterLevel();

    TLabel *LabelInput, *LabelOutput, *LabelGamma, *LabelHist;
    TEdit *EditLow, *EditMid, *EditHigh, *EditLow2, *EditHigh2;
    TComboBox* ComboBoxHist;  // "デフォルト" the combined histogram, "RGB" the channels
    TBitBtn *BitBtnOk, *BitBtnCancel;
    CMultiTrackBar Input, Output;
    CImageView HistogramImage;
    TLevelHistograms Histograms;

    void FormCreate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // Thumbs to their resets, no drag on, and the histograms from the active
    // layer.
    void Reset();
    TFilterLevelParam GetParam() const;
    TFilterKernels Kernels() const;
    // The thumbs' values in the fields and the gamma label.
    void ShowValues();
    void Preview();

private:
    // While the low or high input thumb moves, the middle keeps between them.
    void MiddleFollows();
};

extern TFormFilterLevel* FormFilterLevel;

// The dialog over the active layer's histogram; OK records "Filter (Level)".
void ShowFilterLevel();

}  // namespace vorn
