#pragma once
#include "foundation/image_view.h"
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TLabel;
class TPaintBox;

// The choice of the active layer: a picture area with a name under it and
// OK and Cancel. Made at start-up with the other forms; nothing shows it
// yet, and its picture is the empty checkerboard.
class TFormLayerSelect : public TForm {
public:
    TFormLayerSelect();

    TPaintBox* PaintBox;
    TLabel* LabelName;
    TBitBtn *BitBtn1, *BitBtn2;
    CImageView Picture;

    void FormCreate(TObject* Sender);
    void DrawPicture();
};

extern TFormLayerSelect* FormLayerSelect;

}  // namespace vorn
