#pragma once
#include <string>

#include "foundation/image_view.h"
#include "platform/gui/form.h"
#include "toolpanels/brush_control_view.h"
#include "view/gui/tool_window_input.h"

namespace vorn {

class TStatusBar;

// The brush control window: size, minimum width and opacity of the brush
// being drawn with on three bars, and its size at the document's zoom; a
// click on that picture resets the size to the designed diameter.
class TFormBrushControl : public TForm {
public:
    static constexpr int kIconSize = 15;

    TFormBrushControl();
    ~TFormBrushControl() override;

    TStatusBar* StatusBar;
    CMangaBrushControlView view;
    CImageView icons[3];
    TMouseButton lastButton = mbLeft;
    int shownBar = kBarSize;
    bool wantVisible = true;
    bool pointerInside = false;

    void FormCreate(TObject* Sender);
    // The stroke takes the brush of the current tool; the bars its values.
    void SyncFromBrush();
    // The status text of a bar, which is remembered.
    void ShowValue(int bar);
    void RefreshStatus() { ShowValue(shownBar); }
    void Redraw();
    void FormResize(TObject* Sender);
    // The refresh bit of the brush control: bar 0 takes the size.
    void RefreshFromBrush();
    void ResetPlacement();
    void SavePlacement();
    void TrackHover();
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

private:
    void SetStatus(const std::string& text);

    TToolWindowInput keys_;  // keys only: the wheel stays here
};

extern TFormBrushControl* FormBrushControl;

}  // namespace vorn
