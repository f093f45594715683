/*
 * Runs the navigator window: a thumbnail of the active document that is dragged to pan or zoom its
 * view, with buttons for zoom, rotation, mirroring, undo and redo, and a status bar. The window
 * looks up the active document afresh on each event through the program and tool window hosts, so
 * handlers must cope with there being none. Mouse events go to the thumbnail's own view object,
 * which is sized by the resize handler before it draws. Commands go to the hosts or the document's
 * controller, and the button states are then read back from the document.
 */
#include "toolpanels/gui/navi_win.h"

#include <QRect>

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "document/undo_history.h"
#include "platform/gui/cursors.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/system_hooks.h"
#include "platform/tick_clock.h"
#include "platform/wait_cursor.h"
#include "toolpanels/gui/tool_window_host.h"
#include "view/gui/tool_window_place.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"

namespace vorn {

TFormNavi* FormNavi = nullptr;

namespace {

// Placement is read and written under this one section name, so changing it would orphan the
// places already saved.
constexpr const char* kSection = "NaviWindow";
constexpr int kButtonWidth = 23, kButtonHeight = 22, kSeparatorWidth = 8;
constexpr int kRotateStepDegrees = 90;

CMangaEvent* ActiveController()
{
    return ProgramHost().ActiveController();
}

// Gives a view only when the controller, its view and the view's engine all exist. Callers
// therefore test this one pointer and may then use the engine without a further check.
CMangaView* ActiveView()
{
    CMangaEvent* controller = ActiveController();
    return controller && controller->view && controller->view->engine ? controller->view : nullptr;
}

CDeviceContext* ActiveSurface()
{
    IToolWindowHost* host = GetToolWindowHost();
    return host ? host->ActiveSurface() : nullptr;
}

}  // namespace

// The tool bar has to exist before the first AddButton call, which makes it the owner of each
// button. Handlers are attached last, because the resize handler already reads the status bar's
// height and panels.
TFormNavi::TFormNavi() : TForm(fsStayOnTop)
{
    Name = "FormNavi";
    Caption = "ナビゲータ";
    BorderStyle = bsSizeToolWin;
    ClientWidth = 221;
    ClientHeight = 205;
    Cursor = crHandPoint;
    ToolBar = new TPanel(this);
    ToolBar->Name = "ToolBar";
    ToolBar->BevelOuter = bvNone;
    ToolBar->Height = kToolBarHeight;
    ToolBar->Align = alTop;
    ToolButtonZoomIn = AddButton("+", "表示の拡大", &TFormNavi::ZoomInAction);
    ToolButtonZoomOut = AddButton("-", "表示の縮小", &TFormNavi::ZoomOutAction);
    ToolButtonZoomDefault = AddButton("1:1", "100%表示", &TFormNavi::ZoomDefaultAction);
    // Widens the gap between button groups: after three buttons of 23 pixels and this 8, the next
    // group starts 77 pixels right of the first button.
    nextButtonLeft_ += kSeparatorWidth;
    ToolButtonLeft = AddButton("↺", "左回転 (LEFT)", &TFormNavi::LeftAction);
    ToolButtonRight = AddButton("↻", "右回転 (RIGHT)", &TFormNavi::RightAction);
    ToolButtonFlip = AddButton("⇔", "左右反転 (DOWN)", &TFormNavi::FlipAction);
    ToolButtonDefault = AddButton("□", "回転・反転の終了 (UP)", &TFormNavi::DefaultAction);
    nextButtonLeft_ += kSeparatorWidth;
    ToolButtonUndo = AddButton("←", "Undo", &TFormNavi::UndoAction);
    ToolButtonRedo = AddButton("→", "Redo", &TFormNavi::RedoAction);
    // Stays hidden until UpdateToolBar finds an active document.
    ToolBar->Visible = false;
    StatusBar = new TStatusBar(this);
    StatusBar->Name = "StatusBar";
    StatusBar->AddPanel(50);
    StatusBar->AddPanel(50);
    StatusBar->Align = alBottom;

    OnCreate = Handler(this, &TFormNavi::FormCreate);
    OnResize = Handler(this, &TFormNavi::FormResize);
    // A hidden window draws nothing: shown again, it lays out and draws the
    // active document, which may have changed meanwhile.
    OnShow = [this](TObject*) { FormResize(this); };
    OnPaint = [this](TObject*) { PaintThumbnail(); };
    OnMouseDown = Handler(this, &TFormNavi::FormMouseDown);
    OnMouseMove = Handler(this, &TFormNavi::FormMouseMove);
    OnMouseUp = Handler(this, &TFormNavi::FormMouseUp);
    OnMouseWheelDown = Handler(this, &TFormNavi::FormMouseWheelDown);
    OnMouseWheelUp = Handler(this, &TFormNavi::FormMouseWheelUp);
    OnKeyDown = Handler(this, &TFormNavi::FormKeyDown);
    OnKeyUp = Handler(this, &TFormNavi::FormKeyUp);
    OnDblClick = Handler(this, &TFormNavi::FormDblClick);
    OnClose = Handler(this, &TFormNavi::FormClose);
}

// Places buttons from left to right by advancing nextButtonLeft_, so the order of the calls is the
// order on the bar.
TSpeedButton* TFormNavi::AddButton(const char* caption, const char* hint, void (TFormNavi::*action)())
{
    auto* button = new TSpeedButton(ToolBar);
    button->SetBounds(nextButtonLeft_, 1, kButtonWidth, kButtonHeight);
    button->Flat = true;
    button->Caption = caption;
    button->Hint = hint;
    // The buttons act as they are pressed, with any mouse button.
    button->OnMouseDown = [this, action](TObject*, TMouseButton, TShiftState, int, int) {
        (this->*action)();
    };
    nextButtonLeft_ += kButtonWidth;
    return button;
}

void TFormNavi::FormCreate(TObject*)
{
    // The thumbnail starts below the tool bar's strip, and the offset must be set before the first
    // FormResize lays the view out.
    view.SetTopOffset(ToolBar->Height());
    CConfigFile* config = ProgramHost().Config();
    // Starts from the window's present place and visible; without a configuration or a readable
    // saved place, the default placement is used instead.
    TToolWindowPlace place{PlaceRect(*this), true};
    if (config && ReadToolWindowPlace(*config, kSection, MonitorRects(), place)) {
        SetPlace(QRect(place.rect.x, place.rect.y, place.rect.width, place.rect.height));
        wantVisible = place.visible;
        if (wantVisible) Show();
    } else {
        ResetPlacement();
    }
    FormResize(this);
}

void TFormNavi::ResetPlacement()
{
    // Shown first, so that its frame is known when it is laid out.
    wantVisible = true;
    if (!Visible()) Show();
    NRECT main = ProgramHost().MainWindowPlace();
    if (main.IsEmpty()) main = NRECT(0, 0, kDefaultWidth + kRightInset, 0);
    const int left = main.x + main.width - kDefaultWidth - kRightInset;
    const int top = ProgramHost().ClampToolWindowTop(main.y);
    SetBounds(left, top, kDefaultWidth, kDefaultHeight);
}

void TFormNavi::SavePlacement()
{
    CConfigFile* config = ProgramHost().Config();
    if (!config) return;
    // Saves the wish to be visible rather than the momentary state, so a window hidden without
    // being closed by the user can come back at the next start.
    WriteToolWindowPlace(*config, kSection, TToolWindowPlace{PlaceRect(*this), wantVisible});
}

void TFormNavi::FormResize(TObject*)
{
    // Only the status bar's height is taken off here; the view knows the tool bar's share from its
    // top offset.
    view.Resize(ActiveView(), ClientWidth(), ClientHeight() - StatusBar->Height());
    PaintThumbnail();
    UpdateButtons();
    if (StatusBar->PanelCount() > 0) StatusBar->Panels(0)->Width = ClientWidth() / 2;
}

void TFormNavi::PaintThumbnail()
{
    if (Visible()) view.Draw(Surface(), ActiveView());
}

// Brings the thumbnail up to date after a change to the document. While the engine is busy it
// returns with the dirty area untouched, so a later call still finds the work to do.
void TFormNavi::RefreshDirtyThumbnail()
{
    CMangaView* docView = ActiveView();
    if (!docView || IsEngineBusy()) return;
    CMangaEngine& document = *docView->engine;
    if (document.dirty.IsEmpty()) return;
    // Memory that lacked when the navigator took its size is asked for again
    // at each change, and the thumbnail then drawn whole.
    if (view.ResizeWhatMemoryLacked(docView)) {
        PaintThumbnail();
        return;
    }
    CMangaLayer* layer = document.GetActiveLayer();
    // A vector layer's image is brought up to date first, since the render that follows would
    // otherwise show its old strokes.
    if (layer && layer->kind == kLayerVector) {
        CWaitCursor wait;
        layer->UpdateVectorImage();
        layer->Update();
    }
    // Two stages: the document is rendered at its reduced scale, then that result is stretched
    // into the thumbnail. The dirty area is cleared only after both, and cleared even if the
    // window is hidden and paints nothing.
    docView->RenderDocumentAtZoom(*document.scaledRender, document.renderScale);
    document.thumbnail->StretchFrom(*document.scaledRender);
    document.dirty.Clear();
    PaintThumbnail();
}

void TFormNavi::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // The mode is kept in dragButton because move and release events must act on the button that
    // began the drag. Any button other than right or middle pans.
    dragButton = Button == mbRight    ? CMangaNaviView::kModeZoom
                 : Button == mbMiddle ? CMangaNaviView::kModeMiddle
                                      : CMangaNaviView::kModePan;
    view.MouseDown(Surface(), ActiveSurface(), ActiveController(), X, Y, dragButton);
}

