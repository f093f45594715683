#pragma once
#include <string>

#include "foundation/image_view.h"
#include "platform/gui/form.h"
#include "platform/gui/hook_message.h"
#include "toolpanels/palette_file.h"
#include "toolpanels/palette_view.h"

namespace vorn {

class TComboBox;
class TLabel;
class TPaintBox;
class TPanel;
class TScrollBar;
class TSpeedButton;
class TStatusBar;

// The palette window: six palettes of named colours, one shown as a grid of
// swatches. A left click picks the foreground colour, a right click the
// background colour, a right drag moves a swatch; "+" adds the foreground
// colour, "-" deletes the selected swatch, a double click edits one. The
// palettes come from their files at start and go back at exit; a file that
// could not be read is reported once and left as it is on disk, and its
// palette takes no swatches.
class TFormPalette : public TForm {
public:
    static constexpr int kPanelHeight = 25;
    static constexpr int kColourBoxSize = 20;
    static constexpr int kDefaultWidth = 230, kDefaultHeight = 100;

    TFormPalette();

    TPanel* Panel;
    TSpeedButton* SpeedButtonAdd;
    TSpeedButton* SpeedButtonDelete;
    TPaintBox* PaintBox;
    TLabel* LabelName;
    TComboBox* ComboBox;
    TScrollBar* ScrollBar;
    TStatusBar* StatusBar;

    bool rightButton = false;
    TPaletteList palettes[kPaletteCount];
    // Palettes whose file exists but did not read: never written or deleted.
    bool unreadable[kPaletteCount] = {};
    // Palettes whose file was read at the start or written since: an empty
    // palette deletes only such a file, not one put there meanwhile.
    bool ownsFile[kPaletteCount] = {};
    CMangaPaletteView view;
    CImageView colourBox;
    bool wantVisible = true;
    CHookMessage comboHook;
    bool pointerInside = false;

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormResize(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormDblClick(TObject* Sender);
    void ComboBoxSelect(TObject* Sender);
    void SpeedButtonAddClick(TObject* Sender);
    void SpeedButtonDeleteClick(TObject* Sender);

    void ResetPlacement();
    // The section "PaletteWindow" and the six palette files; false when a
    // file could not be written (said in a message box).
    bool SavePlacement();
    // Reads the six files; unreadable ones are named in one message.
    void LoadPalettes();
    void Redraw();
    void UpdateLabels();
    // The pointer left the grid since the last check: no hover any more.
    void TrackHover();
    // The foreground colour changed elsewhere: select its first swatch.
    void SyncToColour(TBpp32 colour);
    // The swatch at an index becomes the foreground colour and the selection.
    void SelectEntry(int index);

private:
    void ApplyViewAction(const TPaletteViewAction& action);
    // Whether "+" may add to the palette shown: one whose file did not read
    // is never written, so a swatch added to it would be lost at exit.
    bool CanAdd() const;
    // The height of the swatch grid: the client less the panel and the status bar.
    int GridHeight() const;
    // The scroll bar spans the rows of the palette shown, as it is now: after
    // a resize, a change of palette and every swatch added or deleted.
    void UpdateScrollBar();
    TPaletteList& Current() { return palettes[ComboBox ? CurrentIndex() : 0]; }
    int CurrentIndex() const;
    int lastX_ = -1, lastY_ = -1;
};

extern TFormPalette* FormPalette;

}  // namespace vorn
