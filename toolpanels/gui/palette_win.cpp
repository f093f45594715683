/*
 * Shows one of several colour lists as a grid of swatches and keeps the lists in files. FormCreate
 * restores the placement and loads the lists; SavePlacement stores both again, guided by the
 * unreadable and ownsFile flags that loading set. Mouse handlers pass coordinates to the view and
 * give the action it returns to ApplyViewAction, which changes the shared tool settings and has
 * the program's windows refreshed. Code that changes the number of swatches calls UpdateScrollBar
 * before Redraw, because Redraw takes its scroll offset from the bar.
 */
#include "toolpanels/gui/palette_win.h"

#include <QCursor>

#include <algorithm>

#include "brush/manga_control.h"
#include "foundation/config_file.h"
#include "foundation/ui_text_id.h"
#include "platform/app_folder.h"
#include "platform/file_status.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/screens.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/palette_prop_win.h"
#include "toolpanels/gui/tool_window_host.h"
#include "toolpanels/own_list_file.h"
#include "view/gui/scroll_bar_setup.h"
#include "view/gui/tool_window_input.h"
#include "view/gui/tool_window_place.h"
#include "view/program_host.h"
#include "view/view_change.h"

namespace vorn {

TFormPalette* FormPalette = nullptr;

namespace {

constexpr const char* kSection = "PaletteWindow";
// Below this virtual screen height, ResetPlacement puts the window beside the colour window
// instead of under it.
constexpr int kSmallScreenHeight = 1024;
constexpr int kStatusMargin = 4;
constexpr int kComboMargin = 5;

}  // namespace

TFormPalette::TFormPalette() : TForm(fsStayOnTop)
{
    Name = "FormPalette";
    Caption = "パレット";
    BorderStyle = bsSizeToolWin;
    ClientWidth = 205;
    ClientHeight = 74;
    Panel = new TPanel(this);
    Panel->Name = "Panel";
    Panel->BevelOuter = bvNone;
    Panel->Height = kPanelHeight;
    Panel->Align = alTop;
    SpeedButtonAdd = new TSpeedButton(Panel);
    SpeedButtonAdd->SetBounds(4, 2, 21, 21);
    SpeedButtonAdd->Caption = "+";
    SpeedButtonAdd->Hint = "現在の色をパレットに追加します";
    SpeedButtonDelete = new TSpeedButton(Panel);
    SpeedButtonDelete->SetBounds(26, 2, 21, 21);
    SpeedButtonDelete->Caption = "-";
    SpeedButtonDelete->Hint = "アクティブなパレットを削除します";
    PaintBox = new TPaintBox(Panel);
    PaintBox->SetBounds(50, 2, kColourBoxSize, kColourBoxSize);
    LabelName = new TLabel(Panel);
    LabelName->SetBounds(76, 6, 70, 14);
    LabelName->Caption = "NONAME";
    ComboBox = new TComboBox(Panel);
    ComboBox->Name = "ComboBox";
    // One line per palette, in array order: CurrentIndex uses the item index directly as the index
    // into palettes.
    ComboBox->Items->SetText("--\nA\nB\nC\nD\nE");
    ComboBox->SetBounds(150, 2, 50, 21);
    ScrollBar = new TScrollBar(this, sbVertical);
    ScrollBar->Width = 16;
    ScrollBar->Align = alRight;
    ScrollBar->Enabled = false;
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;

    OnCreate = Handler(this, &TFormPalette::FormCreate);
    OnClose = Handler(this, &TFormPalette::FormClose);
    OnPaint = [this](TObject*) { Redraw(); };
    OnResize = Handler(this, &TFormPalette::FormResize);
    OnMouseDown = Handler(this, &TFormPalette::FormMouseDown);
    OnMouseMove = Handler(this, &TFormPalette::FormMouseMove);
    OnMouseUp = Handler(this, &TFormPalette::FormMouseUp);
    OnDblClick = Handler(this, &TFormPalette::FormDblClick);
    ForwardToolWindowInput(*this, ProgramWindowInput());
    ComboBox->OnSelect = Handler(this, &TFormPalette::ComboBoxSelect);
    SpeedButtonAdd->OnClick = Handler(this, &TFormPalette::SpeedButtonAddClick);
    SpeedButtonDelete->OnClick = Handler(this, &TFormPalette::SpeedButtonDeleteClick);
    // Both events only repaint, as Redraw reads the bar's position itself.
    ScrollBar->OnScroll = [this](TObject*, TScrollCode, int&) { Redraw(); };
    ScrollBar->OnChange = [this](TObject*) { Redraw(); };
}

// Falls back to 0 when nothing is chosen (-1) or the item lies past the last palette, so the
// result can index palettes, unreadable and ownsFile without another check.
int TFormPalette::CurrentIndex() const
{
    const int i = ComboBox->ItemIndex();
    return i >= 0 && i < kPaletteCount ? i : 0;
}

void TFormPalette::FormCreate(TObject*)
{
    ComboBox->ItemIndex = 0;
    // The view gets the address of the first list, which LoadPalettes fills in place further down
    // without a second Attach.
    view.Attach(Panel->Height(), &palettes[0]);
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(colourBox.Create(PaintBox->Width(), PaintBox->Height()));
    const CConfigFile* config = ProgramHost().Config();
    // The null test comes first, so a missing config goes straight to the default placement, as
    // does a stored state that fails to load.
    if (!config || !LoadToolWindowState(*this, *config, kSection, TPlaceSize::kPlace, wantVisible)) ResetPlacement();
    LoadPalettes();
    Redraw();
    // Called by hand after the load, so that the scroll bar gets its range from the rows of the
    // loaded list.
    FormResize(this);
    UpdateLabels();
    comboHook.Attach(this, ComboBox);
}

void TFormPalette::LoadPalettes()
{
    std::string failed;
    for (int i = 0; i < kPaletteCount; ++i) {
        const std::string path = PaletteFileName(i);
        palettes[i].clear();
        // A missing file is an empty palette; one that is there but does not
        // read as a palette is kept from being overwritten by the empty
        // palette, or deleted as one, at exit.
        bool isPalette = false;
        // Without a program folder the name would read where the program runs.
        const bool exists = !GetAppFolder().empty() && PathExists(path);
        // Three outcomes: no file leaves both flags false; a file that reads as a palette sets
        // only ownsFile; a file that fails to load, or loads without being a palette, sets only
        // unreadable.
        unreadable[i] = exists && !(LoadPaletteXml(path, palettes[i], &isPalette) && isPalette);
        ownsFile[i] = exists && !unreadable[i];
        if (unreadable[i]) {
            // Drops whatever a failed load may have left in the list, so that no half-read palette
            // is shown.
            palettes[i].clear();
            failed += "\n" + path;
        }
    }
    if (!failed.empty())
        ShowMessageBox(this, "パレットファイルを読み込めませんでした。ファイルはそのまま残します。" + failed,
                       kMbIconWarning, kMbOk);
}

void TFormPalette::ResetPlacement()
{
    // Shown first, so that its frame is known when it is laid out.
    wantVisible = true;
    if (!Visible()) Show();
    IProgramHost& program = ProgramHost();
    IToolWindowHost* host = GetToolWindowHost();
    const NRECT main = program.MainWindowPlace();
    // A default QRect is invalid, so isValid below also tells whether there is a colour window to
    // line up with.
    const QRect colour = FormColor ? FormColor->Bounds() : QRect();
    const int width = colour.isValid() ? colour.width() : kDefaultWidth;
    const int statusHeight = program.MainStatusBarHeight();
    // With the main window at y 0, 1000 high, and a status bar of 20, this gives 0 + 1000 - 100 -
    // 20 - 4 = 876.
    const int bottomTop = main.y + main.height - kDefaultHeight - statusHeight - kStatusMargin;
    int left = 0, top = 0;
    if (!colour.isValid()) {
        // Without a colour window: the main window's bottom-right corner.
        left = main.x + main.width - width - 2;
        top = bottomTop;
    } else if (GetSystemMetric(kMetricVirtualScreenHeight) < kSmallScreenHeight) {
        // Low screens: above the status bar, left of the colour window and
        // of the object window below it, covering neither.
        const NRECT object = host ? host->NeighbourBounds(IToolWindowHost::kObjectWindow) : NRECT();
        // Takes the leftmost of the two windows as the right edge: with the colour window at x
        // 1000, the object window at 950 and a width of 230, left becomes 950 - 230 = 720. An
        // empty object rectangle is left out, since its x would say nothing about a window.
        left = (object.IsEmpty() ? colour.x() : std::min(colour.x(), object.x)) - width;
        top = bottomTop;
    } else {
        left = colour.x();
        // Top plus height is the first row below the colour window, so the two windows touch
        // without overlapping.
        top = colour.y() + colour.height();
    }
    top = program.ClampToolWindowTop(top);
    SetBounds(left, top, width, kDefaultHeight);
}

bool TFormPalette::SavePlacement()
{
    // The placement is stored before the files are written and whatever becomes of them; the
    // return value speaks only for the palette files.
    if (CConfigFile* config = ProgramHost().Config())
        StoreToolWindowState(*this, *config, kSection, TPlaceSize::kPlace, wantVisible);
    // Without a program folder the files would land wherever the program runs.
    if (GetAppFolder().empty()) return true;
    std::string failed;
    for (int i = 0; i < kPaletteCount; ++i) {
        if (unreadable[i]) continue;
        const std::string path = PaletteFileName(i);
        const auto write = [&](const std::string& to) { return SavePaletteXml(to, palettes[i]); };
        // A failure does not end the loop: the remaining palettes are still written, and the
        // failed paths are gathered for one message.
        if (!KeepOwnListFile(path, palettes[i].empty(), ownsFile[i], write)) failed += "\n" + path;
    }
    if (failed.empty()) return true;
    ShowMessageBox(this, ProgramHost().UiText(kTextPalettesUnsaved) + failed, kMbIconWarning, kMbOk);
    return false;
}

// Only notes that the window is not wanted; SavePlacement passes the flag on to the stored state.
void TFormPalette::FormClose(TObject*, TCloseAction&) { wantVisible = false; }

void TFormPalette::FormResize(TObject*)
{
    // The palette chooser keeps to the top right corner, within reach when
    // the window is narrowed.
    ComboBox->Left = std::max(LabelName->Left(), Panel->Width() - ComboBox->Width() - kComboMargin);
    // The new size has to be in place before UpdateScrollBar, which lays the view out and reads
    // its rows.
    view.SetSize(ClientWidth() - ScrollBar->Width(), GridHeight());
    UpdateScrollBar();
    Redraw();
}

int TFormPalette::GridHeight() const { return ClientHeight() - Panel->Height() - StatusBar->Height(); }

void TFormPalette::UpdateScrollBar()
{
    // Laid out first, so that the row count belongs to the current list and size. The clamp comes
    // last, as it needs the new range to pull back a position that no longer fits, for instance
    // after a deletion.
    view.Layout();
    SetupScrollBar(ScrollBar, view.rows, CMangaPaletteView::kCell, GridHeight());
    ClampScrollBarPosition(ScrollBar);
}

void TFormPalette::Redraw()
{
    // A disabled bar counts as offset 0, whatever position it still holds.
    view.scrollOffset = ScrollBar->Enabled() ? ScrollBar->Position() : 0;
    view.Paint(Surface());
    const CMangaControl* settings = ProgramHost().ToolSettings();
    // The OR sets the top byte, the alpha, to opaque: 0x00336699 becomes 0xFF336699. Without tool
    // settings the box is opaque black.
    colourBox.Fill(settings ? settings->GetForeColor() | 0xFF000000u : 0xFF000000u);
    DrawRectOutline32(colourBox, 0, 0, colourBox.width, colourBox.height, 0xFF000000, 255);
    colourBox.PaintToWindow(PaintBox->Surface(), 0, 0);
}

void TFormPalette::UpdateLabels()
{
    SpeedButtonDelete->Enabled = view.HasSelection();
    SpeedButtonAdd->Enabled = CanAdd();
    LabelName->Caption = view.HasSelection() ? view.GetSelectedEntry().name : std::string();
    const TPaletteList& list = Current();
    const int hover = view.hoverIndex;
    // The range check covers the -1 that TrackHover sets, and an index left over from a longer
    // list.
    StatusBar->SimpleText = hover >= 0 && hover < static_cast<int>(list.size()) ? list[hover].name : std::string();
}

void TFormPalette::FormMouseDown(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    rightButton = Button == mbRight;
    // Stored before the early return below, because FormDblClick receives no coordinates and
    // hit-tests at these.
    lastX_ = X;
    lastY_ = Y;
    // The second press of a double click arrives after the entry dialog the
    // double click opened, and that dialog took its release: a drag started
    // now would never end, and the next release would move a swatch.
    if (rightButton && Shift.Contains(ssDouble)) return;
    ApplyViewAction(view.MouseDown(X, Y, rightButton));
    Redraw();
}

void TFormPalette::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    lastX_ = X;
    lastY_ = Y;
    pointerInside = true;
    ApplyViewAction(view.MouseMove(X, Y));
    Redraw();
    UpdateLabels();
}

