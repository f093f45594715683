/*
 * Runs the brush window, which also houses the texture page: picker holds the brush sets and their
 * list view, texturePage_ is handed in from outside and may be absent, and page tells which of the
 * two gets the size, the scroll position, the drawing and the mouse. FormCreate makes the picker;
 * until then the methods that need it do nothing. After a change that can alter the number of rows
 * FormResize follows, otherwise Redraw, while ShowDrawnPage repeats the last brush pictures.
 * Editing goes through FormBrushDesign, and onApplied passes an applied brush on to
 * FormBrushControl.
 */
#include "toolpanels/gui/brush_win.h"

#include <QCursor>

#include "foundation/config_file.h"
#include "foundation/ui_text_id.h"
#include "platform/gui/cursors.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "platform/wait_cursor.h"
#include "toolpanels/brush_control_view.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_design_win.h"
#include "toolpanels/gui/tool_window_events.h"
#include "toolpanels/gui/tool_window_host.h"
#include "view/gui/scroll_bar_setup.h"
#include "view/gui/tool_window_place.h"
#include "view/program_host.h"
#include "view/tool_state.h"

namespace vorn {

TFormBrush* FormBrush = nullptr;

namespace {

constexpr const char* kSection = "BrushWindow";
constexpr int kBrushPanelHeight = 80, kTexturePanelHeight = 100, kScrollWidth = 17;
constexpr int kComboWidth = 50, kPreviewLeft = 6, kPreviewTop = 22, kPreviewHeight = 51;
constexpr int kDefaultWidth = 236, kDefaultHeight = 220;
// The position of a name is the number of its set, so "--" stands for set 0, and there must be one
// entry for each set.
constexpr const char* kSetNames[] = {"--", "A", "B", "C", "D", "E"};
constexpr const char* kDeleteQuestion = "ブラシを削除しますか？\n\n";
constexpr const char* kDamagedSetsText =
    "ブラシセットのファイルを読み込めませんでした。終了時にも変更せずに残します:\n";

TMenuItem* AddMenuItem(TMenuContainer* parent, const char* caption, TNotifyEvent onClick = nullptr)
{
    auto* item = new TMenuItem(parent);
    item->Caption = caption;
    item->OnClick = std::move(onClick);
    return item;
}

std::string FileList(const std::vector<std::string>& files)
{
    std::string text;
    // Each name begins with a line break, so the list can follow directly on a message.
    for (const std::string& f : files) text += "\n" + f;
    return text;
}

}  // namespace

TFormBrush::TFormBrush() : TForm(fsStayOnTop)
{
    Name = "FormBrush";
    Caption = "ブラシ";
    BorderStyle = bsSizeToolWin;
    ClientWidth = 183;
    ClientHeight = 398;

    MainMenuBrush = new TMainMenu(this);
    BrushItem = AddMenuItem(MainMenuBrush, "ブラシ(&B)", Handler(this, &TFormBrush::BrushItemClick));
    BrushAddItem = AddMenuItem(BrushItem, "追加(&A)...", Handler(this, &TFormBrush::BrushAddItemClick));
    BrushCopyItem = AddMenuItem(BrushItem, "複製(&C)...", Handler(this, &TFormBrush::BrushCopyItemClick));
    BrushDeleteItem = AddMenuItem(BrushItem, "削除(&D)...", Handler(this, &TFormBrush::BrushDeleteItemClick));
    AddMenuItem(BrushItem, "-");
    BrushPropertyItem = AddMenuItem(BrushItem, "プロパティ(&P)...", [this](TObject*) { EditSelectedBrush(); });
    TextureItem = AddMenuItem(MainMenuBrush, "テクスチャ(&T)");
    TextureItem->Visible = false;

    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    ScrollBarY = new TScrollBar(this, sbVertical);
    ScrollBarY->Align = alRight;
    ScrollBarY->Width = kScrollWidth;
    ScrollBarY->Enabled = false;
    ScrollBarY->TabStop = false;
    // Redraw reads the position from the bar itself, so it need not be passed along.
    ScrollBarY->OnChange = [this](TObject*) { Redraw(); };

    PanelBrush = new TPanel(this);
    PanelBrush->Align = alTop;
    PanelBrush->Height = kBrushPanelHeight;
    PanelBrush->BevelOuter = bvNone;
    LabelBrushName = new TLabel(PanelBrush);
    LabelBrushName->SetBounds(8, 6, 120, 13);
    ComboBoxBrush = new TComboBox(PanelBrush);
    ComboBoxBrush->SetBounds(131, 2, kComboWidth, 20);
    ComboBoxBrush->TabStop = false;
    for (const char* name : kSetNames) ComboBoxBrush->Items->Add(name);
    ComboBoxBrush->OnSelect = Handler(this, &TFormBrush::ComboBoxBrushSelect);
    // The box can hold the keyboard focus after a choice; handing its keys on lets the program
    // still receive them.
    ComboBoxBrush->OnKeyDown = [](TObject*, uint16_t& key, TShiftState) { ProgramHost().ForwardKeyDown(key); };
    PaintBoxBrush = new TPaintBox(PanelBrush);
    PaintBoxBrush->SetBounds(kPreviewLeft, kPreviewTop, 169, kPreviewHeight);
    // Painting only copies pictures that are already drawn, unless ShowDrawnPage finds that there
    // are none yet.
    PaintBoxBrush->OnPaint = [this](TObject*) { ShowDrawnPage(); };
    PaintBoxBrush->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        if (GetSelectedBrush()) EditSelectedBrush();
    };
    PaintBoxBrush->OnMouseMove = [this](TObject*, TShiftState, int, int) { UpdateBrushCursor(); };

