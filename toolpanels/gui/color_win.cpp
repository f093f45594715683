/*
 * Lets the user pick the foreground colour of the tool settings with the mouse and shows it as
 * swatches and label text. A press in the swatch box swaps the two colours; a press elsewhere goes
 * to the picker, whose colour is written to the tool settings while it is dragged, and the release
 * tells the other windows. The colours live in the tool settings, so painting reads them afresh
 * and falls back to black over white without them. FormCreate has to run before painting, because
 * it makes the buffers that Redraw tests for.
 */
#include "toolpanels/gui/color_win.h"

#include <QPalette>

#include "brush/manga_control.h"
#include "commands/clipboard_exchange.h"
#include "foundation/config_file.h"
#include "platform/gui/menus.h"
#include "platform/gui/std_controls.h"
#include "toolpanels/color_text.h"
#include "toolpanels/gui/tool_window_host.h"
#include "view/gui/tool_window_input.h"
#include "view/gui/tool_window_place.h"
#include "view/manga_event.h"
#include "view/program_host.h"

namespace vorn {

TFormColor* FormColor = nullptr;

namespace {

constexpr const char* kSection = "ColorWindow";
constexpr TBpp32 kBlack = 0xFF000000u, kRed = 0xFFFF0000u;
constexpr int kSwatchSquare = 30, kBackOffset = 10;
constexpr int kLabelLeft = 6, kLabelTop = 52, kLabelStep = 16;

}  // namespace

TFormColor::TFormColor() : TForm(fsStayOnTop)
{
    Name = "FormColor";
    Caption = "カラー";
    BorderStyle = bsToolWindow;
    ClientWidth = 218;
    ClientHeight = 136;
    TLabel** labels[] = {&LabelR, &LabelG, &LabelB, &LabelRGB};
    // The first three tops come out at 52, 68 and 84; the fourth label gets 4 extra pixels, 52 +
    // 48 + 4 = 104.
    for (int i = 0; i < 4; ++i) {
        *labels[i] = new TLabel(this);
        (*labels[i])->Left = kLabelLeft;
        (*labels[i])->Top = kLabelTop + kLabelStep * i + (i == 3 ? 4 : 0);
    }
    PopupMenu = new TPopupMenu(this);
    CopyItem = new TMenuItem(PopupMenu);
    CopyItem->Caption = "&Copy";
    CopyItem->OnClick = Handler(this, &TFormColor::CopyItemClick);
    // X and Y count from the label's corner, while the menu is placed in screen coordinates.
    LabelRGB->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int X, int Y) {
        const TPoint p = LabelRGB->ClientToScreen(TPoint{X, Y});
        PopupMenu->Popup(p.X, p.Y);
    };
    OnCreate = Handler(this, &TFormColor::FormCreate);
    OnMouseDown = Handler(this, &TFormColor::FormMouseDown);
    OnMouseMove = Handler(this, &TFormColor::FormMouseMove);
    OnMouseUp = Handler(this, &TFormColor::FormMouseUp);
    OnPaint = [this](TObject*) { Redraw(); };
    OnResize = [this](TObject*) { Redraw(); };
    ForwardToolWindowInput(*this, ProgramWindowInput());
    // Closing hides the form and clears the flag that SavePlacement stores, so that FormCreate
    // does not show it at the next start.
    OnClose = [this](TObject*, TCloseAction& Action) {
        wantVisible = false;
        Action = caHide;
    };
}

TFormColor::~TFormColor() = default;

void TFormColor::FormCreate(TObject*)
{
    // Window buffers: without memory they stay 0 x 0 and draw nothing.
    static_cast<void>(fieldView.Create(kFieldSize, kFieldSize));
    static_cast<void>(swatchView.Create(kSwatchSide, kSwatchSide));
    // Both areas are in the form's client coordinates, since the mouse handlers pass X and Y on
    // unchanged.
    picker.Init(kFieldSize, kStripWidth, NRECT{kFieldLeft, kFieldTop, kFieldSize, kFieldSize},
                 NRECT{kStripLeft, kFieldTop, kStripWidth, kFieldSize});
    picker.UseOwnerMark();
    // Needs the picker set up above, which it resets and redraws.
    ResetColors();
    CConfigFile* config = ProgramHost().Config();
    if (config && LoadToolWindowOrigin(*this, *config, kSection)) {
        // Preset, so that the window is shown when its place is stored but GetBool sets no flag.
        wantVisible = true;
        config->GetBool(kSection, "Visible", wantVisible);
        if (wantVisible) Show();
    } else {
        ResetPlacement();
    }
}

CMangaControl* TFormColor::Tool() const
{
    return ProgramHost().ToolSettings();
}

bool TFormColor::StrokeInProgress() const
{
    const CMangaEvent* event = ProgramHost().ActiveController();
    return event && event->stroke.stroking;
}

void TFormColor::TellColourChanged()
{
    if (IToolWindowHost* host = GetToolWindowHost()) host->ColourChanged();
}

