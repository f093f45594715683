#include "shell/gui/childwin.h"

#include <QApplication>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <utility>

#include "document/manga_engine.h"
#include "document/manga_select.h"
#include "foundation/progress_window.h"
#include "layerpanels/gui/layer_win.h"
#include "platform/gui/cursors.h"
#include "platform/gui/modal_release.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/tool_cursors.h"
#include "platform/key_state.h"
#include "platform/system_hooks.h"
#include "platform/tick_clock.h"
#include "shell/document_caption.h"
#include "shell/gui/align_win.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"
#include "shell/gui/progress_win.h"
#include "shell/twain_acquire.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/navi_win.h"
#include "view/key_sequence.h"
#include "view/pointer_button.h"
#include "view/tablet.h"
#include "view/tool_state.h"
#include "view/view_change.h"

namespace vorn {

namespace {

constexpr int kStatusPanelWidths[] = {80, 110, 110, 60, 50};
constexpr int kStatusTextPanel = 4;
constexpr int kMinCascadeSize = 160;  // pixels a new window keeps however small the area
// The auto-scroll's step in screen pixels per tablet tick.
constexpr double kAutoScrollStep = 40;

// The snap settings while no snap window exists (tests of a lone window).
TSnapSettings& SnapSettings()
{
    static TSnapSettings alone;
    return FormAlign ? FormAlign->snap : alone;
}

// The program-wide tool record, tool settings and pen reader of the main
// window; a window without one (tests of a lone window) shares stand-ins.
TMangaToolState& ToolStateOfProgram()
{
    static TMangaToolState alone;
    return MainForm ? MainForm->ToolState : alone;
}

CMangaControl& ControlOfProgram()
{
    static CMangaControl alone;
    return MainForm && MainForm->MangaControl ? *MainForm->MangaControl : alone;
}

CTablet& TabletOfProgram()
{
    static CTablet alone;
    return MainForm ? MainForm->Tablet : alone;
}

// A mouse button as the input controller numbers it, and back.
struct TButtonNumber {
    TMouseButton mouse;
    uint8_t controller;
};
constexpr TButtonNumber kButtonNumbers[] = {
    {mbLeft, kButtonLeft}, {mbRight, kButtonRight}, {mbMiddle, kButtonMiddle}};

uint8_t ControllerButton(TMouseButton button)
{
    for (const TButtonNumber& b : kButtonNumbers)
        if (b.mouse == button) return b.controller;
    return kButtonLeft;
}

TMouseButton MouseButton(uint8_t button)
{
    for (const TButtonNumber& b : kButtonNumbers)
        if (b.controller == button) return b.mouse;
    return mbLeft;
}

}  // namespace

namespace {
int32_t lastWindowId = 0;
}  // namespace

TMDIChild::TMDIChild(TForm* frame) : TForm(fsMDIChild, frame), WindowId(++lastWindowId)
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
    BuildTransformPanel();
    BuildSnapMenus();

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
    PaintBoxView->OnDblClick = Handler(this, &TMDIChild::FormDblClick);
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
    Event.Attach(&View, &ToolStateOfProgram(), &Undo, &ControlOfProgram(), &TabletOfProgram(), &StrokeAnalyzer,
                 &ControllerHost);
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
    // Inside the main window's area while it shows, so that the status bar
    // and the scroll bars are in view.
    const QMdiArea* area = MainForm->MdiArea();
    if (!area || !area->isVisible()) return;
    const QSize room = area->viewport()->size();
    QRect place = Place();
    place.setWidth(std::max(std::min(place.width(), room.width() - place.x()), kMinCascadeSize));
    place.setHeight(std::max(std::min(place.height(), room.height() - place.y()), kMinCascadeSize));
    SetPlace(place);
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

void TMDIChild::GetPreviewArea(TFilterArea& area)
{
    area.rect = View.GetPreviewSourceRect();
    const CMangaSelect* selection = Engine ? Engine->GetActiveSelection() : nullptr;
    area.mask = selection && selection->IsPresent() ? View.previewMask : nullptr;
    View.GetFilterPreviewOrigin(area.maskOffsetX, area.maskOffsetY);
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
    if (StatusBar->Panels(kStatusTextPanel)->Text() != Event.statusText)
        StatusBar->Panels(kStatusTextPanel)->Text = Event.statusText;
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
    if (inside != MouseInside) {
        // Packets queued while the pen crossed the edge belong to no stroke.
        if (Event.tablet && Event.tablet->contextOpen && !Event.buttonDown) {
            Event.tablet->FlushPackets();
            if (View.cursorEnabled) View.Render(PaintBoxView->Surface(), true, false, false);
        }
        View.cursorShown = inside;
        // Shift alone means the straight line only over the canvas: held
        // since before the pointer came in, it would otherwise mean nothing
        // there until a key changed.
        if (!Event.buttonDown) Event.UpdateTemporaryTool(PaintBoxView->Surface());
    }
    MouseInside = inside;
}

void TMDIChild::AutoScroll()
{
    const TMangaToolState& tools = ToolStateOfProgram();
    const bool dragging = tools.IsDragBoxTool() && Event.buttonDown && Event.KeysIdleOrModifier();
    const bool clicking = tools.IsClickPolygonTool() && Event.NoKeyHeld() && !Event.clickPoints.empty();
    if (!(dragging || clicking) || View.transforming || MouseInside) return;
    const QPoint global = QCursor::pos();
    // Between clicks nothing holds the pointer: it scrolls the view only
    // over the edges of this window, not resting on another window.
    const QWidget* frame = SubWindow() ? static_cast<QWidget*>(SubWindow()) : this;
    const QWidget* under = QApplication::widgetAt(global);
    if (!dragging && !(under && (under == frame || frame->isAncestorOf(under)))) return;
    const TPoint p = PaintBoxView->ScreenToClient(TPoint{global.x(), global.y()});
    const double dx = p.X < 1 ? -kAutoScrollStep : (p.X >= View.GetClientWidth() ? kAutoScrollStep : 0);
    const double dy = p.Y < 1 ? -kAutoScrollStep : (p.Y >= View.GetClientHeight() ? kAutoScrollStep : 0);
    View.info.ScrollByRotated(-dx, -dy);
    View.UpdateViewport(true, false, -1);
    View.Render(PaintBoxView->Surface(), true, false, false);
    // The resting pointer now lies over another part of the picture: the
    // box or the polygon's last side follows it there, as after a move, and
    // its rubber band, wiped by the redraw, shows again.
    ApplyMask(Event.MouseMove(PaintBoxView->Surface(), DragButton, p.X, p.Y));
}

void TMDIChild::ApplyMask(uint32_t mask)
{
    if (mask != 0 && MainForm) MainForm->UpdateWindows(mask);
}

void TMDIChild::ShowControllerCursor() { SetCursorKind(Event.GetCursorKind()); }

void TMDIChild::TabletMessage(uint32_t message, uintptr_t wParam, intptr_t lParam, int x, int y, bool& handled)
{
    ApplyMask(Event.TabletMessage(PaintBoxView->Surface(), message, wParam, lParam, x, y, handled));
}

void TMDIChild::ApplyZoomMask(uint32_t mask)
{
    UpdateCaption();
    ApplyMask(mask);
    if (FormNavi) FormNavi->UpdateButtons();
}

void TMDIChild::ZoomIn()
{
    CWait wait;
    ApplyZoomMask(Event.ZoomInStep(PaintBoxView->Surface()));
}

void TMDIChild::ZoomOut()
{
    CWait wait;
    ApplyZoomMask(Event.ZoomOutStep(PaintBoxView->Surface()));
}

void TMDIChild::SetZoom(double factor)
{
    CWait wait;
    ApplyZoomMask(Event.SetZoom(PaintBoxView->Surface(), factor));
}

void TMDIChild::FormResize(TObject*)
{
    if (!Engine || Engine->layerOpActive) return;
    View.ResizeViewport(PaintBoxView->Width(), PaintBoxView->Height());
    Redraw();
    if (MainForm) MainForm->UpdateWindows(RefreshForView(kViewPlace));
}

void TMDIChild::FormCloseQuery(TObject*, bool& CanClose)
{
    if (!Engine) return;
    // Each window answers for its own document, active or not: quitting
    // while a tool window has the focus must not close changes unasked.
    if (View.transforming) CancelTransform();
    // Closed with the button held (Ctrl+F4): what the drag has not recorded
    // is taken back before the question, or Yes would save the hole of the
    // lifted pixels or half a stroke.
    if (Event.buttonDown) {
        Event.Reset(false);
        Redraw();
    }
    if (View.previewActive || Engine->layerOpActive || IsProgressWindowVisible() || IsScanRunning()) {
        CanClose = false;
        return;
    }
    if (MainForm && MainForm->ScriptRunsOn(Engine.get())) {
        ShowMessageBox(this, GetUIText(kTextScriptRunning), kMbIconWarning, kMbOk);
        CanClose = false;
        return;
    }
    const std::string name = Engine->GetFilePath();
    if (Undo.IsChanged()) {
        // At quit every changed document is asked about in turn; with pages
        // of the same name only the page in front shows which one it is.
        if (MainForm) MainForm->BringDocumentForward(this);
        const int answer = ShowMessageBox(this, std::string(GetUIText(kTextSaveBeforeClose)) + "\n\n" + name,
                                          kMbIconQuestion, kMbYesNoCancel);
        if (answer == kAnswerNo) {
            CanClose = true;
            return;
        }
        CanClose = false;
        if (answer != kAnswerYes || !MainForm) return;
        if (!MainForm->SaveDocumentOf(this)) return;
        // A file of an exchange format may not hold the whole document, which
        // then stays changed: the window closes only once Save As (on this
        // window, made active by the save) has kept it whole.
        if (Undo.IsChanged()) MainForm->FileSaveAsItemClick(nullptr);
        if (Undo.IsChanged()) return;
        MainForm->MruFiles.Add(Engine->GetFilePath());
        CanClose = true;
        return;
    }
    if (name != "Untitled" && MainForm) MainForm->MruFiles.Add(name);
}

void TMDIChild::FormClose(TObject*, TCloseAction& Action)
{
    Action = caFree;
    // Closed with the button held (Ctrl+F4): the stroke, drawn with the tool
    // settings' one stroke of every document, goes with the window rather
    // than waiting there for another window's next stroke to join.
    if (Event.stroke.stroking) Event.Reset(true);
    if (FormLayer) FormLayer->EndDragOf(&Event);
    if (WindowState() == wsNormal && MainForm) {
        MainForm->Settings.childClientWidth = ClientWidth();
        MainForm->Settings.childClientHeight = ClientHeight();
    }
}

void TMDIChild::FormMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // A save, a print or a filter pumps the events while its progress window
    // shows: a gesture begun then would change the document it is reading
    // or writing, and a save would count the change as saved.
    if (IsProgressWindowVisible()) return;
    EndLostKeys(Shift);
    TShiftState others = Shift;
    others.bits &= ~(Button == mbRight ? ssRight : (Button == mbMiddle ? ssMiddle : ssLeft));
    EndLostPress(others);
    // So does a press left in another window, whose release went to a
    // dialog opened under the button (Ctrl+N while drawing): the tool
    // settings' one stroke is every document's, and this press would join
    // that document's stroke, to be painted there, not here.
    if (MainForm) {
        for (TMDIChild* other : MainForm->DocumentWindows()) {
            if (other != this) other->EndLostPress(TShiftState{});
        }
    }
    // A second button pressed under a gesture's button starts nothing: a
    // drag of lifted pixels begun again would lift the hole they left, and
    // the pixels with it would be lost.
    if (Event.buttonDown) return;
    DragButton = ControllerButton(Button);
    View.SetMousePos(X, Y);
    pressBlocks_ = ModalBlockCount();
    ApplyMask(Event.MouseDown(PaintBoxView->Surface(), DragButton, X, Y));
    EndPressCutOffByModal();
    UpdateCaption();
    ShowControllerCursor();
}