    PanelTexture = new TPanel(this);
    PanelTexture->Align = alTop;
    PanelTexture->Height = kTexturePanelHeight;
    PanelTexture->BevelOuter = bvNone;
    PanelTexture->Visible = false;

    OnCreate = Handler(this, &TFormBrush::FormCreate);
    OnResize = Handler(this, &TFormBrush::FormResize);
    OnPaint = [this](TObject*) { ShowDrawnPage(); };
    OnMouseDown = Handler(this, &TFormBrush::FormMouseDown);
    OnMouseMove = Handler(this, &TFormBrush::FormMouseMove);
    OnMouseUp = Handler(this, &TFormBrush::FormMouseUp);
    OnDblClick = Handler(this, &TFormBrush::FormDblClick);
    ConnectToolWindowEvents(*this, wantVisible, ProgramWindowInput());
    OnDropFiles = [this](TObject*, const std::vector<std::string>& files) {
        // Files are accepted only while the texture page is shown, and that page may not have been
        // handed in yet.
        if (page == kTexturePage && texturePage_) texturePage_->DropFiles(files);
    };
}

TFormBrush::~TFormBrush()
{
    if (FormBrush == this) FormBrush = nullptr;
}

void TFormBrush::SetTexturePage(std::unique_ptr<ITexturePage> texturePage)
{
    // May happen before FormCreate: FormResize then returns for want of a picker, and FormCreate
    // calls it again later.
    texturePage_ = std::move(texturePage);
    FormResize(this);
}

void TFormBrush::FormCreate(TObject*)
{
    IProgramHost& host = ProgramHost();
    static CMangaControl fallback;  // a window made without the program around it
    CMangaControl* control = host.ToolSettings();
    // Both choices are existing objects, so the picker is given the settings themselves and not a
    // temporary copy.
    picker = std::make_unique<CBrushPicker>(control ? *control : fallback);
    // The mouse handlers pass on positions measured from the top of the client area, so the grid
    // has to know that the list starts 80 rows down.
    picker->view.grid.topOffset = kBrushPanelHeight;
    picker->onApplied = [] {
        // Asked at each call, since the control window can be absent. It takes the new brush
        // first, so that the drawing and the status text after it show that brush.
        if (!FormBrushControl) return;
        FormBrushControl->SyncFromBrush();
        FormBrushControl->Redraw();
        FormBrushControl->ShowValue(kBarSize);
    };
    CConfigFile* config = host.Config();
    if (!config || !LoadToolWindowState(*this, *config, kSection, TPlaceSize::kPlace, wantVisible)) ResetPlacement();
    // Load returns the files that exist but could not be read whole; the message tells the user
    // that they will be left unchanged.
    damagedSets = picker->Load(host.ProgramFolder());
    if (!damagedSets.empty()) {
        ShowMessageBox(this, kDamagedSetsText + FileList(damagedSets), kMbIconWarning, kMbOk);
    }
    ComboBoxBrush->ItemIndex = 0;
    // Comes after Load, because the number of rows depends on the brushes read.
    FormResize(this);
}

