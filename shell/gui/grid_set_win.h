#pragma once
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TButton;
class TEdit;
class TLabel;
class TPageControl;
class TStatusBar;
class TTabSheet;
class TUpDown;

// View > grid settings: the grid's cell size in pixels or centimetres and
// the interval of the emphasised lines of the pixel grid.
class TFormGridSet : public TForm {
public:
    TFormGridSet();

    TPageControl* PageControl;
    TTabSheet *TabSheetPixel, *TabSheetCm;
    TEdit *EditWidthPixel, *EditHeightPixel, *EditWidthCm, *EditHeightCm, *EditZoom;
    TButton *ButtonResetPixel, *ButtonResetCm;
    TLabel* LabelZoom;
    TUpDown* UpDownZoom;
    TBitBtn *BitBtnOk, *BitBtnCancel;
    TStatusBar* StatusBar;

    void FormActivate(TObject* Sender);
};

extern TFormGridSet* FormGridSet;

// Shows the dialog for the system settings' grid; on OK stores what the page
// shown holds (nothing at all when one of its numbers does not parse). The
// active document window is redrawn either way.
void ShowGridSettings();

}  // namespace vorn