void TMDIChild::FormMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    EndLostPress(Shift);
    // The pointer back over the canvas shows the cursor of the keys held.
    if (!Event.buttonDown) EndLostKeys(Shift);
    ShowControllerCursor();
    View.SetMousePos(X, Y);
    const uint32_t t0 = GetTickMs();
    ApplyMask(Event.MouseMove(PaintBoxView->Surface(), DragButton, X, Y));
    EndPressCutOffByModal();
    // The navigator shows how long the redraws of a dragged view take.
    if (FormNavi && (Event.IsHandActive() || Event.IsRotateHandActive()))
        FormNavi->ShowRenderTime(static_cast<int>(GetTickMs() - t0));
    UpdateCaption();
    UpdateMouseInside();
}

void TMDIChild::FormMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // The release of a press refused above: one under a progress window, or
    // a second button's, whose gesture goes on under its own button.
    if (!Event.buttonDown && IsProgressWindowVisible()) return;
    if (Event.buttonDown && ControllerButton(Button) != DragButton) return;
    View.SetMousePos(X, Y);
    if (PanelTransform->Visible()) BitBtnOk->Enabled = View.IsTransformChanged();
    ApplyMask(Event.MouseUp(PaintBoxView->Surface(), DragButton, X, Y));
    ShowSnapPopups(DragButton, X, Y);
    if (FormNavi) {
        FormNavi->ClearRenderTime();
        FormNavi->UpdateButtons();
    }
    UpdateCaption();
    ShowControllerCursor();
}