void TFormPalette::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    // The release can complete the move of a swatch, so the labels are refreshed along with the
    // grid.
    ApplyViewAction(view.MouseUp());
    Redraw();
    UpdateLabels();
}

void TFormPalette::FormDblClick(TObject*)
{
    const int index = view.HitTest(lastX_, lastY_);
    if (index < 0 || !FormPaletteProp) return;
    // Edits the entry in place. Edit leaves it as it was on Cancel, so the result needs no check
    // and the repaint is harmless.
    FormPaletteProp->Edit(Current()[index]);
    Redraw();
    UpdateLabels();
}

void TFormPalette::ComboBoxSelect(TObject*)
{
    // The view has to point at the new list before UpdateScrollBar counts its rows.
    view.Attach(Panel->Height(), &Current());
    UpdateScrollBar();
    ProgramHost().UpdateWindows(RefreshForView(kViewPalette));
    Redraw();
    UpdateLabels();
}

void TFormPalette::SpeedButtonAddClick(TObject*)
{
    const CMangaControl* settings = ProgramHost().ToolSettings();
    // Tested here as well as through the button's Enabled state, which is only as recent as the
    // last UpdateLabels.
    if (!CanAdd()) return;
    CMangaPalette entry;
    // The foreground colour is only the starting value: the dialog may change it, and nothing is
    // added unless the dialog ends with OK.
    entry.color = (settings ? settings->GetForeColor() : 0) | 0xFF000000u;
    if (!FormPaletteProp || !FormPaletteProp->Edit(entry)) return;
    Current().push_back(entry);
    // The bar has to span a possible new row before SelectEntry redraws. SelectEntry then makes
    // the colour as edited in the dialog the foreground colour.
    UpdateScrollBar();
    SelectEntry(static_cast<int>(Current().size()) - 1);
}

