#pragma once
#include <functional>

#include "platform/gui/form.h"
#include "toolpanels/texture_paste_settings.h"
#include "toolpanels/texture_paste_source.h"
#include "view/multi_track_bar.h"

namespace vorn {

class TBitBtn;
class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TPaintBox;
class TStatusBar;
class TUpDown;

// The modal dialog of a texture paste: density, hue shift, scale, angle and
// an offset dragged in the texture picture; every change asks for a preview
// in the active document. It holds the loaded texture and keeps its
// settings between uses.
class TFormTextureProperty : public TForm {
public:
    TFormTextureProperty();

    TPaintBox *PaintBox, *PaintBoxFillAlpha, *PaintBoxColor, *PaintBoxDeg;
    TStatusBar* StatusBar;
    TGroupBox* GroupBox;
    TLabel *LabelDensity, *Label2, *LabelHue, *LabelColor, *LabelZoom, *LabelBai, *LabelAngle, *LabelDeg;
    TLabel *LabelX, *LabelY;
    TEdit *EditFillAlpha, *EditZoom, *EditDeg;
    TUpDown *UpDownFillAlpha, *UpDownZoom, *UpDownDeg;
    TButton* ButtonReset;
    TBitBtn *BitBtnOk, *BitBtnCancel;

    TTexturePasteSettings settings;
    CTexturePasteSource texture;
    CMultiTrackBar densityBar, hueBar, angleBar;
    // Asked after each change: draw the paste preview (quick while a drag
    // runs); the zoom of the active document (0 without one); the angle
    // unit's text.
    std::function<void(bool quick)> onPreview;
    std::function<double()> documentZoom;
    std::function<std::string()> degreeText;

    void FormCreate(TObject* Sender);
    int32_t GetDensity() const { return settings.Density255(); }
    void ResetDensityHueScale();
    void UpdateLabels();
    // The controls from the settings.
    void ShowSettings();
    void ButtonResetClick(TObject* Sender);
    // Typed texts; no integer changes nothing.
    void EditFillAlphaKeyUp();
    void EditDegKeyUp();
    void EditZoomKeyUp();
    // Ends a drag of a bar or of the picture that the last closing cut short
    // (Escape before the button went up): left on, it would follow the bare
    // pointer at the next opening.
    void EndDrags();
    // A drag in the texture picture moves the offset.
    void PaintBoxMouseDown(int x, int y);
    void PaintBoxMouseMove(int x, int y);
    void PaintBoxMouseUp();

private:
    void Preview(bool quick);
    void PaintBars();
    void PaintPicture();
    // A bar of a paint box: press, move and release, each followed by the
    // bar's value into the settings and a preview.
    void BindBar(TPaintBox* box, CMultiTrackBar& bar, double TTexturePasteSettings::*value);

    bool dragging_ = false;
    int lastX_ = 0, lastY_ = 0;
};

extern TFormTextureProperty* FormTextureProperty;

}  // namespace vorn