void TFormNavi::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    // The time measured covers just the view's handling of this move, and is reported for pan
    // drags alone.
    const uint32_t t0 = GetTickMs();
    view.MouseMove(Surface(), ActiveSurface(), ActiveController(), X, Y, dragButton);
    IToolWindowHost* host = GetToolWindowHost();
    if (!host || !ActiveView()) return;
    if (!view.Dragging()) return;
    if (dragButton == CMangaNaviView::kModePan) ShowRenderTime(static_cast<int>(GetTickMs() - t0));
    if (dragButton == CMangaNaviView::kModeZoom) host->UpdateCaption();
}

void TFormNavi::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    view.MouseUp(Surface(), ActiveSurface(), ActiveController());
    CWaitCursor wait;
    IToolWindowHost* host = GetToolWindowHost();
    // A zoom drag changes the scale at which the document is seen, so the brush previews are
    // redrawn once at its end, not at each move.
    if (host && dragButton == CMangaNaviView::kModeZoom) host->RedrawBrushPreviews();
    ClearRenderTime();
    UpdateButtons();
}

void TFormNavi::FormMouseWheelDown(TObject*, TShiftState, TPoint, bool& Handled)
{
    // True is the same direction as the "+" button, so turning the wheel down zooms in and turning
    // it up zooms out.
    ProgramHost().ZoomDocument(true);
    Handled = true;
}