bool TFormPalette::CanAdd() const
{
    const int index = CurrentIndex();
    // The comparison is strict, so a palette one short of the limit takes one more swatch and a
    // full one takes none.
    return !unreadable[index] && palettes[index].size() < kMaxPaletteEntries;
}

void TFormPalette::SpeedButtonDeleteClick(TObject*)
{
    view.DeleteSelected();
    // Fewer swatches can mean fewer rows, so the range and position are corrected before Redraw
    // reads them.
    UpdateScrollBar();
    Redraw();
    UpdateLabels();
}

void TFormPalette::SelectEntry(int index)
{
    const TPaletteList& list = Current();
    // Checked before the settings are touched, so an index outside the list changes neither the
    // colour nor the selection.
    if (index < 0 || index >= static_cast<int>(list.size())) return;
    CMangaControl* settings = ProgramHost().ToolSettings();
    if (settings) settings->SetForeColor(list[index].color | 0xFF000000u);
    // The colour window and this window follow the new colour first; the
    // picked swatch stays selected even where an earlier one matches.
    ProgramHost().UpdateWindows(RefreshForView(kViewForeColour));
    // If swatches 2 and 5 share a colour and 5 is picked, following the colour selects 2; this
    // call then puts the selection on 5.
    view.SetSelected(index);
    Redraw();
    UpdateLabels();
}

