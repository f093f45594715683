#pragma once
#include "foundation/image_view.h"
#include "platform/gui/form.h"
#include "view/snap_settings.h"

namespace vorn {

class TLabel;
class TPaintBox;
class TSpeedButton;
class TStatusBar;

// The snap settings window: a brush row (off and five modes) and a shape
// row (off and three modes); only the chosen mode's icon is bright. It owns
// the program's one snap record, which every view points to.
class TFormAlign : public TForm {
public:
    static constexpr int kIconSize = 18;
    static constexpr int kDimAlpha = 64;

    TFormAlign();

    TLabel* LabelBrush;
    TLabel* LabelShape;
    TPaintBox* PaintBoxBrushOff;
    TPaintBox* PaintBoxBrush;
    TPaintBox* PaintBoxShapeOff;
    TPaintBox* PaintBoxShape;
    TSpeedButton* SpeedButtonBrush;
    TStatusBar* StatusBar;

    bool wantVisible = true;
    CImageView icons[10];
    CImageView brushOff, brushStrip, shapeOff, shapeStrip;
    TSnapSettings snap;

    void FormCreate(TObject* Sender);
    void UpdateStatus();
    // Widens the window, never below its own width, so that the status line
    // shows every pair of modes whole in the current language.
    void FitStatusTexts();
    void PaintIcons();
    static void DimCell(CImage32& image, int x, int y);
    void ResetPlacement();
    void SavePlacement();
    void PaintBoxBrushOffMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintBoxBrushMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintBoxShapeOffMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintBoxShapeMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SpeedButtonBrushClick(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
};

extern TFormAlign* FormAlign;

}  // namespace vorn
