#pragma once
#include <cstdint>
#include <memory>

#include "filters/filter_apply.h"
#include "filters/gui/delayed_preview.h"
#include "filters/gui/number_field.h"
#include "filters/mosaic.h"
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TUpDown;

// Filter > mosaic: cells of 2..255 pixels each way (kept equal unless the
// sync box is cleared); with a selection, cut along its outline or by whole
// cells. The canvas preview follows half a second after the last edit.
class TFormFilterMosaic : public TForm {
public:
    static constexpr uint32_t kSettleMs = 500;

    TFormFilterMosaic();

    TLabel *Label1, *Label2, *Label3, *Label4, *LabelMask;
    TEdit *EditX, *EditY;
    TUpDown *UpDownX, *UpDownY;
    std::unique_ptr<CNumberField> CellX, CellY;
    TCheckBox *CheckBoxSync, *CheckBoxPreview;
    TComboBox* ComboBoxType;  // TMosaicMask: "形状を優先", "標準処理"
    TBitBtn *BitBtn1, *BitBtn2;
    CDelayedPreview Delayed;

    // The kernels with the cell sizes scaled to the preview's level (at
    // least 1 pixel).
    TFilterKernels Kernels(double scale);
    // A width or height edit: noted, and the other size follows when synced.
    void SizeEdited(bool width);
    void Preview();
};

extern TFormFilterMosaic* FormFilterMosaic;

// The dialog with its last values; OK records "Filter (Mosaic)".
void ShowFilterMosaic();

}  // namespace vorn
