#pragma once
#include <cstdint>

#include "foundation/image8.h"
#include "foundation/image_view.h"
#include "platform/gui/form.h"
#include "platform/gui/hook_message.h"
#include "shell/select_range_layout.h"

namespace vorn {

class TBitBtn;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;
class TTimer;
class TUpDown;

// The stay-on-top colour-range window. The colour-range tool fills the
// active document's colour-range mask and raises it; a click in its
// thumbnail adds the colours like the one under the pointer (Ctrl: removes
// them; no key: starts a new range), and OK makes the mask the selection.
// It lives for the whole run; OK and Cancel only hide it.
class TFormSelectRange : public TForm {
public:
    TFormSelectRange();

    TPaintBox* PaintBox;  // hidden: only its rectangle is used
    TLabel* Label1;
    TEdit* EditRange;
    TUpDown* UpDownRange;  // the colour-range tolerance, 1..255
    TBitBtn *BitBtn1, *BitBtn2;
    TStatusBar* StatusBar;
    TTimer* Timer;

    CImageView Preview;              // what the window shows, the size of PaintBox
    CImage8 Thumbnail;               // the mask reduced to Layout's size
    TRangeThumbnailLayout Layout;    // the thumbnail's size, place and scale
    int32_t LastMouseX = -1, LastMouseY = -1;
    CHookMessage HookOk, HookCancel;  // keys on the buttons still reach the window

    void FormCreate(TObject* Sender);
    // Rebuilds the thumbnail from the active document's colour-range mask;
    // without a document there is none.
    void UpdateThumbnail();
    // Paints the thumbnail, marked pixels white, on a checkerboard into the
    // window at PaintBox's place.
    void DrawThumbnail();
    // The canvas point under a client point, through the last thumbnail.
    void ClientToCanvas(int32_t x, int32_t y, int32_t& canvasX, int32_t& canvasY) const;
    // Picks the colours like the one at a canvas point into the active
    // document's range (cancellable), then shows the new mask; nothing while
    // an edit runs.
    void PickAt(int32_t canvasX, int32_t canvasY);
    // The colour-range cursor (plus with Shift, minus with Ctrl) over the
    // preview, the default cursor elsewhere.
    void UpdateCursor();

    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    // OK: the range becomes the active document's selection and the window
    // hides; without a document, or while an edit runs, nothing happens and
    // the window stays.
    void BitBtn1Click(TObject* Sender);
    // Copies the tolerance into the tool settings, shown or not.
    void TimerTimer(TObject* Sender);
};

extern TFormSelectRange* FormSelectRange;

}  // namespace vorn
