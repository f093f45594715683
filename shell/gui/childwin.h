#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "brush/stroke_analyzer.h"
#include "document/undo_history.h"
#include "platform/gui/form.h"
#include "platform/gui/hook_message.h"
#include "platform/gui/range_controls.h"
#include "shell/gui/shell_controller_host.h"
#include "view/gui/manga_view_gui.h"
#include "view/manga_event.h"

namespace vorn {

class CMangaEngine;
class TCheckBox;
class TPaintBox;
class TScrollBar;
class TStatusBar;

// One document window: it owns its document and embeds the undo history,
// the input controller, the stroke analyser and the view, hands its pointer,
// wheel and key events to the controller and each refresh mask it returns
// to the main window, shows the caption and five status panels, and asks
// before closing a changed document.
class TMDIChild : public TForm {
public:
    static constexpr int kCascadeStep = 25;

    explicit TMDIChild(TForm* frame);
    ~TMDIChild() override;

    TStatusBar* StatusBar;
    TScrollBar* ScrollBarX;
    TScrollBar* ScrollBarY;
    TPaintBox* PaintBoxView;  // the view's client area
    TCheckBox* CheckBoxFilter;  // of the transform panel, hidden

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
    void UpdateCaption();
    void SetCursorKind(int code);
    void UpdateMouseInside();
    void ZoomIn();
    void ZoomOut();
    void SetZoom(double factor);
    // Saves under the document's path (Save As for a new one); true when saved.
    bool SaveDocumentInPlace();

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
    // The auto-scroll of a dragged box or a clicked polygon whose pointer
    // has left the view: 40 pixels towards the side it left by.
    void AutoScroll();

private:
    void ApplyZoomMask(uint32_t mask);
    void ShowControllerCursor();
};

}  // namespace vorn
