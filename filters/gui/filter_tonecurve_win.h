#pragma once
#include "filters/filter_apply.h"
#include "filters/tone_curve.h"
#include "foundation/image_view.h"
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TStatusBar;

// Filter > tone curve: the master curve shaped with the mouse in a
// 256 x 256 editor (left button drags or inserts a point, the others delete
// one), for 32-bit and 8-bit layers.
class TFormFilterTonecurve : public TForm {
public:
    static constexpr int kEditorX = 4, kEditorY = 4, kEditorSide = 256;

    TFormFilterTonecurve();

    TBitBtn *BitBtnOk, *BitBtnCancel;
    TStatusBar* StatusBar;
    CImageView EditorImage;
    CToneCurve Curve;

    void FormCreate(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    TFilterKernels Kernels() const;
    // Every curve back on the diagonal, with no pointer feedback left from
    // the last opening.
    void Reset();

private:
    // Cursor and status text for the pointer over the current curve.
    void ShowPointer(double x, double y);
};

extern TFormFilterTonecurve* FormFilterTonecurve;

// The dialog with every curve on the diagonal; OK records
// "Filter (Tonecurve)".
void ShowFilterTonecurve();

}  // namespace vorn