void TFormColor::PaintSwatches()
{
    const QColor panel = palette().color(QPalette::Window);
    // Packs the panel colour as opaque 0xAARRGGBB: red, green and blue of 240 give 0xFFF0F0F0.
    const TBpp32 panelColour = kBlack | (TBpp32(panel.red()) << 16) | (TBpp32(panel.green()) << 8) | panel.blue();
    const CMangaControl* tool = Tool();
    const TBpp32 fore = tool ? tool->GetForeColor() : kBlack;
    const TBpp32 back = tool ? tool->GetBackColor() : 0xFFFFFFFFu;
    swatchView.Fill(panelColour);
    // The background square covers 10 to 39 and is drawn first, so that the foreground square at 0
    // to 29 overlaps it. OR with kBlack fills the alpha byte: 0x00FF8000 becomes 0xFFFF8000.
    swatchView.FillRect(kBackOffset, kBackOffset, kSwatchSquare, kSwatchSquare, back | kBlack);
    DrawRectOutline32(swatchView, kBackOffset, kBackOffset, kSwatchSquare, kSwatchSquare, kBlack, 128);
    swatchView.FillRect(0, 0, kSwatchSquare, kSwatchSquare, fore | kBlack);
    DrawRectOutline32(swatchView, 0, 0, kSwatchSquare, kSwatchSquare, kRed, 255);
    // A second outline one pixel further in makes the red frame two pixels wide.
    DrawRectOutline32(swatchView, 1, 1, kSwatchSquare - 2, kSwatchSquare - 2, kRed, 255);
    swatchView.PaintToWindow(Surface(), kSwatchLeft, kSwatchTop);

    fieldView.Fill(panelColour);
    CopyImage32At(fieldView, 0, 0, picker.FieldDisplay);
    fieldView.PaintToWindow(Surface(), kFieldLeft, kFieldTop);
    picker.StripDisplay.PaintToWindow(Surface(), kStripLeft, kFieldTop);
}

void TFormColor::Redraw()
{
    // OnPaint and OnResize can come early; a buffer that could not be made also ends here, before
    // the labels are renewed.
    if (!swatchView.width || fieldView.width != kFieldSize) return;  // before FormCreate
    PaintSwatches();
    UpdateLabels();
}

void TFormColor::UpdateLabels()
{
    const CMangaControl* tool = Tool();
    const TBpp32 fore = tool ? tool->GetForeColor() : kBlack;
    LabelR->Caption = ColorComponentLabel(fore, 0);
    LabelG->Caption = ColorComponentLabel(fore, 1);
    LabelB->Caption = ColorComponentLabel(fore, 2);
    LabelRGB->Caption = "#" + FormatColorHex(fore);
}

void TFormColor::PickColorAtMark()
{
    if (CMangaControl* tool = Tool()) tool->SetForeColor(picker.GetColor());
}

void TFormColor::SyncFromToolColor()
{
    // The picker takes the colour before the repaint, which copies the field and strip from the
    // picker's own images.
    if (const CMangaControl* tool = Tool()) picker.SetColor(tool->GetForeColor());
    Redraw();
    TellColourChanged();
}

void TFormColor::SwapColors()
{
    CMangaControl* tool = Tool();
    if (!tool || StrokeInProgress()) return;
    tool->SwapColors();
    SyncFromToolColor();
}

// Unlike SwapColors this goes on without tool settings, so that FormCreate still brings the picker
// to its start state.
void TFormColor::ResetColors()
{
    CMangaControl* tool = Tool();
    if (StrokeInProgress()) return;
    if (tool) tool->ResetColors();
    picker.Reset();
    picker.Redraw(true);
    UpdateLabels();
}

void TFormColor::ResetPlacement()
{
    // Shown first, so that its frame is known when it is laid out.
    wantVisible = true;
    if (!Visible()) Show();
    IToolWindowHost* host = GetToolWindowHost();
    const NRECT navigator = host ? host->NeighbourBounds(IToolWindowHost::kNavigatorWindow) : NRECT();
    // A navigator at x 1000 and a window 224 wide give x 776. An empty rectangle leaves the window
    // where it is.
    if (navigator.width > 0 && navigator.height > 0) SetBounds(navigator.x - Width(), navigator.y, Width(), Height());
}

void TFormColor::SavePlacement()
{
    CConfigFile* config = ProgramHost().Config();
    if (!config) return;
    StoreToolWindowOrigin(*this, *config, kSection);
    config->SetBool(kSection, "Visible", wantVisible);
}

void TFormColor::CopyItemClick(TObject*)
{
    const CMangaControl* tool = Tool();
    CopyTextToClipboard(FormatColorHex(tool ? tool->GetForeColor() : kBlack));
}

void TFormColor::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // The far edges are exclusive: x from 6 to 45 and y from 4 to 43 count as the swatch box.
    if (X >= kSwatchLeft && X < kSwatchLeft + kSwatchSide && Y >= kSwatchTop && Y < kSwatchTop + kSwatchSide) {
        SwapColors();
        return;
    }
    picker.MouseDown(X, Y);
    // The press is replayed as a move with the left button held, so that a click without a drag
    // picks a colour too. Another button leaves the state empty and picks none.
    TShiftState held;
    if (Button == mbLeft) held.bits = ssLeft;
    FormMouseMove(this, held, X, Y);
}

void TFormColor::FormMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    if (Shift.Contains(ssLeft)) {
        picker.MouseMove(X, Y);
        // The tool settings are written just while the picker reports a drag of its field or
        // strip.
        if (picker.FieldDrag || picker.StripDrag) PickColorAtMark();
    }
    Redraw();
}

void TFormColor::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    picker.MouseUp();
    Redraw();
    // The other windows are told once at the release, not during the drag.
    TellColourChanged();
}

}  // namespace vorn