void TFormBrush::ResetPlacement()
{
    // Shown first, so that its frame is known when it is laid out.
    wantVisible = true;
    if (!Visible()) Show();
    // top is the row where the window should end. Without a neighbour the height added here is
    // taken off again below, so the window stays where it is. With the object window at row 600 it
    // spans 380 to 600, right above it.
    int left = Left(), top = Top() + kDefaultHeight;
    const NRECT object =
        GetToolWindowHost() ? GetToolWindowHost()->NeighbourBounds(IToolWindowHost::kObjectWindow) : NRECT();
    if (!object.IsEmpty()) {
        left = object.x;
        top = object.y;
    }
    SetBounds(left, top - kDefaultHeight, kDefaultWidth, kDefaultHeight);
}

int TFormBrush::MinimumLayoutHeight() const
{
    // The window frame, the panel, the status line and one row of brushes. With a frame of 30, a
    // panel of 80 and a status line of 20 that is 130 plus the row. The control window uses this
    // as the lower limit when it takes rows away from this window.
    return Height() - ClientHeight() + ListTop() + StatusBar->Height() + CListGrid::kRowPitch;
}

void TFormBrush::SavePlacement()
{
    CConfigFile* config = ProgramHost().Config();
    if (config) StoreToolWindowState(*this, *config, kSection, TPlaceSize::kPlace, wantVisible);
}

void TFormBrush::SaveBrushSets()
{
    // Without a picker no sets were loaded, so there is nothing to write.
    if (!picker) return;
    const std::vector<std::string> failed = picker->sets.Save(ProgramHost().ProgramFolder());
    if (failed.empty()) return;
    ShowMessageBox(this, ProgramHost().UiText(kTextBrushSetsUnsaved) + "\n" + FileList(failed), kMbIconWarning, kMbOk);
}

int TFormBrush::ListTop() const
{
    // ShowPage shows one panel at a time, so the list starts below the brush panel or below the
    // texture panel, and with both hidden at row 0.
    return (PanelBrush->Visible() ? PanelBrush->Height() : 0) + (PanelTexture->Visible() ? PanelTexture->Height() : 0);
}

bool TFormBrush::BrushListDimmed() const
{
    const TMangaToolState* tool = ProgramHost().ToolState();
    // This affects only how the list is drawn; the mouse handlers do not ask for it, so a dimmed
    // list still takes clicks.
    return tool && (tool->Is(kToolBrush, 2) || tool->Is(kToolBrush, 3));
}

void TFormBrush::FormResize(TObject*)
{
    if (!picker) return;
    ComboBoxBrush->Left = PanelBrush->Width() - kComboWidth - 2;
    // Leaves the 6 columns of kPreviewLeft on both sides and 2 more: a panel 219 wide gives a
    // preview of 205.
    PaintBoxBrush->Width = std::max(1, PanelBrush->Width() - 2 * kPreviewLeft - 2);
    // The scroll bar's 17 columns are left free. The lower limit of 1 keeps the pictures from
    // getting an empty or negative size in a very small window.
    const int listWidth = std::max(1, ClientWidth() - kScrollWidth);
    const int listHeight = std::max(1, ClientHeight() - StatusBar->Height() - ListTop());
    // Stays 1 on the texture page as long as no page has been handed in, so the scroll bar is
    // still set up with a usable count.
    int rows = 1;
    if (page == kBrushPage) {
        picker->view.Resize(listWidth, listHeight, PaintBoxBrush->Width(), PaintBoxBrush->Height());
        rows = picker->view.grid.Rows(listWidth, picker->view.Count());
    } else if (texturePage_) {
        texturePage_->Resize(listWidth, listHeight, ListTop());
        rows = texturePage_->Rows();
    }
    // Has to come before Redraw, which takes the scroll position from this bar.
    SetupScrollBar(ScrollBarY, rows, CListGrid::kRowPitch, listHeight);
    Redraw();
}

void TFormBrush::Redraw()
{
    if (!picker) return;
    if (page == kBrushPage) {
        CMangaBrushListView& view = picker->view;
        view.grid.scrollPos = ScrollBarY->Position;
        view.Draw(BrushListDimmed());
        view.list.PaintToWindow(Surface(), 0, ListTop());
        view.preview.PaintToWindow(PaintBoxBrush->Surface(), 0, 0);
        // From now on ShowDrawnPage may copy these two pictures instead of drawing them again.
        brushListDrawn_ = true;
    } else if (texturePage_) {
        texturePage_->SetScroll(ScrollBarY->Position);
        // The texture page draws straight onto the window and leaves no picture here, which is why
        // ShowDrawnPage calls Redraw for it.
        texturePage_->Draw(Surface());
    }
    UpdateNameLabels();
}

void TFormBrush::ShowDrawnPage()
{
    // Every change of the list, its size included, draws it at once.
    if (!picker || page != kBrushPage || !brushListDrawn_) {
        Redraw();
        return;
    }
    picker->view.list.PaintToWindow(Surface(), 0, ListTop());
    picker->view.preview.PaintToWindow(PaintBoxBrush->Surface(), 0, 0);
}

