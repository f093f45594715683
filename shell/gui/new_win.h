#pragma once
#include <cstdint>
#include <string>

#include "foundation/image_view.h"
#include "platform/gui/form.h"
#include "shell/canvas_styles.h"
#include "view/gui/size_edit.h"

namespace vorn {

class TBitBtn;
class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TListBox;
class TPaintBox;
class TStatusBar;
struct TNewCanvas;

// File > New: the canvas size in pixels, centimetres or inches, the
// resolution, the first layer's kind and the background, with paper presets,
// the recently used sizes ("style.xml") and a preview of the page with a
// one-centimetre grid. Its choices are kept in the settings section
// "NewWindow".
class TFormNew : public TForm {
public:
    // Where the page preview is drawn.
    static constexpr int kPreviewWidth = 121, kPreviewHeight = 153;

    TFormNew();

    TLabel *LabelWidth, *LabelHeight, *LabelReso, *LabelType, *LabelLayer, *LabelBG, *LabelPreview, *LabelStyle;
    TEdit *EditWidth, *EditHeight;
    TComboBox *ComboBoxX, *ComboBoxY, *ComboBoxType, *ComboBoxDpi, *ComboBoxLayer, *ComboBoxAlpha;
    TPaintBox *PaintBoxColor, *PaintBoxPreview;
    TListBox* ListBoxStyle;
    TButton* ButtonDelete;
    TBitBtn *BitBtn1, *BitBtn2;
    // Tells what was wrong with "style.xml" when it could not be read whole.
    TStatusBar* StatusBar;

    CSizeEdit SizeEdit;
    TBpp32 BackColor = 0xFFFFFFFF;
    CImageView ColorView;
    CMangaStyles Styles;
    // "style.xml" was there but held no list that could be read: the sizes
    // in it are only in the file, so close leaves it as it is.
    bool StylesFileKept = false;
    CImageView PreviewView;

    // Start-up: the remembered choices from the settings store and the
    // recent sizes from the program's folder.
    void FormCreate(TObject* Sender);
    void FormActivate(TObject* Sender);
    // The swatch: the colour chooser; a chosen colour switches the
    // background to it.
    void PaintBoxColorMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ComboBoxXSelect(TObject* Sender);
    void ComboBoxYSelect(TObject* Sender);
    // A typed size (see TakeTypedText): taken at the resolution, then shown.
    void EditWidthKeyUp();
    void EditHeightKeyUp();
    // A paper preset: both units to cm and its size at the resolution.
    void ComboBoxTypeSelect(TObject* Sender);
    // A recent size: its resolution, units and size.
    void ListBoxStyleClick(TObject* Sender);
    void ListBoxStyleKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void DeleteSelectedStyle();
    // One line per recent size, most recent first.
    void UpdateStyleList();
    // Paints the swatch and the page preview.
    void Redraw();
    // Writes the section "NewWindow" and "style.xml" (the main window's
    // shutdown).
    void SaveSettings();

    // The resolution field as a resolution; false, leaving `dpi`, for text
    // that is no whole number or a value out of range (0 and below too).
    bool ReadDpi(int& dpi) const;
};

extern TFormNew* FormNew;

// File > New's dialog. On OK with a valid resolution and sizes that are
// positive numbers, fills `canvas`, puts the typed size in front of the
// recent sizes and gives true; otherwise changes nothing and gives false.
bool ShowNewCanvas(TNewCanvas& canvas);

}  // namespace vorn
