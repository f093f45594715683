#pragma once
#include <cstdint>

#include "foundation/image_view.h"
#include "platform/gui/form.h"
#include "view/gui/size_edit.h"

namespace vorn {

class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPageControl;
class TPaintBox;
class TStatusBar;
class TTabSheet;
class TTrackBar;
class TUpDown;

// A gear (star) polygon: outer radius, the inner corners' share of it, and
// the number of outer corners.
struct TGearParams {
    double radius = 50;  // pixels
    double ratio = 0.5;  // inner radius / outer radius
    int corners = 5;
};

// The gear polygon by numbers: diameter in pixel, cm or inch, roundness in
// percent and the number of corners, with a live preview.
class TFormObjectAddPolygon : public TForm {
public:
    static constexpr int kPreviewSide = 100;
    static constexpr int kMinCorners = 3, kMaxCorners = 200;

    TFormObjectAddPolygon();

    TPageControl* PageControl;
    TTabSheet* TabSheetGear;
    TPaintBox* PaintBox;
    TLabel *LabelR, *LabelRound, *LabelPer, *LabelNum;
    TEdit* EditR;
    TComboBox* ComboBox;
    TTrackBar* TrackBar;
    TEdit* EditNum;
    TUpDown* UpDown;
    TBitBtn *BitBtn1, *BitBtn2;
    TStatusBar* StatusBar;  // names a field whose text is no number

    int Dpi = 600;
    CSizeEdit SizeEdit;  // the diameter
    CImageView Preview;
    uint32_t ForeColor = 0xFF000000;  // the preview's fill, from the tool settings
    bool Antialias = false;

    void FormCreate(TObject* Sender);
    // Radius (half the diameter, within the canvas limit), roundness and
    // corners (3..200).
    bool GetParams(TGearParams& params) const;
    void DrawPreview();
    void EditRKeyUp();
};

extern TFormObjectAddPolygon* FormObjectAddPolygon;

// Asks for a gear at the document's resolution, previewed in the colour.
// False on Cancel.
bool AskGear(TFormObjectAddPolygon* form, int dpi, uint32_t foreColor, bool antialias, TGearParams& params);

}  // namespace vorn
