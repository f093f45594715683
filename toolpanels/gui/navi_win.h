#pragma once
#include <string>

#include "platform/gui/form.h"
#include "toolpanels/navi_status.h"
#include "toolpanels/navi_view.h"

namespace vorn {

class TPanel;
class TSpeedButton;
class TStatusBar;

// The navigator: a stay-on-top tool window with the active document's
// thumbnail and the frame of what its window shows. Left drags pan that
// window's view, right drags and the wheel zoom it; a tool bar zooms, turns,
// mirrors, undoes and redoes; the status bar names the next undo and redo
// steps, or while the view is dragged how long each redraw took. It keeps
// no document state: everything comes from the active document window.
class TFormNavi : public TForm {
public:
    static constexpr int kDefaultWidth = 230, kDefaultHeight = 200;
    static constexpr int kRightInset = 2;
    static constexpr int kToolBarHeight = 24;

    TFormNavi();

    TPanel* ToolBar;
    TSpeedButton* ToolButtonZoomIn;
    TSpeedButton* ToolButtonZoomOut;
    TSpeedButton* ToolButtonZoomDefault;
    TSpeedButton* ToolButtonLeft;
    TSpeedButton* ToolButtonRight;
    TSpeedButton* ToolButtonFlip;
    TSpeedButton* ToolButtonDefault;
    TSpeedButton* ToolButtonUndo;
    TSpeedButton* ToolButtonRedo;
    TStatusBar* StatusBar;

    CMangaNaviView view;
    int dragButton = 0;  // as CMangaNaviView::TMode
    bool wantVisible = true;
    CRenderTimes renderTimes;

    void FormCreate(TObject* Sender);
    void ResetPlacement();
    void SavePlacement();
    void FormResize(TObject* Sender);
    void PaintThumbnail();
    // Renders the thumbnail again from the changed document; nothing while
    // the document is busy or nothing changed since the last render.
    void RefreshDirtyThumbnail();
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void FormMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormDblClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    // The mean of the last eight redraw times in a single status panel.
    void ShowRenderTime(int ms);
    void ClearRenderTime();
    void UpdateToolBar();
    void UpdateButtons();
    // Rotation 0 and no mirroring, keeping the image point under the centre.
    void EndRotation();

private:
    TSpeedButton* AddButton(const char* caption, const char* hint, void (TFormNavi::*action)());
    void ZoomInAction();
    void ZoomOutAction();
    void ZoomDefaultAction();
    void LeftAction();
    void RightAction();
    void RotateStep(int direction);
    void FlipAction();
    void DefaultAction();
    void UndoAction();
    void RedoAction();
    int nextButtonLeft_ = 0;
};

extern TFormNavi* FormNavi;

}  // namespace vorn
