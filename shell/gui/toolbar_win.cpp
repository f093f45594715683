/*
 * Draws the tool buttons as a grid of icons and passes a choice of tool on to the windows that
 * depend on it. FormCreate copies the icons, restores or resets the window's place and then sizes
 * the window to the grid. A click runs from FormMouseDown into SelectButton, which writes
 * MainForm->ToolState before anything is refreshed, because the highlight and the label are worked
 * out from that record and no selected index is stored here. The neighbouring windows are reached
 * through global pointers that may be null, so they are tested before use.
 */
#include "shell/gui/toolbar_win.h"

#include <algorithm>

#include "platform/gui/menus.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "shell/gui/main.h"
#include "shell/gui/resource_win.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/control_win.h"
#include "view/gui/tool_window_input.h"
#include "view/gui/tool_window_place.h"

namespace vorn {

TFormToolbar* FormToolbar = nullptr;

namespace {

// Loading and saving share this section name; if they differed, a stored place would not be found
// again.
constexpr const char* kSection = "ToolWindow";
constexpr TBpp32 kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;
// Outline of a cell, one pixel larger than it so neighbours share edges.
constexpr int kOutlineWidth = kToolButtonWidth + 1, kOutlineHeight = kToolButtonHeight + 1;
constexpr int kGapToColourWindow = 2;

void DrawOutline(CImage32& image, int x, int y, int w, int h, TBpp32 colour)
{
    image.FillRect(x, y, w, 1, colour);
    image.FillRect(x, y + h - 1, w, 1, colour);
    image.FillRect(x, y, 1, h, colour);
    image.FillRect(x + w - 1, y, 1, h, colour);
}

}  // namespace

TFormToolbar::TFormToolbar() : TForm(fsStayOnTop)
{
    Name = "FormToolbar";
    Caption = "ツール";
    BorderStyle = bsToolWindow;
    BorderIcons = false;
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    PopupMenu = new TPopupMenu(this);
    CustomizeItem = new TMenuItem(PopupMenu);
    CustomizeItem->Caption = "ツールバーのカスタマイズ(&C)...";
    CustomizeItem->Enabled = false;
    OnCreate = Handler(this, &TFormToolbar::FormCreate);
    OnMouseDown = Handler(this, &TFormToolbar::FormMouseDown);
    // Keys reach the shortcuts, the wheel zooms the active document.
    ForwardToolWindowInput(*this, ProgramWindowInput());
    OnClose = Handler(this, &TFormToolbar::FormClose);
    OnPaint = [this](TObject*) { PaintButtons(); };
}

TFormToolbar::~TFormToolbar() = default;

void TFormToolbar::FormCreate(TObject*)
{
    backBuffer = std::make_unique<CImageView>();
    if (FormResource) {
        for (const CImageView& picture : FormResource->toolIcons) AddButton(picture);
    }
    CConfigFile* config = MainForm ? &MainForm->Config : nullptr;
    // Without a main window there is no store to read; that case and a failed load both take the
    // default place.
    if (!config || !LoadToolWindowState(*this, *config, kSection, TPlaceSize::kNone, wantVisible)) ResetPlacement();
    LayoutButtons();
}

// Pictures beyond kIconSlots are dropped, so buttonCount stays a valid bound for icons. The white
// fill comes first so that a picture smaller than the cell leaves white around it.
void TFormToolbar::AddButton(const CImage32& picture)
{
    if (buttonCount >= kIconSlots) return;
    CImageView& icon = icons[buttonCount++];
    static_cast<void>(icon.Create(kToolButtonWidth, kToolButtonHeight));
    icon.Fill(kWhite);
    CopyImage32At(icon, 0, 0, picture);
}

void TFormToolbar::LayoutButtons()
{
    // Rounded up so that a part-filled last row gets its full height: 26 buttons in 2 columns give
    // 13 rows, 27 would give 13 + 1 = 14.
    const int rows = buttonCount / columns + (buttonCount % columns ? 1 : 0);
    ClientWidth = columns * kToolButtonWidth;
    ClientHeight = rows * kToolButtonHeight + StatusBar->Height();
    // The buffer covers the grid without the status bar's strip. FormCreate makes it, so a layout
    // before that skips it.
    if (backBuffer) backBuffer->Create(columns * kToolButtonWidth, rows * kToolButtonHeight);
}

void TFormToolbar::ResetPlacement()
{
    // Shown first, so that its frame is known when it is laid out.
    wantVisible = true;
    if (!Visible()) Show();
    // The size is set before the place, since Width() enters the left edge worked out below.
    const int rows = (buttonCount + columns - 1) / columns;
    ClientWidth = columns * kToolButtonWidth;
    ClientHeight = rows * kToolButtonHeight + StatusBar->Height();
    // Two pixels left of the colour window, at its top, and clear of the
    // brush windows that stand below it.
    if (FormColor) {
        const QRect colour = FormColor->Bounds();
        int right = colour.left();
        // The smallest left edge wins: with the colour window at 1000 and a visible brush window
        // at 940, the palette's right edge lands at 940 - 2 = 938. Hidden windows take no room and
        // are passed over.
        for (TForm* below : {static_cast<TForm*>(FormBrush), static_cast<TForm*>(FormBrushControl)}) {
            if (below && below->Visible()) right = std::min(right, below->Bounds().left());
        }
        SetBounds(right - kGapToColourWindow - Width(), colour.top(), Width(), Height());
    } else {
        // Just inside the main window's right edge: for one from 0 to 1280 and a palette 60 wide,
        // Left is 1280 - 60 - 2 = 1218.
        const int mainRight = MainForm ? MainForm->Left() + MainForm->Width() : Width();
        Left = mainRight - Width() - kGapToColourWindow;
        Top = MainForm ? MainForm->Top() + 64 : 0;
    }
}

void TFormToolbar::SavePlacement()
{
    if (!MainForm) return;
    // wantVisible goes along with the form, since Visible() alone cannot tell a window the user
    // closed from one hidden for another reason.
    StoreToolWindowState(*this, MainForm->Config, kSection, TPlaceSize::kNone, wantVisible);
}

// Worked out anew at each call, so it cannot go stale; without a main window the first button
// counts as current.
int TFormToolbar::CurrentButton() const { return MainForm ? CurrentToolButton(MainForm->ToolState) : 0; }

void TFormToolbar::PaintButtons()
{
    if (!backBuffer) return;
    backBuffer->Fill(kWhite);
    const int current = CurrentButton();
    // Cells are drawn left to right and top to bottom: an icon covers the shared edge its
    // neighbour drew, and its own outline then draws that edge again. Button 5 in two columns
    // stands at column 1, row 2.
    for (int i = 0; i < buttonCount; ++i) {
        const int x = (i % columns) * kToolButtonWidth;
        const int y = (i / columns) * kToolButtonHeight;
        CopyImage32At(*backBuffer, x, y, icons[i]);
        DrawOutline(*backBuffer, x, y, kOutlineWidth, kOutlineHeight, kBlack);
        if (i != current) backBuffer->BlendFillRect(x, y, kToolButtonWidth, kToolButtonHeight, kBlack, kDimAlpha);
    }
    backBuffer->PaintToWindow(Surface(), 0, 0);
}

// Keeps an outlined copy of the button's icon, then gives the tool-option window its own copy at
// the same size before asking it to repaint.
void TFormToolbar::SetToolIcon(int index)
{
    if (index < 0 || index >= buttonCount) return;
    static_cast<void>(toolIcon.Create(kToolButtonWidth, kToolButtonHeight));
    CopyImage32At(toolIcon, 0, 0, icons[index]);
    DrawOutline(toolIcon, 0, 0, kToolButtonWidth, kToolButtonHeight, 0x40000000u);
    if (FormControl) {
        static_cast<void>(FormControl->toolIcon.Create(toolIcon.width, toolIcon.height));
        CopyImage32At(FormControl->toolIcon, 0, 0, toolIcon);
        FormControl->PaintToolIcon();
    }
}

void TFormToolbar::SelectButton(int index)
{
    if (index < 0 || index >= buttonCount || !MainForm) return;
    // The record changes first: PaintButtons and UpdateToolLabel read the tool back from it and
    // would otherwise show the old one.
    ApplyToolButton(index, MainForm->ToolState);
    SetToolIcon(index);
    PaintButtons();
    if (FormControl) {
        FormControl->UpdateOptionEnables();
        FormControl->ShowToolPanel();
        FormControl->UpdatePreviews();
    }
    UpdateToolLabel();
    if (FormBrushControl) {
        FormBrushControl->SyncFromBrush();
        FormBrushControl->Redraw();
        FormBrushControl->RefreshStatus();
    }
}

// Runs the whole selection again for the tool already in the record, which brings the icon, the
// label and the option windows into line after a change made elsewhere.
void TFormToolbar::SelectCurrentTool() { SelectButton(CurrentButton()); }

void TFormToolbar::UpdateToolLabel()
{
    if (FormControl && MainForm) FormControl->LabelTool->Caption = CurrentToolName(MainForm->ToolState);
}

void TFormToolbar::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // A refused confirmation swallows the click, the right button's menu included, so a click
    // cannot change the tool under a pending transform.
    if (MainForm && !MainForm->ConfirmPendingTransform()) return;
    if (Button == mbRight) {
        const TPoint p = ClientToScreen(TPoint{X, Y});
        PopupMenu->Popup(p.X, p.Y);
        return;
    }
    if (Button != mbLeft) return;
    const int index = ToolButtonAt(X, Y);
    if (index < 0 || index >= buttonCount || !MainForm) return;
    SelectButton(index);
    // SelectButton does neither of these two steps itself, so a caller that bypasses the mouse
    // handler goes without them.
    if (FormBrush) FormBrush->SyncPageWithTool();
    MainForm->NoteToolChange();
}

void TFormToolbar::FormClose(TObject*, TCloseAction& Action)
{
    // Closing only hides the form, so it can be shown again; the cleared flag keeps the user's
    // wish for SavePlacement.
    wantVisible = false;
    Action = caHide;
}

}  // namespace vorn
