#pragma once
#include "platform/gui/form.h"
#include "view/gui/size_edit.h"

namespace vorn {

class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPageControl;
class TStatusBar;
class TTabSheet;

// A box placed by numbers: position and size, each in pixel, cm or inch at
// the document's resolution, kept in pixels between uses.
class TFormObjectAdd : public TForm {
public:
    TFormObjectAdd();

    TPageControl* PageControl;
    TTabSheet* TabSheet;  // its caption names the shape
    TLabel *LabelPosition, *LabelX, *LabelY, *LabelSize, *LabelW, *LabelH;
    TEdit *EditX, *EditY, *EditW, *EditH;
    TComboBox *ComboBoxX, *ComboBoxY, *ComboBoxW, *ComboBoxH;
    TBitBtn *BitBtn1, *BitBtn2;
    TStatusBar* StatusBar;  // names a field whose text is no number

    int Dpi = 600;
    CSizeEdit PositionEdit;  // x and y
    CSizeEdit SizeEdit;      // width and height

    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    // The typed text of one field into its stored pixels, when it is a number.
    void EditKeyUp(TEdit* edit);
    void UnitSelect(TComboBox* list);
};

extern TFormObjectAdd* FormObjectAdd;

// A box asked of the user for the shape named `shape` at the document's
// resolution: position and size in whole pixels (truncated toward zero),
// clamped to the canvas limits. False on Cancel.
struct TObjectBox {
    int x = 0, y = 0, width = 0, height = 0;
};
bool AskObjectBox(TFormObjectAdd* form, const std::string& shape, int dpi, TObjectBox& box);

}  // namespace vorn
