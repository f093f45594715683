#pragma once
#include <cstdint>

#include "foundation/image_view.h"
#include "platform/gui/form.h"
#include "view/color_palette.h"

namespace vorn {

class CMangaControl;
class TLabel;
class TMenuItem;
class TPopupMenu;

// The colour window: a saturation/value field beside a hue strip in which the
// user picks the foreground colour of the tool settings, a swatch box with
// the foreground over the background colour (a press swaps them), the RGB
// values and the hexadecimal colour text, which can be copied.
class TFormColor : public TForm {
public:
    static constexpr int kFieldSize = 128;
    static constexpr int kStripWidth = 20;
    static constexpr int kFieldLeft = 64, kFieldTop = 4;  // right of the longest label ("#FFFFFF")
    static constexpr int kStripLeft = kFieldLeft + 132;
    static constexpr int kSwatchLeft = 6, kSwatchTop = 4, kSwatchSide = 40;

    TFormColor();
    ~TFormColor() override;

    TLabel *LabelR, *LabelG, *LabelB, *LabelRGB;
    TPopupMenu* PopupMenu;
    TMenuItem* CopyItem;

    CColorPalette picker;
    CImageView fieldView;
    CImageView swatchView;
    bool wantVisible = true;

    void FormCreate(TObject* Sender);
    // Field, strip, swatch box and labels.
    void Redraw();
    void UpdateLabels();
    // The foreground colour becomes the colour under the picker's mark.
    void PickColorAtMark();
    // The mark onto the foreground colour, then everything that shows it.
    void SyncFromToolColor();
    // Both do nothing while a brush stroke runs in the active document.
    void SwapColors();
    void ResetColors();
    void ResetPlacement();
    void SavePlacement();
    void CopyItemClick(TObject* Sender);

    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    CMangaControl* Tool() const;
    bool StrokeInProgress() const;
    void TellColourChanged();
    void PaintSwatches();
};

extern TFormColor* FormColor;

}  // namespace vorn
