#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "brush/stroke_analyzer.h"
#include "document/undo_history.h"
#include "foundation/filter_area.h"
#include "platform/gui/form.h"
#include "platform/gui/hook_message.h"
#include "platform/gui/range_controls.h"
#include "shell/gui/shell_controller_host.h"
#include "shell/snap_choice.h"
#include "view/gui/manga_view_gui.h"
#include "view/manga_event.h"

namespace vorn {

class CMangaEngine;
class TBitBtn;
class TCheckBox;
class TLabel;
class TMenuItem;
class TPaintBox;
class TPanel;
class TPopupMenu;
class TScrollBar;
class TSpeedButton;
class TStatusBar;

// One document window: it owns its document and embeds the undo history,
// the input controller, the stroke analyser and the view, hands its pointer,
// wheel and key events to the controller and each refresh mask it returns
// to the main window, shows the caption and five status panels, and asks
// before closing a changed document. Snapping can be chosen where the
// pointer is (popups and the number keys), and a pending selection
// transform is applied, cancelled or turned from the panel at its bottom.
class TMDIChild : public TForm {
public:
    static constexpr int kCascadeStep = 25;

    explicit TMDIChild(TForm* frame);
    ~TMDIChild() override;

    TStatusBar* StatusBar;
    TScrollBar* ScrollBarX;
    TScrollBar* ScrollBarY;
    TPaintBox* PaintBoxView;  // the view's client area

    // Snap popups (childwin_snap.cpp): brush modes in menu order, then the
    // centre and the direction; shape modes in menu order.
    static constexpr int kBrushSnapItems = 6, kShapeSnapItems = 4;
    TPopupMenu* PopupMenuBrush;
    TMenuItem* ItemSnap[kBrushSnapItems];  // none, parallel, x, y, radial, circle
    TMenuItem* ItemSnapCenter;
    TMenuItem* ItemSnapWay;
    TPopupMenu* PopupMenuShape;
    TMenuItem* ItemShape[kShapeSnapItems];  // none, grid, ruler cm, ruler mm

    // Transform panel (childwin_transform.cpp), hidden until Select >
    // transform starts one.
    TPanel* PanelTransform;
    TLabel* LabelTransform;
    TSpeedButton* SpeedButtonLeft;
    TSpeedButton* SpeedButtonRight;
    TCheckBox* CheckBoxFilter;  // bilinear filtering of the applied transform
    TBitBtn* BitBtnOk;
    TBitBtn* BitBtnCancel;

    // Unique among the document windows of this run (the object clipboard
    // names its source window by it).
    const int32_t WindowId;
    std::unique_ptr<CMangaEngine> Engine;
    CMangaUndo Undo;
    CShellControllerHost ControllerHost;
    CMangaEvent Event;
    CStrokeAnalyzer StrokeAnalyzer;
    CMangaViewGui View;
    bool Ready = false;
    CHookMessage HookMessage;
    uint8_t DragButton = 0;
    bool MouseInside = false;
    int CursorIndex = 0;  // the screen cursor shown over the view

    void FormCreate(TObject* Sender);
    // The size of new document windows, at 25 pixels right and down of the
    // window before it (the n-th window at 25 (n - 1), 25 (n - 1)).
    void PlaceInCascade();
    // Takes the document and binds the view to it.
    void SetEngine(std::unique_ptr<CMangaEngine> engine);
    void Redraw();
    void Paint();
    // The filter context of a preview: the view's preview source rectangle,
    // the selection mask at the preview's level when a selection exists, and
    // the layer offset at that level.
    void GetPreviewArea(TFilterArea& area);
    void UpdateCaption();
    void SetCursorKind(int code);
    void UpdateMouseInside();
    void ZoomIn();
    void ZoomOut();
    void SetZoom(double factor);

    void FormResize(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormDblClick(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void FormMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void ScrollBarScroll(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);

    // Hands a refresh mask of the controller to the main window.
    void ApplyMask(uint32_t mask);
    // One pen message at the window position (x, y) to the controller.
    void TabletMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, int x, int y, bool& handled);
    // Sets brush snapping to a mode of the popup, or the shape snapping.
    void ChooseBrushSnapItem(uint8_t mode);
    void ChooseShapeSnapItem(uint8_t mode);
    // The snap centre at the last press point.
    void SetSnapCenterHere();
    // Starts a pick of the parallel-snap direction from the image point
    // (x, y); SetSnapWayHere from the last press point.
    void SetSnapWay(int32_t x, int32_t y);
    void SetSnapWayHere();
    // Brush snapping off and any pick ended.
    void ClearSnapWay();

    // Shows the transform panel for a transform just begun: OK disabled,
    // filtering offered only on 32-bit and 8-bit layers.
    void ShowTransformPanel();
    // Puts the pending transform down as one undo step, filtered when the
    // check box is ticked.
    void ApplyTransform();
    // Puts the lifted pixels back and ends the transform.
    void CancelTransform();
    // Turns the pending transform to the next multiple of 90 degrees,
    // clockwise on the screen when `right`.
    void RotateTransform90(bool right);

    // The auto-scroll of a dragged box or a clicked polygon whose pointer
    // has left the view: 40 pixels towards the side it left by.
    void AutoScroll();
    // Ends the gesture of a press whose release went elsewhere (let go over
    // a menu that had taken the mouse) when no button is held by `buttons`.
    void EndLostPress(TShiftState buttons);
    // Ends the gesture of a press that a modal window shown since the press
    // has cut off from its release.
    void EndPressCutOffByModal();

private:
    void BuildSnapMenus();
    void BuildTransformPanel();
    void PlaceTransformControls();
    // The popups a release opens (at window point x, y).
    void ShowSnapPopups(int button, int x, int y);
    void SnapNumberKeyDown(uint16_t key);
    // Passes a snap choice's refreshes to the window and the snap window.
    void RefreshSnap(const TSnapRefresh& refresh);
    void ApplyZoomMask(uint32_t mask);
    void ShowControllerCursor();
    // Lets go, in the controller's keys, of every key whose release went
    // elsewhere: Shift, Ctrl and Alt where `held`, the modifiers the window
    // system reports with a pointer event, shows them up (a window manager
    // that took the keyboard for its own Alt+click), any other key the key
    // table holds up (let go while another program or a modal window had the
    // keyboard).
    void EndLostKeys(TShiftState held);

    // The modal windows counted at the press (ModalBlockCount).
    uint32_t pressBlocks_ = 0;
};

}  // namespace vorn