// Carries out what the view made of a mouse event. A foreground pick goes through SelectEntry and
// moves the selection; a background pick leaves the selection alone. Other kinds need nothing
// here.
void TFormPalette::ApplyViewAction(const TPaletteViewAction& action)
{
    if (action.kind == TPaletteViewAction::kForeground) {
        SelectEntry(action.index);
    } else if (action.kind == TPaletteViewAction::kBackground) {
        const TPaletteList& list = Current();
        if (action.backgroundIndex < 0 || action.backgroundIndex >= static_cast<int>(list.size())) return;
        CMangaControl* settings = ProgramHost().ToolSettings();
        if (settings) settings->backColor = list[action.backgroundIndex].color | 0xFF000000u;
        ProgramHost().UpdateWindows(RefreshForView(kViewBackColour));
        Redraw();
    }
}

void TFormPalette::TrackHover()
{
    // Asks for the cursor's position, since mouse moves normally stop arriving once the pointer
    // has left the window.
    const QPoint global = QCursor::pos();
    const TPoint p = ScreenToClient(TPoint{global.x(), global.y()});
    // Client coordinates, with the grid starting below the panel. The far edges are exclusive: a
    // panel of 25 and an image 60 high take y from 25 to 84.
    const bool inside = p.X >= 0 && p.X < view.image.width && p.Y >= Panel->Height() &&
                        p.Y < Panel->Height() + view.image.height;
    // Acts only on the change from inside to outside, so repeated calls with the pointer elsewhere
    // do not repaint.
    if (pointerInside && !inside) {
        view.SetHover(-1);
        Redraw();
        UpdateLabels();
    }
    pointerInside = inside;
}

void TFormPalette::SyncToColour(TBpp32 colour)
{
    // Cleared first, so that the old selection does not linger when no swatch has the new colour.
    view.ClearHoverAndSelection();
    view.SelectColor(colour);
    Redraw();
    UpdateLabels();
}

}  // namespace vorn