void TMDIChild::EndLostPress(TShiftState buttons)
{
    // The gesture would go on under the free pointer (a brush painting as
    // it hovers) and the next press would join it. It ends where the canvas
    // last saw the pointer, not where the pointer came back.
    if (!Event.buttonDown || buttons.Contains(ssLeft) || buttons.Contains(ssRight) || buttons.Contains(ssMiddle))
        return;
    FormMouseUp(this, MouseButton(DragButton), buttons, static_cast<int>(Event.pointerX),
                static_cast<int>(Event.pointerY));
}

void TMDIChild::EndPressCutOffByModal()
{
    // A window shown modal under the button (a long fill's progress window,
    // a box) cut the press off: the gesture ends once that window has gone,
    // not at the next move over the canvas, and undo, which waits for the
    // release, works from the keys at once.
    if (Event.buttonDown && PressCutOffByModal(pressBlocks_)) EndLostPress(TShiftState{});
}

void TMDIChild::EndLostKeys(TShiftState held)
{
    // Held in the controller's keys, Alt would make this press pick the
    // stamp's source again instead of painting from it, a Z would erase
    // instead of painting and an A would paint on the layer it picks.
    static const std::pair<TShiftStateItem, int> kModifiers[] = {
        {ssShift, kVkShift}, {ssCtrl, kVkControl}, {ssAlt, kVkMenu}};
    for (const auto& [bit, key] : kModifiers) {
        if (!held.Contains(bit)) SetKeyDown(key, false);
    }
    const auto down = [&held](int key) {
        for (const auto& [bit, modifier] : kModifiers) {
            if (key == modifier) return held.Contains(bit);
        }
        return IsKeyDown(key);
    };
    const CKeySequence::TKeyTable keys = Event.keyHistory.GetSnapshot(0);  // a copy: each release changes it
    for (int key = 0; key < CKeySequence::kKeys; ++key) {
        if (keys[key] && !down(key)) ApplyMask(Event.KeyUp(PaintBoxView->Surface(), key));
    }
}

