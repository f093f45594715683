/*
 * Runs the tool window that lists the fills of the selected object and lets the user delete or
 * reshape them. Each handler asks Target() afresh for the active document, view and undo, so
 * nothing here holds on to a selection. CMangaViewFiller draws the rows into its own image and
 * interprets the mouse; the form copies that image to its surface and passes the returned refresh
 * masks to the program. A timer decides whether the window shows, and edits go through the
 * undo-aware fill commands.
 */
#include "layerpanels/gui/object_filler_win.h"

#include <QMargins>
#include <QRect>

#include "commands/edit_change.h"
#include "commands/fill_edits.h"
#include "document/manga_engine.h"
#include "document/refresh_flags.h"
#include "foundation/config_file.h"
#include "foundation/ui_text_id.h"
#include "layerpanels/gui/filler_property_win.h"
#include "platform/gui/menus.h"
#include "platform/gui/page_control.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/text_controls.h"
#include "platform/gui/timer.h"
#include "platform/system_hooks.h"
#include "view/gui/scroll_bar_setup.h"
#include "view/gui/tool_window_input.h"
#include "view/gui/tool_window_place.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"

namespace vorn {

TFormObjectFiller* FormObjectFiller = nullptr;

namespace {

constexpr const char* kSection = "ObjectFillerWindow";
constexpr int kScrollBarWidth = 17;

// The window manager's frame around a window's own area; none until the
// window was first shown.
QMargins FrameMargins(const TForm& form)
{
    // Each margin is the gap between the two rectangles on one side: an outer left of 100 and an
    // own left of 108 give 8. While both rectangles coincide, all four are 0.
    const QRect outer = form.Bounds(), own = form.Place();
    return QMargins(own.left() - outer.left(), own.top() - outer.top(), outer.right() - own.right(),
                    outer.bottom() - own.bottom());
}

// Not owned: nothing here deletes it, so whoever installs a host must keep it alive until another
// one or null is installed.
IObjectFillerHost* installedHost = nullptr;

}  // namespace

IObjectFillerHost* GetObjectFillerHost()
{
    return installedHost;
}

void SetObjectFillerHost(IObjectFillerHost* host)
{
    installedHost = host;
}

TFormObjectFiller::TFormObjectFiller() : TForm(fsStayOnTop)
{
    Name = "FormObjectFiller";
    Caption = "オブジェクトの塗り設定";
    BorderStyle = bsSizeToolWin;
    // It shows and hides itself with the object it lists; a title bar
    // button would only minimise the main window along with it.
    BorderIcons = false;
    ClientWidth = 230;
    ClientHeight = 344;
    MainMenu = new TMainMenu(this);
    FillItem = new TMenuItem(MainMenu);
    FillItem->Caption = "塗り(&F)";
    FillItem->OnClick = Handler(this, &TFormObjectFiller::FillItemClick);
    FillDeleteItem = new TMenuItem(FillItem);
    FillDeleteItem->Caption = "削除(&D)";
    FillDeleteItem->OnClick = Handler(this, &TFormObjectFiller::FillDeleteItemClick);
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    StatusBar->Height = 19;
    ScrollBarY = new TScrollBar(this, sbVertical);
    ScrollBarY->Align = alRight;
    ScrollBarY->Width = kScrollBarWidth;
    ScrollBarY->Enabled = false;
    ScrollBarY->PageSize = 0;
    ScrollBarY->OnScroll = [this](TObject*, TScrollCode, int&) { RedrawList(); };
    ScrollBarY->OnChange = [this](TObject*) { RedrawList(); };
    TimerVisible = new TTimer(this);
    TimerVisible->Interval = kVisibilityMs;
    TimerVisible->OnTimer = Handler(this, &TFormObjectFiller::TimerVisibleTimer);
    OnCreate = Handler(this, &TFormObjectFiller::FormCreate);
    // The list exists only from FormCreate until here. Paint, resize and mouse handlers test it
    // for null because they may run outside that span.
    OnDestroy = [this](TObject*) { list.reset(); };
    OnPaint = [this](TObject*) { RedrawList(); };
    OnResize = Handler(this, &TFormObjectFiller::FormResize);
    OnMouseDown = Handler(this, &TFormObjectFiller::FormMouseDown);
    OnMouseMove = Handler(this, &TFormObjectFiller::FormMouseMove);
    OnMouseUp = Handler(this, &TFormObjectFiller::FormMouseUp);
    OnDblClick = Handler(this, &TFormObjectFiller::FormDblClick);
    ForwardToolWindowInput(*this, ProgramWindowInput());
}

TFormObjectFiller::~TFormObjectFiller() = default;

void TFormObjectFiller::FormCreate(TObject*)
{
    list = std::make_unique<CMangaViewFiller>();
    list->uiText = [](uint8_t id) { return ProgramHost().UiText(id); };
    CConfigFile* config = ProgramHost().Config();
    if (config && LoadToolWindowPlace(*this, *config, kSection, TPlaceSize::kClient)) {
        startVisible = true;
        config->GetBool(kSection, "Visible", startVisible);
        // This only sets the opening state; from then on the timer shows or hides the window by
        // ShouldShow.
        if (startVisible) Show();
    } else {
        ResetPlacement();
    }
}

// Collects the active document, its view and its undo in one value. Without an active controller
// the target stays as it was initialised, and a controller without a view gives a null document,
// so callers must check what they use.
TFillerTarget TFormObjectFiller::Target() const
{
    TFillerTarget target;
    if (CMangaEvent* event = ProgramHost().ActiveController()) {
        target.document = event->view ? event->view->engine : nullptr;
        target.view = event->view;
        target.undo = event->undo;
    }
    return target;
}

TFillerEntries* TFormObjectFiller::GetActiveFiller() const { return Target().Fills(); }

void TFormObjectFiller::Send(uint32_t mask) const
{
    if (mask) ProgramHost().UpdateWindows(mask);
}

// Gives the window its default height and, if there is an object window, that window's width and a
// place directly above it. The size is set first because the new top edge is computed from the
// resulting height.
void TFormObjectFiller::ResetPlacement()
{
    const TForm* object = GetObjectFillerHost() ? GetObjectFillerHost()->ObjectWindow() : nullptr;
    if (object) ClientWidth = object->ClientWidth();
    ClientHeight = kDefaultClientHeight;
    if (!object) return;
    // Frame on frame above the object window. The window shows only while
    // an object has fills, so its frame may not be known yet: it gets the
    // frame of the object window, a tool window of the same kind.
    QMargins frame = FrameMargins(*this);
    // Null margins mean all four are 0, the sign that this window has no known frame yet.
    if (frame.isNull()) frame = FrameMargins(*object);
    const QRect below = object->Bounds();
    QRect place = Place();
    // Place is the area inside the frame, so the frame is added on the left and subtracted at the
    // bottom. With the object window's top at 300, a bottom frame of 8 and a height of 128, the
    // top becomes 164: 164 + 128 + 8 is 300 again, and the frames touch.
    place.moveTo(below.left() + frame.left(), below.top() - frame.bottom() - place.height());
    SetPlace(place);
}

void TFormObjectFiller::SavePlacement()
{
    CConfigFile* config = ProgramHost().Config();
    if (!config) return;
    StoreToolWindowPlace(*this, *config, kSection, TPlaceSize::kClient);
    // Visible() would be the wrong value to store, since the timer changes it with the selected
    // object.
    config->SetBool(kSection, "Visible", startVisible);
}

void TFormObjectFiller::FormResize(TObject*)
{
    if (!list) return;
    // The rows get what the scroll bar and status bar leave over: a client area of 230 by 344 with
    // bars of 17 and 19 gives 212 by 325.
    const int width = ClientWidth() - ScrollBarY->Width() - 1;
    const int height = ClientHeight() - StatusBar->Height();
    if (TFillerEntries* fills = GetActiveFiller()) {
        list->Resize(width, height);
        // The range is set before the position is clamped, because a taller window or fewer
        // entries can leave the old position past the new end. Without an active filler, the list
        // and the bar keep their last setup.
        SetupScrollBar(ScrollBarY, fills->count, CMangaViewFiller::kRowHeight, height);
        ClampScrollBarPosition(ScrollBarY);
    }
    RedrawList();
}

void TFormObjectFiller::RedrawList()
{
    if (!list) return;
    // The scroll position has to reach the list before Draw, which renders the image that is then
    // copied to the window.
    list->scroll = ScrollBarY->Position;
    list->Draw(GetActiveFiller());
    list->listImage.PaintToWindow(Surface(), 0, 0);
}

bool TFormObjectFiller::ShouldShow() const
{
    // The null test comes first because the later conditions read the object. The host is tested
    // as well, so without one the window stays hidden.
    const CMangaVector* object = Target().Object();
    return object && object->prop.CanHaveFill() && object->filler.entries.count > 0 && GetObjectFillerHost() &&
           GetObjectFillerHost()->ObjectWindowVisible();
}

void TFormObjectFiller::TimerVisibleTimer(TObject*)
{
    // Show and Hide are called only when the state differs, so a tick that finds nothing changed
    // does nothing.
    const bool show = ShouldShow();
    if (show && !Visible()) Show();
    else if (!show && Visible()) Hide();
}

void TFormObjectFiller::FillItemClick(TObject*)
{
    const TFillerTarget target = Target();
    const TFillerEntries* fills = target.Fills();
    // The state is worked out at each click on the menu, as the selection or the layer's lock may
    // have changed since the last one.
    FillDeleteItem->Enabled = fills && fills->count > 0 && target.Editable();
}

void TFormObjectFiller::AfterFillChange(const TFillerTarget& target, uint32_t change) const
{
    target.RenderView();
    Send(RefreshForChange(change));
}

void TFormObjectFiller::FillDeleteItemClick(TObject*)
{
    const TFillerTarget target = Target();
    if (!target.undo || !target.document) return;
    const uint32_t change = DeleteCurrentFill(*target.document, target.undo);
    // A deletion that changed nothing causes neither a render nor a refresh.
    if (change != kChangeNone) AfterFillChange(target, change);
}

void TFormObjectFiller::FormDblClick(TObject*)
{
    if (!list || !FormFillerProperty) return;
    const TFillerTarget target = Target();
    TFillerEntries* fills = target.Fills();
    // The index is kept beside the entry: the entry only fills the dialog, while the edit after OK
    // addresses the fill by index.
    const int32_t index = list->DblClick(fills);
    CFillerInfo* entry = fills ? fills->Get(index) : nullptr;
    if (!entry) return;
    if (!target.Editable()) {
        // As the object window's property edit: a locked layer is only reported.
        ShowMessageBox(nullptr, ProgramHost().UiText(kTextLayerLocked), kMbIconWarning, kMbOk);
        return;
    }
    TFormFillerProperty& dialog = *FormFillerProperty;
    const bool gradient = entry->kind == CFillerInfo::kGradient;
    // Only a gradient entry presets the three boxes and the page; for other kinds they stay as
    // they are. The two preview colours are taken from the entry either way, and UpdatePreview
    // follows once all of them are set.
    if (gradient) {
        dialog.ComboBoxGradType->ItemIndex = entry->gradient.shape;
        dialog.ComboBoxGradFill->ItemIndex = entry->gradient.source;
        dialog.ComboBoxGradWrap->ItemIndex = entry->gradient.wrap;
        dialog.PageControl->ActivePageIndex = 0;
    }
    dialog.previewColor0 = entry->gradient.c0;
    dialog.previewColor1 = entry->gradient.c1;
    dialog.UpdatePreview();
    if (dialog.ShowModal() != mrOk) return;
    AfterFillChange(target, ReshapeFillGradient(*target.document, target.undo, index, dialog.ChosenGradient()));
}

void TFormObjectFiller::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    if (!list) return;
    list->pointerX = X;
    list->pointerY = Y;
    const TFillerTarget target = Target();
    // Remembered for every button, so that later moves and the release can tell whether the same
    // view is still in front.
    pressedOn_ = target.view;
    Send(list->MouseDown(target, X, Y, Button == mbLeft));
    list->listImage.PaintToWindow(Surface(), 0, 0);
}

void TFormObjectFiller::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    if (!list) return;
    const TFillerTarget target = Target();
    // This must come before the list sees the move: a row pressed in one document would otherwise
    // be dragged among the entries of another. FormMouseUp keeps the same order, so a release
    // there moves nothing.
    EndDragUnlessOn(target.view);
    Send(list->MouseMove(target.Fills(), X, Y));
    list->listImage.PaintToWindow(Surface(), 0, 0);
}

void TFormObjectFiller::FormMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    if (!list) return;
    const TFillerTarget target = Target();
    EndDragUnlessOn(target.view);
    Send(list->MouseUp(target, X, Y, Button == mbLeft));
    list->listImage.PaintToWindow(Surface(), 0, 0);
}

void TFormObjectFiller::EndDragUnlessOn(const CMangaView* view)
{
    // The remembered view is only compared, never dereferenced, so it may point to one closed
    // since the press.
    if (view != pressedOn_) list->pressed = -1;
}

}  // namespace vorn
