#pragma once
#include <cstdint>

#include "document/manga_layer.h"
#include "foundation/image_view.h"
#include "platform/gui/form.h"
#include "view/color_palette.h"
#include "view/multi_track_bar.h"

namespace vorn {

class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;

// The layer property dialog: name, opacity, blend mode, colour (1-bit and
// 8-bit layers), halftone (8-bit layers) and antialiasing (vector layers),
// with a preview of the layer and the canvas's place in it. Mode,
// antialiasing, opacity and colour go into the edited layer at once; the
// command that opens it keeps the old properties in Saved and records or
// restores them.
class TFormLayerProperty : public TForm {
public:
    static constexpr int kPreviewWidth = 185, kPreviewHeight = 197;

    TFormLayerProperty();

    TLabel *LabelName, *LabelTrans, *LabelAlpha, *LabelOp, *LabelColor, *LabelR, *LabelG, *LabelB, *LabelImage,
        *LabelHalftone, *LabelLine, *LabelAA;
    TEdit* EditName;
    TPaintBox* PaintBoxAlpha;  // hidden: the slider's place
    TComboBox* ComboBoxMode;
    TPaintBox* PaintBox;       // the colour swatch
    TPaintBox* PaintBoxGrad;   // hidden: the picker field's place
    TPaintBox* PaintBoxHue;    // hidden: the hue strip's place
    TPaintBox* PaintBoxPreview;
    TCheckBox* CheckBoxHalftone;
    TComboBox* ComboBoxHalftoneLine;
    TComboBox* ComboBoxAA;
    TStatusBar* StatusBar;
    TBitBtn *BitBtnOk, *BitBtnCancel;

    CColorPalette Palette;
    CMultiTrackBar AlphaBar;
    CImageView Swatch, Preview;
    CImage32 LayerImage;           // the layer fitted into the preview
    int ImageLeft = 0, ImageTop = 0;
    TMangaLayerProp Saved;         // the layer's properties and name before the dialog
    int LayerIndex = -1;           // the edited layer, in the active document

    void FormCreate(TObject* Sender);
    // Fills the dialog from the layer at `index` of the active document, the
    // one its live changes go into until it is loaded again: a row opened by
    // a double click need not be the active layer.
    void LoadFromLayer(int index);
    // The dialog's opacity, blend mode and antialias mode into a record.
    void ApplyToProp(TMangaLayerProp& prop) const;
    void Redraw();
    // The picker's colour into the edited 1-bit or 8-bit layer.
    void StoreColor();
    void UpdateHalftoneEnable();
    // Asks the views to draw the edited layer again when it is a vector
    // layer: its antialiasing shows only once its objects are drawn again.
    void RenderEditedVectorLayer() const;

    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ComboBoxModeSelect(TObject* Sender);
    void PaintBoxClick(TObject* Sender);
    void PaintBoxPreviewMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintBoxPreviewMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormActivate(TObject* Sender);

private:
    CMangaLayer* EditedLayer() const;
    void ApplyLive();
    void DrawPreviewImage(CMangaLayer& layer);
    void CenterDocumentAt(int x, int y);
    bool PickerDragging() const { return Palette.FieldDrag || Palette.StripDrag; }
};

extern TFormLayerProperty* FormLayerProperty;

}  // namespace vorn
