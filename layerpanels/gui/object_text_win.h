#pragma once
#include <cstdint>

#include "foundation/image_view.h"
#include "layerpanels/text_object_settings.h"
#include "platform/gui/form.h"
#include "vector/manga_vector.h"

namespace vorn {

class CConfigFile;
class CFontList;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TLabel;
class TMemo;
class TPaintBox;
class TPanel;
class TStatusBar;
class TTimer;
class TUpDown;

// The text of a text object with its font, size and unit, styles, writing
// direction, antialiasing, spacings, alignment and colour. The memo shows
// the text in the chosen font at the size it will have in the document at
// the current zoom; for vertical writing a column beside it shows the text
// as it will be drawn. With several objects the memo is hidden and only the
// settings apply.
class TFormObjectText : public TForm {
public:
    TFormObjectText();

    TPanel* Panel;
    TLabel *LabelFont, *LabelSize, *LabelUnit, *LabelCharMargin, *LabelLineMargin, *LabelAlign, *LabelColor;
    TComboBox* ComboBoxFont;
    TComboBox* ComboBoxSize;
    TUpDown* UpDownSize;
    TComboBox* ComboBoxUnit;
    TCheckBox *CheckBoxBold, *CheckBoxItalic, *CheckBoxUnder, *CheckBoxStrike, *CheckBoxColumn, *CheckBoxAA;
    TComboBox *ComboBoxCharMargin, *ComboBoxLineMargin, *ComboBoxAlign;
    TPaintBox* PaintBoxColor;
    TBitBtn *BitBtnOk, *BitBtnCancel;
    TMemo* Memo;
    TPaintBox* PaintBoxColumn;  // the vertical column, shown while "縦書き" is checked
    TStatusBar* StatusBar;      // names a field whose text is no number
    TTimer* Timer1;

    uint32_t TextColor = 0xFF000000;
    CImageView Swatch;
    int32_t LastFontIndex = 0;
    bool FontListPending = true;
    int Dpi = 300;       // the document's resolution (300 without a document)

    // Fills the font list from the program's fonts, once.
    void FillFontList(const CFontList& fonts);
    void LoadFromObject(const CMangaVector& object);
    // The dialog's settings into the object (see ApplyTextSettings); returns
    // the number field that is no number, or kTextFieldNone, and names it in
    // the status bar.
    int ApplyToObject(CMangaVector& object, bool withText);
    // What the controls hold.
    TTextObjectSettings Settings() const;
    void UpdatePreviewFont();
    // Ticks "縦書き" exactly when the chosen face is a vertical one.
    void UpdateVerticalFromFont();
    // One step of the size arrows: +-0.5, at least 0.5.
    void StepSize(int direction);
    void LoadSettings(const CConfigFile& config);
    void SavePlacement(CConfigFile& config) const;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    void ComboBoxFontSelect(TObject* Sender);
    // Ticking "縦書き" chooses the face's vertical variant ("@" + face) when
    // the list has it, so that the column stands upright; clearing it goes
    // back to the plain face.
    void CheckBoxColumnClick(TObject* Sender);
    // The column's picture as last painted (empty while it is hidden).
    const CImageView& ColumnPicture() const { return column_; }
    void Timer1Timer(TObject* Sender);

private:
    // The settings panel above the memo: font, size and unit, the styles,
    // spacing, alignment and colour, OK and Cancel.
    void BuildPanel();
    void ConnectHandlers();
    // Renders the memo's text as the object will show it into the column.
    void PaintColumn();
    CImageView column_;
};

extern TFormObjectText* FormObjectText;

// The dialog for a new text at the document's resolution: the memo shown
// and empty, the program's fonts listed. True on OK.
bool AskNewText(TFormObjectText* form, int dpi);

}  // namespace vorn