void TFormNavi::FormMouseWheelUp(TObject*, TShiftState, TPoint, bool& Handled)
{
    ProgramHost().ZoomDocument(false);
    Handled = true;
}

void TFormNavi::FormKeyDown(TObject*, uint16_t& Key, TShiftState)
{
    // Keys pressed while this window has the focus are passed on, so the program's shortcuts keep
    // working from here.
    ProgramHost().ForwardKeyDown(Key);
}

void TFormNavi::FormKeyUp(TObject*, uint16_t& Key, TShiftState)
{
    ProgramHost().ForwardKeyUp(Key);
}

void TFormNavi::FormDblClick(TObject*) { EndRotation(); }

// Records that the user closed the window; SavePlacement then stores it as not wanted, and
// FormCreate leaves it unshown next time.
void TFormNavi::FormClose(TObject*, TCloseAction&) { wantVisible = false; }

void TFormNavi::ShowRenderTime(int ms)
{
    if (!ActiveView()) return;
    const std::string text = renderTimes.Add(ms);
    // An empty text means there is nothing new to show yet, so the previous text stays. An
    // unchanged text is skipped too, which spares the status bar a redraw during a drag.
    if (text.empty()) return;
    if (StatusBar->SimplePanel() && StatusBar->SimpleText() == text) return;
    StatusBar->SimpleText = text;
    StatusBar->SimplePanel = true;
}

