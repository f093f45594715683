#pragma once
#include "commands/canvas_commands.h"
#include "platform/gui/form.h"
#include "view/gui/size_edit.h"

namespace vorn {

class CMangaEngine;
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TMDIChild;
class TStatusBar;

// What the image-size and image-resolution dialogs share: the width and
// height fields with their unit lists (pixel, cm, inch, %), the keep-aspect
// box, OK, Cancel and the status bar. Units convert at the document's
// resolution, and the kept ratio is the document's.
class TFormCanvasSize : public TForm {
public:
    TLabel *LabelWidth, *LabelHeight;
    TEdit *EditWidth, *EditHeight;
    TComboBox *ComboBoxX, *ComboBoxY;
    TCheckBox* CheckBoxAspect;
    TBitBtn *BitBtnOk, *BitBtnCancel;
    TStatusBar* StatusBar;

    CSizeEdit SizeEdit;
    CMangaEngine* Document = nullptr;  // while the dialog is shown for it

    // The column of the fields, clear of captions as wide as "Height", and
    // the column of the unit lists after them.
    static constexpr int kCaptionWidth = 40, kFieldLeft = 52, kFieldWidth = 80, kUnitLeft = 138;

    // Shows the document's size in pixels in both fields.
    void ShowDocumentSize(CMangaEngine& document);
    // The canvas size the fields ask for, rounded and clamped to the
    // canvas limits.
    void RequestedSize(int& width, int& height) const;

    // Key-up of a size field: takes a typed number over (other text keeps
    // the last value) and then keeps the ratio from that side; a key that
    // takes nothing over leaves the other side as it is.
    void EditWidthKeyUp();
    void EditHeightKeyUp();
    // With the box checked (and the subclass allowing it), sets the other
    // side from this one by the document's ratio.
    void KeepAspectFromWidth();
    void KeepAspectFromHeight();

protected:
    // Lays out the two size rows and the keep-aspect box at the top left.
    TFormCanvasSize(const char* name, const char* caption, bool keepAspect);
    // Sizes and resolutions are typed as plain numbers: the field takes no
    // input method.
    static void TurnInputMethodOff(TEdit* edit);
    // Places OK and Cancel side by side ending at `right`.
    void PlaceButtons(int right, int top);
    // The resolution the units convert at: the document's.
    int Dpi() const;
    // False while the keep-aspect rule must not run.
    virtual bool AspectAllowed() const { return true; }
    // After the size fields changed.
    virtual void SizeChanged() {}
};

// Before a new canvas size: when it holds more pixels than the document,
// asks whether to enlarge ("... \n\n<w> px * <h> px"). False when the user
// declines.
bool ConfirmCanvasSize(TForm* owner, const CMangaEngine& document, int width, int height);

// After a canvas size change of the window's document: a failure is told;
// either way the view is laid out again and centred, and the navigator and
// layer window follow.
void ShowCanvasSizeChange(TMDIChild& child, TCanvasChange result);

}  // namespace vorn
