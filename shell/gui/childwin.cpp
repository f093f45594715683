#include "shell/gui/childwin.h"

#include <QCursor>

#include "document/manga_engine.h"
#include "document/refresh_flags.h"
#include "platform/gui/cursors.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/tool_cursors.h"
#include "platform/key_state.h"
#include "platform/system_hooks.h"
#include "foundation/progress_window.h"
#include "shell/document_caption.h"
#include "shell/gui/align_win.h"
#include "shell/gui/main.h"
#include "shell/gui/progress_win.h"
#include "shell/ui_text.h"

namespace vorn {

namespace {

constexpr int kStatusPanelWidths[] = {80, 110, 110, 60, 50};
constexpr uint8_t kSaveBeforeCloseText = 70;
// A zoom step's refresh: scroll bars, navigator thumbnail, brush control.
constexpr uint32_t kZoomMask = UPDATE_VIEW_SCROLLBARS | UPDATE_NAVI | UPDATE_BRUSH_CONTROL;

// The snap settings while no snap window exists (tests of a lone window).
TSnapSettings& SnapSettings()
{
    static TSnapSettings alone;
    return FormAlign ? FormAlign->snap : alone;
}

// The hourglass for the length of a scope.
class CWaitCursor {
public:
    CWaitCursor() : previous_(BeginWaitCursor()) {}
    ~CWaitCursor() { EndWaitCursor(previous_); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    TCursorHandle previous_;
};

}  // namespace

TMDIChild::TMDIChild(TForm* frame) : TForm(fsMDIChild, frame)
{
    Name = "MDIChild";
    StatusBar = new TStatusBar(this);
    for (int width : kStatusPanelWidths) StatusBar->AddPanel(width);
    StatusBar->Align = alBottom;
    ScrollBarX = new TScrollBar(this, sbHorizontal);
    ScrollBarX->Align = alBottom;
    ScrollBarX->Enabled = false;
    ScrollBarX->PageSize = 0;
    ScrollBarY = new TScrollBar(this, sbVertical);
    ScrollBarY->Align = alRight;
    ScrollBarY->Enabled = false;
    ScrollBarY->PageSize = 0;
    PaintBoxView = new TPaintBox(this);
    PaintBoxView->Align = alClient;
    CheckBoxFilter = new TCheckBox(this);
    CheckBoxFilter->Visible = false;

    OnCreate = Handler(this, &TMDIChild::FormCreate);
    OnResize = Handler(this, &TMDIChild::FormResize);
    OnCloseQuery = Handler(this, &TMDIChild::FormCloseQuery);
    OnClose = Handler(this, &TMDIChild::FormClose);
    OnKeyDown = Handler(this, &TMDIChild::FormKeyDown);
    OnKeyUp = Handler(this, &TMDIChild::FormKeyUp);
    PaintBoxView->OnPaint = [this](TObject*) { Paint(); };
    PaintBoxView->OnResize = Handler(this, &TMDIChild::FormResize);
    PaintBoxView->OnMouseDown = Handler(this, &TMDIChild::FormMouseDown);
    PaintBoxView->OnMouseMove = Handler(this, &TMDIChild::FormMouseMove);
    PaintBoxView->OnMouseUp = Handler(this, &TMDIChild::FormMouseUp);
    PaintBoxView->OnMouseWheelDown = Handler(this, &TMDIChild::FormMouseWheelDown);
    PaintBoxView->OnMouseWheelUp = Handler(this, &TMDIChild::FormMouseWheelUp);
    ScrollBarX->OnScroll = Handler(this, &TMDIChild::ScrollBarScroll);
    ScrollBarY->OnScroll = Handler(this, &TMDIChild::ScrollBarScroll);
}

TMDIChild::~TMDIChild()
{
    // The view leaves the document's client list before the document goes.
    View.Attach(nullptr, &SnapSettings(), MainForm ? &MainForm->MangaSystem : nullptr);
    Engine.reset();
}

void TMDIChild::FormCreate(TObject*)
{
    HookMessage.Attach(this, CheckBoxFilter);
    MouseInside = false;
    SetEngine(std::make_unique<CMangaEngine>());
    View.scrollBarH = ScrollBarX;
    View.scrollBarV = ScrollBarY;
    View.window = PaintBoxView->Surface();
    PlaceInCascade();
    FormResize(this);
}

void TMDIChild::PlaceInCascade()
{
    if (!MainForm) return;
    ClientWidth = MainForm->Settings.childClientWidth;
    ClientHeight = MainForm->Settings.childClientHeight;
    const int n = MainForm->MDIChildCount();
    Left = kCascadeStep * n - kCascadeStep;
    Top = kCascadeStep * (n - 1);
}

void TMDIChild::SetEngine(std::unique_ptr<CMangaEngine> engine)
{
    View.Attach(nullptr, &SnapSettings(), MainForm ? &MainForm->MangaSystem : nullptr);
    Engine = std::move(engine);
    static CMangaSystem aloneSystem;  // for a window without a main window (tests)
    View.Attach(Engine.get(), &SnapSettings(), MainForm ? &MainForm->MangaSystem : &aloneSystem);
}

void TMDIChild::Redraw()
{
    if (!Engine || Engine->layerOpActive) return;
    View.Render(PaintBoxView->Surface(), true, false, false);
    UpdateCaption();
}

void TMDIChild::Paint()
{
    if (!Engine) return;
    View.PaintBuffer(PaintBoxView->Surface());
    UpdateCaption();
}

void TMDIChild::UpdateCaption()
{
    if (!Engine) return;
    const TDocumentCaption c = MakeDocumentCaption(Engine->GetFilePath(), View.info.zoom, View.info.IsMirrored(),
                                                   Engine->width, Engine->height, Engine->dpi);
    if (Caption() != c.caption) Caption = c.caption;
    for (int i = 0; i < 4; ++i) {
        if (StatusBar->Panels(i)->Text() != c.panels[i]) StatusBar->Panels(i)->Text = c.panels[i];
    }
}

void TMDIChild::SetCursorKind(int code)
{
    const int index = CursorIndexOfKind(code);
    if (index == CursorIndex) return;
    CursorIndex = index;
    PaintBoxView->Cursor = index;
}

void TMDIChild::UpdateMouseInside()
{
    const QPoint global = QCursor::pos();
    const TPoint p = PaintBoxView->ScreenToClient(TPoint{global.x(), global.y()});
    const bool inside = p.X >= 0 && p.Y >= 0 && p.X < View.GetClientWidth() && p.Y < View.GetClientHeight();
    if (inside != MouseInside) View.cursorShown = inside;
    MouseInside = inside;
}

void TMDIChild::ApplyZoomMask(uint32_t mask)
{
    UpdateCaption();
    if (MainForm) MainForm->UpdateWindows(mask);
}

void TMDIChild::ZoomIn()
{
    CWaitCursor wait;
    View.ZoomIn(PaintBoxView->Surface());
    ApplyZoomMask(kZoomMask);
}

void TMDIChild::ZoomOut()
{
    CWaitCursor wait;
    View.ZoomOut(PaintBoxView->Surface());
    ApplyZoomMask(kZoomMask);
}

void TMDIChild::SetZoom(double factor)
{
    CWaitCursor wait;
    View.SetZoomCentered(PaintBoxView->Surface(), factor);
    ApplyZoomMask(kZoomMask);
}

void TMDIChild::FormResize(TObject*)
{
    if (!Engine || Engine->layerOpActive) return;
    View.ResizeViewport(PaintBoxView->Width(), PaintBoxView->Height());
    Redraw();
    if (MainForm) MainForm->UpdateWindows(UPDATE_NAVI);
}

void TMDIChild::FormCloseQuery(TObject*, bool& CanClose)
{
    if (!Engine) return;
    // Each window answers for its own document, active or not: quitting
    // while a tool window has the focus must not close changes unasked.
    if (View.transforming) View.EndTransform();
    if (View.previewActive || Engine->layerOpActive || IsProgressWindowVisible()) {
        CanClose = false;
        return;
    }
    const std::string name = Engine->GetFilePath();
    if (Undo.IsChanged()) {
        const int answer =
            ShowMessageBox(this, std::string(GetUIText(kSaveBeforeCloseText)) + "\n\n" + name, kMbIconQuestion,
                           kMbYesNoCancel);
        if (answer == kAnswerNo) {
            CanClose = true;
            return;
        }
        CanClose = false;
        if (answer != kAnswerYes || !MainForm) return;
        if (!MainForm->SaveDocumentOf(this)) return;
        MainForm->MruFiles.Add(Engine->GetFilePath());
        CanClose = true;
        return;
    }
    if (name != "Untitled" && MainForm) MainForm->MruFiles.Add(name);
}

void TMDIChild::FormClose(TObject*, TCloseAction& Action)
{
    Action = caFree;
    if (WindowState() == wsNormal && MainForm) {
        MainForm->Settings.childClientWidth = ClientWidth();
        MainForm->Settings.childClientHeight = ClientHeight();
    }
}

void TMDIChild::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    DragButton = Button == mbRight ? 1 : (Button == mbMiddle ? 2 : 0);
    View.SetMousePos(X, Y);
    UpdateCaption();
}

void TMDIChild::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    View.SetMousePos(X, Y);
    UpdateCaption();
    UpdateMouseInside();
}

void TMDIChild::FormMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    View.SetMousePos(X, Y);
    UpdateCaption();
}

void TMDIChild::FormKeyDown(TObject*, uint16_t&, TShiftState)
{
    UpdateCaption();
    if (MainForm) MainForm->PollToolShortcuts();
}

void TMDIChild::FormKeyUp(TObject*, uint16_t&, TShiftState) { UpdateCaption(); }

void TMDIChild::FormMouseWheelDown(TObject*, TShiftState, TPoint, bool& Handled)
{
    ZoomIn();
    Handled = true;
}

void TMDIChild::FormMouseWheelUp(TObject*, TShiftState, TPoint, bool& Handled)
{
    ZoomOut();
    Handled = true;
}

void TMDIChild::ScrollBarScroll(TObject*, TScrollCode, int&)
{
    View.ApplyScrollPositions();
    Redraw();
}

}  // namespace vorn