void TFormNavi::ClearRenderTime()
{
    StatusBar->SimpleText = std::string();
    // Leaving simple mode brings back the two panels with the undo and redo texts.
    StatusBar->SimplePanel = false;
}

void TFormNavi::UpdateToolBar()
{
    ToolBar->Visible = ActiveView() != nullptr;
    UpdateButtons();
}

void TFormNavi::UpdateButtons()
{
    CMangaView* docView = ActiveView();
    IToolWindowHost* host = GetToolWindowHost();
    CMangaUndo* undo = host ? host->ActiveUndo() : nullptr;
    // Without a document or its undo history just the texts are emptied; the buttons keep their
    // state, and UpdateToolBar hides the whole bar when no document is active.
    if (!docView || !undo) {
        StatusBar->Panels(0)->Text = std::string();
        StatusBar->Panels(1)->Text = std::string();
        return;
    }
    // Compared exactly: a zoom of 0.5 or 1.01 leaves the button enabled, and 1.0, the value
    // ZoomDefaultAction asks for, disables it.
    ToolButtonZoomDefault->Enabled = docView->info.zoom != 1.0;
    ToolButtonDefault->Enabled = docView->info.IsTransformed() || docView->info.IsMirrored();
    ToolButtonUndo->Enabled = undo->CanUndo();
    ToolButtonRedo->Enabled = undo->CanRedo();
    StatusBar->Panels(0)->Text = UndoPanelText(*undo);
    StatusBar->Panels(1)->Text = RedoPanelText(*undo);
}

void TFormNavi::EndRotation()
{
    CMangaView* docView = ActiveView();
    if (!docView) return;
    CWaitCursor wait;
    // Rotation and mirroring are both reset before the single refresh, so the document is redrawn
    // once. The zoom is not touched. Scroll positions follow the refresh, which keeps the view's
    // centre.
    docView->info.SetRotation(0);
    docView->info.flipX = 1.0;
    docView->RefreshKeepCenter(ActiveSurface());
    docView->UpdateScrollPositions();
    PaintThumbnail();
    // The document's status names the mirroring just ended.
    if (IToolWindowHost* host = GetToolWindowHost()) host->UpdateCaption();
}

void TFormNavi::ZoomInAction()
{
    ProgramHost().ZoomDocument(true);
    UpdateButtons();
}

void TFormNavi::ZoomOutAction()
{
    ProgramHost().ZoomDocument(false);
    UpdateButtons();
}

void TFormNavi::ZoomDefaultAction()
{
    if (IToolWindowHost* host = GetToolWindowHost()) host->SetZoom(1.0);
    UpdateButtons();
}

void TFormNavi::LeftAction() { RotateStep(0); }

void TFormNavi::RightAction() { RotateStep(1); }

// Direction 0 turns left and 1 turns right, by 90 degrees a press. What the controller returns
// tells the program which windows to update, so without a controller nothing is updated but the
// buttons.
void TFormNavi::RotateStep(int direction)
{
    CMangaEvent* controller = ActiveController();
    if (controller)
        ProgramHost().UpdateWindows(controller->RotateViewStep(ActiveSurface(), direction, kRotateStepDegrees));
    UpdateButtons();
}

void TFormNavi::FlipAction()
{
    if (IToolWindowHost* host = GetToolWindowHost()) host->Mirror();
    UpdateButtons();
}

void TFormNavi::DefaultAction()
{
    EndRotation();
    UpdateButtons();
}

// Edit > undo and redo update the buttons at their end.
void TFormNavi::UndoAction()
{
    if (IToolWindowHost* host = GetToolWindowHost()) host->Undo();
}

void TFormNavi::RedoAction()
{
    if (IToolWindowHost* host = GetToolWindowHost()) host->Redo();
}

}  // namespace vorn
