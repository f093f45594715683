#pragma once
#include <cstdint>
#include <memory>

#include "foundation/image32.h"
#include "platform/gui/form.h"

namespace vorn {

class CImageView;
class TBitBtn;
class TCheckBox;
class TEdit;
class TLabel;
class TPaintBox;

// Edit > rotate by angle: the angle in degrees, typed or dragged in a live
// preview of the active layer.
class TFormRot : public TForm {
public:
    static constexpr int kPreviewSide = 300;

    TFormRot();
    ~TFormRot() override;

    TLabel *LabelRot, *LabelDeg;
    TEdit* EditDeg;
    TCheckBox *CheckBoxClock, *CheckBoxAA;
    TPaintBox* PaintBox;
    TBitBtn *BitBtnOk, *BitBtnCancel;

    std::unique_ptr<CImageView> Preview;
    CImage32 Thumbnail;  // the active layer fitted into the preview
    double Angle = 0;    // radians, counter-clockwise on the screen
    int32_t LastMouseX = 0, LastMouseY = 0;

    // Reads the degree field into Angle; a non-number keeps the angle.
    void ReadAngle();
    void DrawPreview();
    void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
};

extern TFormRot* FormRot;

// Edit > rotate by angle on the active document's raster layer: the dialog,
// then one undo step "Layer (Rotate)" unless cancelled or the angle is 0.
void ShowLayerRotate();

}  // namespace vorn