void TMDIChild::FormDblClick(TObject*)
{
    if (IsProgressWindowVisible()) return;
    ApplyMask(Event.DoubleClick(PaintBoxView->Surface()));
}

void TMDIChild::FormKeyDown(TObject*, uint16_t& Key, TShiftState)
{
    ApplyMask(Event.KeyDown(PaintBoxView->Surface(), Key));
    UpdateCaption();
    ShowControllerCursor();
    SnapNumberKeyDown(Key);
    if (MainForm) MainForm->PollToolShortcuts();
    // Taken here: the main window, around this one, would pass it on again.
    Key = 0;
}

void TMDIChild::FormKeyUp(TObject*, uint16_t& Key, TShiftState)
{
    {
        CWait wait;
        ApplyMask(Event.KeyUp(PaintBoxView->Surface(), Key));
        UpdateCaption();
        if (FormNavi) FormNavi->UpdateButtons();
    }
    ShowControllerCursor();
    Key = 0;
}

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

void TMDIChild::ScrollBarScroll(TObject* Sender, TScrollCode, int& ScrollPos)
{
    // A bar tells of a click before it takes the position the click gives,
    // which it hands over: the view goes where the bar goes.
    TScrollBar* bar = Sender == ScrollBarY ? ScrollBarY : ScrollBarX;
    bar->Position = ScrollPos;
    View.ApplyScrollPositions();
    Redraw();
    if (MainForm) MainForm->UpdateWindows(RefreshForView(kViewPlace));  // the navigator's frame
}

}  // namespace vorn
