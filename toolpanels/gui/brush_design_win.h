#pragma once
#include <cstdint>

#include "brush/brush_info.h"
#include "foundation/image_view.h"
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;
class TUpDown;

// The brush design dialog: name, kind, size, minimum width, pressure
// options, soft edge and pressure curve of one brush, with a sample stroke.
// It edits the brush live; the caller keeps a copy for Cancel.
class TFormBrushDesign : public TForm {
public:
    static constexpr int kPressBox = 80, kPreviewWidth = 390, kPreviewHeight = 160;
    // The client height the fields, the preview and the buttons take.
    static constexpr int kControlsHeight = 335;

    TFormBrushDesign();
    ~TFormBrushDesign() override;

    TEdit* EditName;
    TComboBox* ComboBoxType;
    TEdit* EditWidth;
    TUpDown* UpDownSize;
    TEdit* EditMin;
    TUpDown* UpDownMin;
    TCheckBox* CheckBoxPressSize;
    TCheckBox* CheckBoxPressTrans;
    TCheckBox* CheckBoxSoft;
    TPaintBox* PaintBoxPress;
    TPaintBox* PaintBoxPrev;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;
    TStatusBar* StatusBar;

    CBrushInfo* EditedBrush = nullptr;  // not owned
    CImageView pressView{kPressBox, kPressBox};
    CImageView previewView{kPreviewWidth, kPreviewHeight};
    uint32_t previewSeed = 0;
    bool pressDragging = false;

    void LoadFromBrush(const CBrushInfo& brush);
    void StoreToBrush(CBrushInfo& brush);
    void DrawPressureBox();
    void UpdatePreview();

    void FormShow(TObject* Sender);
    void ComboBoxTypeSelect(TObject* Sender);
    void EditWidthKeyUp();
    void EditMinKeyUp();
    void UpDownSizeClick(TObject* Sender);
    void UpDownMinClick(TObject* Sender);
    void PaintBoxPressMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintBoxPressMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void PaintBoxPressMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    // The size and minimum width fields with their arrows.
    void BuildSizeFields();
    // The pressure check boxes and the pressure curve box.
    void BuildPressureControls();
    // After every live edit: the sample stroke and the pressure box again.
    void Changed();
    // The status line tells which field holds no number, from what the
    // fields hold now: a field put right by its arrows or by typing, or
    // still wrong while the other one is edited, is told as it stands.
    void TellNoNumber();
};

extern TFormBrushDesign* FormBrushDesign;

}  // namespace vorn