void TFormBrush::UpdateNameLabels()
{
    if (!picker) return;
    // The texture page supplies its own status text, and the brush name label is left alone, as
    // its panel is hidden then.
    if (page == kTexturePage) {
        StatusBar->SimpleText = texturePage_ ? texturePage_->UpdateLabels() : "";
        return;
    }
    CMangaBrushListView& view = picker->view;
    if (view.Count() == 0) {
        LabelBrushName->Caption = "";
        StatusBar->SimpleText = "";
        return;
    }
    if (view.grid.selected < view.Count()) LabelBrushName->Caption = picker->NameLabel();
    const int hover = view.grid.hover;
    // The hover is -1 when the pointer is on no brush; the range check also covers a hover left
    // over from a longer list.
    StatusBar->SimpleText = hover >= 0 && hover < view.Count() ? (*view.Brushes())[hover]->name : "";
}

bool TFormBrush::TrackHover()
{
    if (!picker) return false;
    const TPoint p = ScreenToClient(TPoint{QCursor::pos().x(), QCursor::pos().y()});
    const int top = ListTop();
    // Counts only the list itself: the panel above it, the scroll bar and the status line are
    // outside.
    const bool inside = p.X >= 0 && p.X < picker->view.list.width && p.Y >= top && p.Y < top + picker->view.list.height;
    // Runs once when the pointer leaves, not on every call while it is elsewhere. Both pages drop
    // their hover, whichever is shown.
    if (!inside && pointerInside) {
        picker->view.SetHover(-1);
        if (texturePage_) texturePage_->LeaveList();
        StatusBar->SimpleText = "";
        Redraw();
    }
    pointerInside = inside;
    return inside;
}

void TFormBrush::SyncPageWithTool()
{
    const TMangaToolState* tool = ProgramHost().ToolState();
    if (!tool) return;
    // Tools of other categories leave the page as it is.
    if (tool->category == kToolSelect) ShowPage(kTexturePage);
    else if (tool->category == kToolBrush) ShowPage(kBrushPage);
}

void TFormBrush::ShowPage(int newPage)
{
    const bool textures = newPage == kTexturePage;
    PanelBrush->Visible = !textures;
    PanelTexture->Visible = textures;
    BrushItem->Visible = !textures;
    TextureItem->Visible = textures;
    StatusBar->SimpleText = "";
    SetDragAcceptFiles(textures);
    // Set before the two calls below, since both read it. The panels were switched earlier for the
    // same reason: FormResize asks ListTop which of them is visible.
    page = newPage;
    TitlePage();
    FormResize(this);
}

void TFormBrush::TitlePage()
{
    Caption = ProgramHost().UiText(page == kTexturePage ? kTextTexture : kTextBrush);
}

void TFormBrush::ApplySelectedBrush()
{
    if (picker) picker->ApplySelectedBrush();
}

void TFormBrush::SelectPreviousBrush()
{
    if (!picker) return;
    picker->SelectPreviousBrush();
    Redraw();
}

void TFormBrush::SelectNextBrush()
{
    if (!picker) return;
    picker->SelectNextBrush();
    Redraw();
}

void TFormBrush::PasteSelectedTexture()
{
    if (texturePage_) texturePage_->PasteSelected();
}

bool TFormBrush::EditSelectedBrush()
{
    // False means that nothing was edited, either because the dialog could not open or because it
    // was cancelled. BrushAddItemClick takes it as the sign to undo its new brush.
    if (!picker || picker->Brushes().empty() || !FormBrushDesign) return false;
    CMangaBrushListView& view = picker->view;
    view.NewSeed();
    CBrushInfo* brush = GetSelectedBrush();
    if (!brush) return false;
    // A copy by value, taken before the dialog can touch the record, for the way back after
    // Cancel.
    const CBrushInfo before(*brush);
    FormBrushDesign->EditedBrush = brush;
    FormBrushDesign->LoadFromBrush(*brush);
    const bool ok = FormBrushDesign->ShowModal() == mrOk;
    if (ok) {
        // The fields are stored first, so that the brush is applied with its final values.
        FormBrushDesign->StoreToBrush(*brush);
        picker->ApplySelectedBrush();
    } else {
        // The dialog edits the record live.
        brush->Assign(before);
    }
    // The record may be deleted later, so the dialog must not keep pointing to it.
    FormBrushDesign->EditedBrush = nullptr;
    // Needed after Cancel as well, since the record has just been put back to its former values.
    view.UpdatePreview();
    Redraw();
    return ok;
}

