/*
 * Shows three value bars and a size picture for the brush in use and lets the mouse change them.
 * The mouse handlers pass the pointer to the view and then call Redraw, which also puts the value
 * of a dragged bar into the status line. FormCreate has to run first, because it hands the view
 * its icons and the tool settings. Zoom and resolution are asked of the active document each time
 * they are needed, with fallback values when there is none.
 */
#include "toolpanels/gui/brush_control_win.h"

#include <QCursor>

#include <algorithm>

#include "brush/dab_disc.h"
#include "document/manga_engine.h"
#include "foundation/config_file.h"
#include "foundation/ui_text_id.h"
#include "platform/gui/status_bar.h"
#include "platform/system_hooks.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/tool_window_events.h"
#include "view/gui/tool_window_place.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"

namespace vorn {

TFormBrushControl* FormBrushControl = nullptr;

namespace {

constexpr const char* kSection = "BrushControlWindow";
// ShowValue indexes this with the bar number, so the order has to follow that of the bars.
constexpr uint8_t kBarCaptionTexts[3] = {kTextDiameter, kTextMinWidth, kTextOpacity};
constexpr const char* kResetHint = "クリックでブラシサイズのリセット";
constexpr const char* kResetDone = "ブラシサイズをリセットしました";
constexpr int kDefaultWidth = 236;
constexpr TBpp32 kIconGround = 0xFFFFFFFFu, kIconInk = 0xFF000000u, kIconGrey = 0xFF808080u;

// The bars' icons: a full disc, a disc within a ring, a half-tone disc.
void DrawIcons(CImageView (&icons)[3])
{
    const int s = TFormBrushControl::kIconSize;
    // For 15 pixels this is 7, the index of the middle pixel, with seven pixels on either side.
    const double c = (s - 1) / 2.0;
    TDabColorInfo ink, grey, half;
    ink.color = kIconInk;
    grey.color = kIconGrey;
    half.color = kIconInk;
    half.opacity = 96;
    for (CImageView& icon : icons) {
        icon.Create(s, s);
        icon.Fill(kIconGround);
    }
    DrawDot32(icons[kBarSize], c, c, 6.5, ink);
    // The grey disc goes first; the smaller black one drawn over it leaves a grey ring.
    DrawDot32(icons[kBarMinimum], c, c, 6.5, grey);
    DrawDot32(icons[kBarMinimum], c, c, 3, ink);
    DrawDot32(icons[kBarOpacity], c, c, 6.5, half);
}

// The active document's view zoom and resolution; false without one.
bool ActiveZoomAndDpi(double& zoom, double& dpi)
{
    const CMangaEvent* event = ProgramHost().ActiveController();
    // On failure the outputs stay untouched, so each caller sets its own fallback.
    if (!event || !event->view || !event->view->engine) return false;
    zoom = event->view->info.zoom;
    dpi = event->view->engine->dpi;
    return true;
}

}  // namespace

TFormBrushControl::TFormBrushControl() : TForm(fsStayOnTop)
{
    Name = "FormBrushControl";
    Caption = "ブラシコントロール";
    BorderStyle = bsToolWindow;
    ClientWidth = 230;
    ClientHeight = 112;
    StatusBar = new TStatusBar(this);
    StatusBar->Align = alBottom;
    StatusBar->AddPanel(200);
    OnCreate = Handler(this, &TFormBrushControl::FormCreate);
    OnResize = Handler(this, &TFormBrushControl::FormResize);
    OnPaint = [this](TObject*) { Redraw(); };
    OnMouseDown = Handler(this, &TFormBrushControl::FormMouseDown);
    OnMouseMove = Handler(this, &TFormBrushControl::FormMouseMove);
    OnMouseUp = Handler(this, &TFormBrushControl::FormMouseUp);
    keys_.keyDown = ProgramWindowInput().keyDown;
    keys_.keyUp = ProgramWindowInput().keyUp;
    ConnectToolWindowEvents(*this, wantVisible, keys_);
}

TFormBrushControl::~TFormBrushControl()
{
    if (FormBrushControl == this) FormBrushControl = nullptr;
}

void TFormBrushControl::FormCreate(TObject*)
{
    // Drawn before Setup, which is given pointers to these members.
    DrawIcons(icons);
    view.Setup(&icons[0], &icons[1], &icons[2], ProgramHost().ToolSettings());
    const CConfigFile* config = ProgramHost().Config();
    if (!config || !LoadToolWindowState(*this, *config, kSection, TPlaceSize::kClient, wantVisible)) ResetPlacement();
    // Needed after either way of placing the window, as the view takes its size from the final
    // client area.
    FormResize(this);
}

void TFormBrushControl::SyncFromBrush()
{
    CMangaControl* control = ProgramHost().ToolSettings();
    const TMangaToolState* tool = ProgramHost().ToolState();
    if (!control || !tool) return;
    // When the tool has no brush the stroke keeps the one it had, but the bars are still brought
    // up to date.
    if (CBrushInfo* brush = BrushForTool(*control, *tool)) control->stroke.SetBrushInfo(brush);
    view.SyncBars();
}

void TFormBrushControl::SetStatus(const std::string& text)
{
    if (StatusBar->PanelCount() == 0) return;
    TStatusPanel* panel = StatusBar->Panels(0);
    // An empty text leaves the former one standing. An unchanged text is not set again, since
    // mouse moves lead here over and over.
    if (!text.empty() && text != panel->Text()) panel->Text = text;
}

void TFormBrushControl::ShowValue(int bar)
{
    // Remembered even when there is no brush to show, so that RefreshStatus can show this bar
    // later.
    shownBar = bar;
    const CBrushInfo* brush = view.Brush();
    if (!brush || bar < 0 || bar > 2) return;
    double zoom = 1, dpi = 0;
    // Without an active document the status text is built with a resolution of 0; the zoom is not
    // used here.
    if (!ActiveZoomAndDpi(zoom, dpi)) dpi = 0;
    const std::string caption = ProgramHost().UiText(kBarCaptionTexts[bar]);
    SetStatus(BrushControlStatusText(bar, *brush, dpi, caption));
}

void TFormBrushControl::Redraw()
{
    const int dragged = view.DraggedBar();
    // ShowValue also remembers the dragged bar, so its value is the one shown again after the
    // drag.
    if (dragged != -1) ShowValue(dragged);
    double zoom = 1, dpi = 0;
    if (!ActiveZoomAndDpi(zoom, dpi)) zoom = 1;
    view.Draw(zoom);
    view.view.PaintToWindow(Surface(), 0, 0);
}

void TFormBrushControl::FormResize(TObject*)
{
    view.Resize(std::max(1, ClientWidth()), std::max(1, ClientHeight()));
    Redraw();
}

void TFormBrushControl::RefreshFromBrush()
{
    // The bar holds a value of its own, so a size changed elsewhere has to be copied into it.
    if (const CBrushInfo* brush = view.Brush()) view.bars[kBarSize].SetValueDirect(0, brush->size);
    FormResize(this);
    ShowValue(kBarSize);
}

void TFormBrushControl::ResetPlacement()
{
    // Shown first, so that its frame is known when it is laid out.
    wantVisible = true;
    if (!Visible()) Show();
    Width = kDefaultWidth;
    ClientHeight = StatusBar->Height() + CMangaBrushControlView::kPreviewSize;
    if (!FormBrush) return;
    QRect brush = FormBrush->Bounds();
    // Below the colour window: where the room runs short, the brush window
    // gives up its top rows, but keeps a row of brushes; on a screen too low
    // even for that it reaches down over the window below it, so that the
    // colour window stays in view.
    if (FormColor && FormColor->Visible()) {
        // QRect::bottom() is the last row inside, hence the + 1. A colour window at 100 with a
        // height of 200 has its bottom at 299; with a height of 130 for this window, the brush
        // window may start at 430 at the earliest.
        const int top = FormColor->Bounds().bottom() + 1 + Height();
        if (top > brush.top()) {
            // setTop moves only the upper edge, so the height shrinks; setHeight then moves the
            // lower edge. A brush window from 350 to 570 pushed down to 430 has 140 rows left;
            // with a minimum of 180 it grows again and ends at 610.
            brush.setTop(top);
            brush.setHeight(std::max(brush.height(), FormBrush->MinimumLayoutHeight()));
            FormBrush->SetBounds(brush.x(), brush.y(), brush.width(), brush.height());
        }
    }
    // Uses the top as it may have been moved above: 430 less a height of 130 puts this window at
    // 300, right under the colour window of that example.
    SetBounds(brush.x(), brush.y() - Height(), Width(), Height());
}

void TFormBrushControl::SavePlacement()
{
    CConfigFile* config = ProgramHost().Config();
    if (config) StoreToolWindowState(*this, *config, kSection, TPlaceSize::kClient, wantVisible);
}

void TFormBrushControl::TrackHover()
{
    // A drag may lead outside the window; the hover state waits until it is over.
    if (view.dragging) return;
    const TPoint p = ScreenToClient(TPoint{QCursor::pos().x(), QCursor::pos().y()});
    const bool inside = p.X >= 0 && p.Y >= 0 && p.X < view.view.width && p.Y < view.view.height;
    // Acts only on the step from inside to outside, so repeated calls with the pointer elsewhere
    // cost no drawing. The position -1, -1 lies outside the view, and ShowValue replaces a reset
    // hint that may still stand.
    if (pointerInside && !inside) {
        view.MouseMove(-1, -1);
        Redraw();
        ShowValue(shownBar);
    }
    pointerInside = inside;
}

void TFormBrushControl::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    lastButton = Button;
    view.MouseDown(X, Y);
    Redraw();
}

void TFormBrushControl::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    view.MouseMove(X, Y);
    Redraw();
    // The size picture takes the leftmost kPreviewSize columns; over the rest the status line goes
    // back to the bar shown last.
    if (X < CMangaBrushControlView::kPreviewSize) SetStatus(kResetHint);
    else ShowValue(shownBar);
}

void TFormBrushControl::FormMouseUp(TObject*, TMouseButton, TShiftState, int X, int)
{
    view.MouseUp();
    if (X < CMangaBrushControlView::kPreviewSize) {
        if (CBrushInfo* brush = view.Brush()) {
            // A brush designed at 8.5 and dragged to 20 returns to 8.5. The bar is set as well,
            // because it does not read the record by itself.
            brush->size = brush->R;
            view.bars[kBarSize].SetValueDirect(0, brush->size);
            SetStatus(kResetDone);
        }
    }
    const TCursorHandle previous = BeginWaitCursor();
    Redraw();
    // The brush window draws its list and preview again, as the brush shown there may just have
    // changed.
    if (FormBrush) FormBrush->FormResize(FormBrush);
    EndWaitCursor(previous);
}

}  // namespace vorn