// The forbidding cursor tells that a click on the preview would open nothing.
void TFormBrush::UpdateBrushCursor() { PaintBoxBrush->Cursor = GetSelectedBrush() ? crHandPoint : crNo; }

void TFormBrush::BrushItemClick(TObject*)
{
    // Worked out whenever the menu opens, so no other method has to keep these items up to date.
    BrushDeleteItem->Enabled = picker && picker->CanDelete();
    const bool editable = picker && picker->CanEdit();
    BrushCopyItem->Enabled = editable;
    BrushPropertyItem->Enabled = editable;
}

void TFormBrush::BrushAddItemClick(TObject*)
{
    if (!picker || !picker->BeginAdd()) return;
    // EditSelectedBrush works on the selection, so BeginAdd has to leave the new brush selected.
    // Cancelling the dialog takes that brush out again.
    if (!EditSelectedBrush()) picker->CancelAdd();
    FormResize(this);
}

void TFormBrush::BrushCopyItemClick(TObject*)
{
    // The copy is made without opening the dialog; the layout follows only if a brush was really
    // added, as the list may then need another row.
    if (picker && picker->CopySelected()) FormResize(this);
}

void TFormBrush::BrushDeleteItemClick(TObject*)
{
    const CBrushInfo* brush = picker ? GetSelectedBrush() : nullptr;
    if (!brush) return;
    if (ShowMessageBox(this, kDeleteQuestion + brush->name, kMbIconInformation, kMbOkCancel) != kAnswerOk) return;
    // The name was read for the question above; from here on brush must not be used, because its
    // record is being deleted.
    picker->DeleteSelected();
    FormResize(this);
}

void TFormBrush::ComboBoxBrushSelect(TObject*)
{
    if (!picker) return;
    // The position in the box is the set number. The other set may hold a different number of
    // brushes, hence the full FormResize at the end.
    picker->SelectSet(ComboBoxBrush->ItemIndex);
    UpdateNameLabels();
    UpdateBrushCursor();
    FormResize(this);
}

void TFormBrush::OnBrushViewEvent(const TListViewResult& result)
{
    // Other results, such as those of plain pointer moves, do not reach the picker and do not
    // bring up the wait cursor. That cursor lasts until wait goes out of scope.
    if (result.code != kListChanged) return;
    CWaitCursor wait;
    picker->OnViewResult(result);
    Redraw();
    UpdateNameLabels();
}

void TFormBrush::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // With a transform pending the host is asked first; if it answers false, the press is dropped.
    if (!picker || !ProgramHost().ConfirmPendingTransform()) return;
    rightButton = Button == mbRight;
    // The right button drags brushes into a new order; the other buttons select.
    const int mode = rightButton ? kListModeReorder : kListModeSelect;
    if (page == kBrushPage) {
        // Brought up to date before the position is looked up, so that the press meets the row
        // that is seen under the pointer.
        picker->view.grid.scrollPos = ScrollBarY->Position;
        OnBrushViewEvent(picker->view.MouseDown(X, Y, mode));
    } else if (texturePage_) {
        texturePage_->SetScroll(ScrollBarY->Position);
        texturePage_->MouseDown(X, Y, mode);
    }
    Redraw();
}

void TFormBrush::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    if (!picker) return;
    if (page == kBrushPage) {
        // The same applies here: with an old scroll position the hover would land on a different
        // row from the one shown.
        picker->view.grid.scrollPos = ScrollBarY->Position;
        OnBrushViewEvent(picker->view.MouseMove(X, Y));
    } else if (texturePage_) {
        texturePage_->SetScroll(ScrollBarY->Position);
        texturePage_->MouseMove(X, Y);
    }
    Redraw();
}

void TFormBrush::FormMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    if (!picker) return;
    if (page == kBrushPage) {
        OnBrushViewEvent(picker->view.MouseUp());
        // The press cleared the hover, but the pointer still rests on its
        // brush: a double click that follows without a move opens it.
        picker->view.MouseMove(X, Y);
    } else if (texturePage_) {
        texturePage_->MouseUp();
    }
    Redraw();
}

void TFormBrush::FormDblClick(TObject*)
{
    // A hover of -1 means the pointer is on no brush, so a double click on empty space opens
    // nothing. This relies on FormMouseUp having found the hover again after the press.
    if (picker && page == kBrushPage && picker->view.grid.hover != -1) EditSelectedBrush();
}

}  // namespace vorn
