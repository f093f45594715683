/*
 * Runs the floating layer window: a row list drawn on the form itself, with blend mode, opacity,
 * lock and protect controls in a panel above it. Input goes to List or to the slider, changes are
 * committed with the document's undo history, and the returned flags tell the host which windows
 * to refresh. SyncLayerControls carries the state the other way, from the active layer into the
 * controls. A row press and an opacity slide remember the document they began on in pressedOn_ and
 * slidOn_, so they are dropped when another document comes to the front.
 */
#include "layerpanels/gui/layer_win.h"

#include <QCursor>
#include <QRect>

#include <algorithm>

#include "commands/edit_change.h"
#include "commands/layer_list_edits.h"
#include "commands/layer_property.h"
#include "document/manga_engine.h"
#include "document/refresh_flags.h"
#include "document/undo_history.h"
#include "foundation/config_file.h"
#include "foundation/ui_text_id.h"
#include "layerpanels/layer_kind_icons.h"
#include "layerpanels/layer_window_texts.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "view/gui/scroll_bar_setup.h"
#include "view/gui/tool_window_place.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"

namespace vorn {

TFormLayer* FormLayer = nullptr;

namespace {

constexpr const char* kSection = "LayerWindow";
constexpr int kDefaultWidth = 244, kDefaultHeight = 280;
constexpr int kDefaultRows = 5;  // list rows the first-start place shows
// Interface texts of the blend modes in item order: normal, multiply, add,
// inverse.
constexpr uint8_t kModeItemText[] = {kTextModeNormal, kTextModeMultiply, kTextModeAdd, kTextModeInverse};

// The list's scroll bar is the window's own.
class CScrollBarOfList : public CListScroll {
public:
    // Lets the list drive the window's scroll bar through the CListScroll interface. The bar is
    // borrowed: it is made in BuildControls, and this class does not delete it.
    explicit CScrollBarOfList(TScrollBar* bar) : bar_(bar) {}
    int32_t GetPosition() const override { return bar_->Position(); }
    void Setup(int32_t count, int32_t step, int32_t visible) override
    {
        SetupScrollBar(bar_, count, step, visible);
        // A list that got shorter can leave the old position past its new end, so the position is
        // clamped after the new range is set.
        ClampScrollBarPosition(bar_);
    }

private:
    TScrollBar* bar_;
};

std::string UIText(uint8_t id)
{
    return ProgramHost().UiText(id);
}

}  // namespace

TFormLayer::TFormLayer() : TForm(fsStayOnTop)
{
    Name = "FormLayer";
    Caption = "レイヤー";
    BorderStyle = bsSizeToolWin;
    ClientWidth = 236;
    ClientHeight = 324;
    Font->Name = "ＭＳ Ｐゴシック";
    Font->Height = 12;
    BuildControls();
    BuildMenus();
    // Has to follow BuildControls, which makes ScrollBarY; the adapter keeps that pointer.
    scroll_ = std::make_unique<CScrollBarOfList>(ScrollBarY);
    for (int slot = 0; slot < CMangaViewLayer::kIconSlots; ++slot) DrawLayerKindIcon(KindIcons[slot], slot);

    OnCreate = Handler(this, &TFormLayer::FormCreate);
    OnClose = Handler(this, &TFormLayer::FormClose);
    OnResize = Handler(this, &TFormLayer::FormResize);
    // A window shown again lays out its list for the size it has now.
    OnShow = [this](TObject*) {
        FormResize(this);
        SyncLayerControls();
    };
    OnPaint = Handler(this, &TFormLayer::FormPaint);
    OnMouseDown = Handler(this, &TFormLayer::FormMouseDown);
    OnMouseMove = Handler(this, &TFormLayer::FormMouseMove);
    OnMouseUp = Handler(this, &TFormLayer::FormMouseUp);
    OnDblClick = Handler(this, &TFormLayer::FormDblClick);
    OnMouseWheelDown = Handler(this, &TFormLayer::FormMouseWheelDown);
    OnMouseWheelUp = Handler(this, &TFormLayer::FormMouseWheelUp);
    OnKeyDown = Handler(this, &TFormLayer::FormKeyDown);
    OnKeyUp = Handler(this, &TFormLayer::FormKeyUp);
}

TFormLayer::~TFormLayer() = default;

void TFormLayer::BuildControls()
{
    Panel = new TPanel(this);
    Panel->Align = alTop;
    Panel->Height = kPanelHeight;
    LabelMode = new TLabel(Panel);
    LabelMode->SetBounds(4, 6, 42, 12);
    LabelMode->Caption = "Mode";
    ComboBoxMode = new TComboBox(Panel);
    ComboBoxMode->SetBounds(48, 2, 86, 20);
    ComboBoxMode->TabStop = false;
    LabelAlpha = new TLabel(Panel);
    LabelAlpha->SetBounds(4, 30, 42, 12);
    LabelAlpha->Caption = "Opacity";
    PaintBoxAlpha = new TPaintBox(Panel);
    PaintBoxAlpha->SetBounds(48, 28, 80, 17);
    LabelAlphaValue = new TLabel(Panel);
    LabelAlphaValue->SetBounds(131, 30, 32, 12);
    LabelAlphaValue->Caption = "100%";
    CheckBoxProtect = new TCheckBox(Panel);
    CheckBoxProtect->SetBounds(137, 2, 98, 20);
    CheckBoxProtect->Caption = "透明度保護";
    CheckBoxProtect->TabStop = false;
    CheckBoxLock = new TCheckBox(Panel);
    CheckBoxLock->SetBounds(166, 26, 68, 20);
    CheckBoxLock->Caption = "ロック";
    CheckBoxLock->TabStop = false;
    for (TControl* c : {static_cast<TControl*>(LabelMode), static_cast<TControl*>(LabelAlpha),
                        static_cast<TControl*>(LabelAlphaValue), static_cast<TControl*>(CheckBoxProtect),
                        static_cast<TControl*>(CheckBoxLock)})
        c->Font->Height = 11;
    ScrollBarY = new TScrollBar(this, sbVertical);
    ScrollBarY->Align = alRight;
    ScrollBarY->Width = 17;
    ScrollBarY->Enabled = false;
    ScrollBarY->PageSize = 0;
    ScrollBarY->TabStop = false;
    StatusBar = new TStatusBar(this);
    StatusBar->Align = alBottom;
    StatusBar->Height = 19;
    StatusBar->SimplePanel = true;

    PaintBoxAlpha->OnMouseDown = Handler(this, &TFormLayer::PaintBoxAlphaMouseDown);
    PaintBoxAlpha->OnMouseMove = Handler(this, &TFormLayer::PaintBoxAlphaMouseMove);
    PaintBoxAlpha->OnMouseUp = Handler(this, &TFormLayer::PaintBoxAlphaMouseUp);
    PaintBoxAlpha->OnPaint = [this](TObject*) { RedrawOpacityBar(); };
    ComboBoxMode->OnSelect = Handler(this, &TFormLayer::ComboBoxModeSelect);
    CheckBoxLock->OnClick = Handler(this, &TFormLayer::CheckBoxLockClick);
    CheckBoxProtect->OnClick = Handler(this, &TFormLayer::CheckBoxProtectClick);
    // Scrolling needs nothing but a redraw, as the list reads the position from the bar through
    // scroll_.
    ScrollBarY->OnChange = [this](TObject*) { RedrawList(); };
}

void TFormLayer::FormCreate(TObject*)
{
    AlphaBar.SetBounds(0, 0, PaintBoxAlpha->Width(), PaintBoxAlpha->Height());
    AlphaBar.SetRange(0.0, 255.0);
    AlphaBar.AddValue(255.0);
    // The list lies on the form's surface below the panel, so it is given the panel's height as
    // its top. The mouse handlers subtract the same height: with a panel 50 high, a press at Y =
    // 80 reaches the list as 30.
    List.Attach(scroll_.get(), Panel->Height());
    List.SetTextSource(UIText);
    // Starts from the window's present place, marked visible, and lets the configuration overwrite
    // it. Without a configuration or a readable entry the window goes to its default place
    // instead.
    TToolWindowPlace place{PlaceRect(*this), true};
    CConfigFile* config = ProgramHost().Config();
    if (config && ReadToolWindowPlace(*config, kSection, MonitorRects(), place)) {
        const NRECT& r = place.rect;
        // The stored top goes through the host's clamp before it is used; the left edge and the
        // size are taken as they were read.
        SetPlace(QRect(r.x, ProgramHost().ClampToolWindowTop(r.y), r.width, r.height));
        WantVisible = place.visible;
        if (WantVisible) Show();
    } else {
        ResetPlacement();
    }
    // The list gets pointers to the icons drawn in the constructor, so KindIcons has to stay in
    // place as long as the list uses them.
    for (int slot = 0; slot < CMangaViewLayer::kIconSlots; ++slot) List.SetKindIcon(&KindIcons[slot], slot);
    // Does nothing while the window is hidden; in that case the OnShow handler lays the list out
    // later.
    FormResize(this);
    hooks_[0].Attach(this, ComboBoxMode);
    hooks_[1].Attach(this, CheckBoxProtect);
    hooks_[2].Attach(this, CheckBoxLock);
}

// Closing clears the wish to be visible, which SavePlacement stores, so the window stays hidden at
// the next start.
void TFormLayer::FormClose(TObject*, TCloseAction&) { WantVisible = false; }

CMangaEvent* TFormLayer::ActiveEvent() const
{
    CMangaEvent* event = ProgramHost().ActiveController();
    return event && event->view && event->view->engine ? event : nullptr;
}

CMangaEngine* TFormLayer::ActiveDocument() const
{
    CMangaEvent* event = ActiveEvent();
    return event ? event->view->engine : nullptr;
}

CMangaLayer* TFormLayer::ActiveLayer() const
{
    CMangaEngine* document = ActiveDocument();
    return document ? document->GetActiveLayer() : nullptr;
}

// A hidden window gives the list a null surface to draw on.
CWindowSurface* TFormLayer::ListSurface() const { return Visible() ? Surface() : nullptr; }

void TFormLayer::FormResize(TObject*)
{
    if (!Visible()) return;
    CMangaEvent* event = ActiveEvent();
    // The list gets what the other controls leave over: a client width of 236 less the 17 of the
    // scroll bar is 219, and the height loses the status bar and the panel.
    List.Resize(event ? event->view : nullptr, ClientWidth() - ScrollBarY->Width(),
                ClientHeight() - StatusBar->Height() - Panel->Height());
    RedrawList();
}

void TFormLayer::FormPaint(TObject*) { RedrawList(); }

void TFormLayer::RedrawList()
{
    if (!Visible()) return;
    CMangaEvent* event = ActiveEvent();
    // A press that belongs to another document is ended before the list is drawn with the view now
    // in front.
    EndDragUnlessOn(event);
    List.Draw(Surface(), event ? event->view : nullptr);
    RedrawOpacityBar();
}

void TFormLayer::RedrawOpacityBar() { AlphaBar.Paint(PaintBoxAlpha->Surface()); }

void TFormLayer::SyncLayerControls()
{
    // Setting the boxes runs their click handlers, which write the ticks back
    // into the layer: a layer that cannot keep protect-alpha loses it here.
    if (const CMangaLayer* layer = ActiveLayer()) {
        ComboBoxMode->Enabled = true;
        // The items are added only to an empty list. That is the case at the first layer, after a
        // time without one, and after RefillModeList.
        if (ComboBoxMode->Items->Count() == 0) {
            for (uint8_t id : kModeItemText) ComboBoxMode->Items->Add(UIText(id));
        }
        ComboBoxMode->ItemIndex = layer->prop.mode;
        AlphaBar.SetValue(0, layer->prop.alpha);
        LabelAlphaValue->Caption = OpacityText(layer->prop.alpha);
        LabelAlphaValue->Visible = true;
        CheckBoxLock->Enabled = true;
        CheckBoxLock->Checked = layer->prop.locked;
        // Only a 32-bit layer can protect its alpha, so for other kinds the box is cleared as well
        // as disabled.
        const bool colour = layer->kind == kLayer32;
        CheckBoxProtect->Enabled = colour;
        CheckBoxProtect->Checked = colour && layer->prop.protectAlpha;
    } else {
        ComboBoxMode->Items->Clear();
        ComboBoxMode->Enabled = false;
        AlphaBar.SetValue(0, 255);
        LabelAlphaValue->Caption = "255";
        LabelAlphaValue->Visible = false;
        CheckBoxProtect->Enabled = false;
        CheckBoxProtect->Checked = false;
        CheckBoxLock->Enabled = false;
        CheckBoxLock->Checked = false;
    }
    RedrawOpacityBar();
}

// Emptying the list first makes SyncLayerControls fetch the item texts from the host again and
// then select the layer's mode.
void TFormLayer::RefillModeList()
{
    ComboBoxMode->Items->Clear();
    SyncLayerControls();
}

void TFormLayer::ScrollToActiveLayer()
{
    CMangaEngine* document = ActiveDocument();
    if (ScrollBarY->Enabled() && document) {
        // The last layer stands in the top row, so the index is counted from the end: with 10
        // layers and current index 7 there are 10 - 7 - 1 = 2 rows above it, and the position is
        // two row heights.
        const int position = (document->layers.count - document->layers.GetCurrentIndex() - 1) *
                             CMangaViewLayer::kRowHeight;
        // Limited to the last full page, so a layer near the bottom does not scroll the list past
        // its end.
        SetScrollBarPosition(ScrollBarY, std::min(position, ScrollBarY->Max() - GetScrollBarPage(ScrollBarY)));
    }
    RedrawList();
}

void TFormLayer::UpdateMemoryStatus()
{
    std::string text;
    if (CMangaEvent* event = ActiveEvent()) {
        const int64_t undo = event->undo ? event->undo->TotalSize() : 0;
        // The second number is a total: the document, its undo steps and the view's caches. The
        // undo size is thus part of both.
        text = MemoryStatusText(undo, event->view->engine->GetMemorySize() + undo + event->view->GetCacheBytes());
    }
    // The text is compared first, so calls that find the same numbers leave the status bar alone.
    if (StatusBar->SimpleText() != text) StatusBar->SimpleText = text;
}

void TFormLayer::ResetPlacement()
{
    // Shown first, so that its frame is known when it is laid out.
    WantVisible = true;
    if (!Visible()) Show();
    const NRECT main = ProgramHost().MainWindowPlace();
    const int statusBarHeight = ProgramHost().MainStatusBarHeight();
    const int height = std::max(kDefaultHeight, HeightForRows(kDefaultRows));
    // Puts the window into the lower right corner of the main window, above its status bar. With a
    // main window at 0, 0 of 1600 x 1000, a status bar of 20 and a height of 300, top is 1000 -
    // 300 - 20 - 4 = 676 and the left edge 1600 - 244 - 2 = 1354.
    const int top = main.y + main.height - height - statusBarHeight - 4;
    SetBounds(main.x + main.width - kDefaultWidth - 2, ProgramHost().ClampToolWindowTop(top), kDefaultWidth, height);
}

int TFormLayer::HeightForRows(int rows) const
{
    // Height less ClientHeight is what the frame and the caption take; panel, status bar and the
    // rows themselves are added to it.
    return Height() - ClientHeight() + Panel->Height() + StatusBar->Height() + rows * CMangaViewLayer::kRowHeight;
}

void TFormLayer::SavePlacement()
{
    CConfigFile* config = ProgramHost().Config();
    if (!config) return;
    // Stores WantVisible and not the present visibility, so a window that is hidden without having
    // been closed comes back at the next start.
    WriteToolWindowPlace(*config, kSection, TToolWindowPlace{PlaceRect(*this), WantVisible});
}

// Clears the list's hover mark once the pointer has left it. It asks for the pointer's global
// position, because a window gets no more moves after the pointer has gone.
void TFormLayer::TrackHover()
{
    // A press in progress is left alone, as a drag may well run outside the list.
    if (List.IsPressed() || !Visible()) return;
    const QPoint global = QCursor::pos();
    const TPoint p = ScreenToClient(TPoint{global.x(), global.y()});
    const CImage32& image = List.Image();
    // The right and bottom edges are outside: for an image 219 wide, X runs from 0 to 218.
    const bool inside = p.X >= 0 && p.X < image.width && p.Y >= Panel->Height() && p.Y < Panel->Height() + image.height;
    if (PointerInside && !inside) {
        CMangaEvent* event = ActiveEvent();
        // The position -1, -1 lies on no row. It is sent just once, at the step from inside to
        // outside, which keeps repeated calls from redrawing the list.
        List.MouseMove(event ? event->view : nullptr, -1, -1);
        RedrawList();
    }
    PointerInside = inside;
}

void TFormLayer::EndDragOf(const CMangaEvent* event)
{
    // The slide ends at the next move or release, with the slider showing
    // the document then in front.
    if (AlphaBar.Dragging && event == slidOn_) slidOn_ = nullptr;
    // The event is only compared and not followed, here and in the two functions that end a drag
    // or slide for a changed document. Clearing pressedOn_ keeps no pointer to a document that may
    // be going away.
    if (!List.IsPressed() || event != pressedOn_) return;
    List.EndLostPress();
    pressedOn_ = nullptr;
}

void TFormLayer::EndDragUnlessOn(const CMangaEvent* active)
{
    if (List.IsPressed() && active != pressedOn_) List.EndLostPress();
}

void TFormLayer::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // A pending transform is settled first; if the host answers no, the press is dropped before
    // any state has changed.
    if (!ProgramHost().ConfirmPendingTransform()) return;
    // The list's codes are 1 for right, 2 for middle and 0 for the rest. The code is kept so that
    // FormMouseUp reports the button that began the press.
    PressButton = Button == mbRight ? 1 : Button == mbMiddle ? 2 : 0;
    CMangaEvent* event = ActiveEvent();
    // Noted before the list gets the press, since a redraw during that call compares it with the
    // active event.
    pressedOn_ = event;
    const uint32_t mask = List.MouseDown(ListSurface(), event ? event->view : nullptr, event ? event->undo : nullptr, X,
                                         Y - Panel->Height(), PressButton);
    // A mask of 0 means that no window has to be refreshed.
    if (mask) ProgramHost().UpdateWindows(mask);
}

void TFormLayer::FormMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    // A question asked under a press (a pending transform's) takes its
    // release: the first move without a button ends that press.
    if (List.IsPressed() && !Shift.Contains(ssLeft) && !Shift.Contains(ssRight) && !Shift.Contains(ssMiddle))
        List.EndLostPress();
    CMangaEvent* event = ActiveEvent();
    List.MouseMove(event ? event->view : nullptr, X, Y - Panel->Height());
    RedrawList();
}

void TFormLayer::FormMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    CMangaEvent* event = ActiveEvent();
    const uint32_t mask = List.MouseUp(ListSurface(), event ? event->view : nullptr, event ? event->undo : nullptr, X,
                                       Y - Panel->Height(), PressButton);
    if (mask) ProgramHost().UpdateWindows(mask);
}

void TFormLayer::FormDblClick(TObject*)
{
    CMangaEvent* event = ActiveEvent();
    const int index = List.DblClick(ListSurface(), event ? event->view : nullptr, event ? event->undo : nullptr);
    // A negative index means that the double click opens no layer's properties.
    if (index >= 0) EditProperty(index);
}

void TFormLayer::FormMouseWheelDown(TObject*, TShiftState, TPoint, bool& Handled)
{
    if (ActiveEvent()) ProgramHost().ZoomDocument(true);
    // The wheel zooms the document instead of scrolling the list. It is marked as handled even
    // without a document, so no default wheel action follows.
    Handled = true;
}

void TFormLayer::FormMouseWheelUp(TObject*, TShiftState, TPoint, bool& Handled)
{
    if (ActiveEvent()) ProgramHost().ZoomDocument(false);
    Handled = true;
}

void TFormLayer::FormKeyDown(TObject*, uint16_t& Key, TShiftState)
{
    ProgramHost().ForwardKeyDown(Key);
    // The key goes to the program first and may have changed the layers by then, so the list is
    // drawn after it.
    RedrawList();
}

void TFormLayer::FormKeyUp(TObject*, uint16_t& Key, TShiftState)
{
    ProgramHost().ForwardKeyUp(Key);
    RedrawList();
}

void TFormLayer::EndSlideUnlessOn(const CMangaEvent* active)
{
    // A null slidOn_ counts as a foreign document too: EndDragOf clears it to have the slide ended
    // here, even if nothing is active.
    if (!AlphaBar.Dragging || (slidOn_ && active == slidOn_)) return;
    AlphaBar.MouseUp();
    slidOn_ = nullptr;
    // The slide is given up without a commit; the slider and its label go back to the opacity of
    // the layer now active.
    SyncLayerControls();
}

void TFormLayer::PaintBoxAlphaMouseDown(TObject*, TMouseButton, TShiftState Shift, int X, int Y)
{
    CMangaEvent* event = ActiveEvent();
    if (!event) return;
    // Has to be set before the move handler runs below, which would otherwise take the fresh slide
    // for one of another document and end it.
    slidOn_ = event;
    AlphaBar.MouseDown(X, Y);
    // The press is treated as a first move, so the bar and the percentage follow a plain click
    // without any motion.
    PaintBoxAlphaMouseMove(nullptr, Shift, X, Y);
}

void TFormLayer::PaintBoxAlphaMouseMove(TObject*, TShiftState, int X, int Y)
{
    EndSlideUnlessOn(ActiveEvent());
    AlphaBar.MouseMove(X, Y);
    // While the slide lasts only the bar and its label change; the layer keeps its old opacity
    // until the button is released.
    if (!AlphaBar.Dragging) return;
    RedrawOpacityBar();
    LabelAlphaValue->Caption = OpacityText(static_cast<int>(AlphaBar.GetValue(0)));
}

void TFormLayer::PaintBoxAlphaMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    CMangaEvent* event = ActiveEvent();
    // If another document came to the front during the slide, this ends it, and the test below
    // then skips the commit.
    EndSlideUnlessOn(event);
    if (AlphaBar.Dragging && event) {
        const TCursorHandle cursor = BeginWaitCursor();
        CMangaEngine& document = *event->view->engine;
        const CMangaLayer* layer = document.GetActiveLayer();
        // One step even for an unchanged value: the user let go of the slider.
        TMangaLayerProp after = layer->prop;
        after.alpha = static_cast<uint8_t>(AlphaBar.GetValue(0));
        // The layer was not touched during the slide, so its present properties still serve as the
        // state before the step, and one slide makes one undo step.
        const uint32_t change = CommitLayerProperties(document, event->undo, document.layers.GetCurrentIndex(),
                                                      layer->prop, after, "Layer Property (Opacity)");
        ProgramHost().UpdateWindows(RefreshForChange(change));
        EndWaitCursor(cursor);
    }
    // Comes after the commit, because the test above depends on Dragging. It also runs when
    // nothing was committed, so no slide outlives the button.
    AlphaBar.MouseUp();
    slidOn_ = nullptr;
    RedrawOpacityBar();
}

void TFormLayer::ComboBoxModeSelect(TObject*)
{
    CMangaEvent* event = ActiveEvent();
    const int mode = ComboBoxMode->ItemIndex();
    // A list without a selection reports a negative index. The upper limit keeps the value within
    // the modes the list offers, before it is cut down to a byte.
    if (!event || mode < 0 || mode > kLayerInverse) return;
    const TCursorHandle cursor = BeginWaitCursor();
    CMangaEngine& document = *event->view->engine;
    const CMangaLayer* layer = document.GetActiveLayer();
    // The change is made on a copy; the commit needs the old and the new properties side by side.
    TMangaLayerProp after = layer->prop;
    after.mode = static_cast<uint8_t>(mode);
    const uint32_t change = CommitLayerProperties(document, event->undo, document.layers.GetCurrentIndex(), layer->prop,
                                                  after, "Layer Property (Mode)");
    ProgramHost().UpdateWindows(RefreshForChange(change));
    EndWaitCursor(cursor);
}

// The flag is passed as a pointer to a member, so both boxes share one path. SyncLayerControls
// also ends up here when it changes a tick, so on is not necessarily something the user has just
// clicked.
void TFormLayer::SetActiveLayerFlag(bool TMangaLayerProp::*flag, bool on)
{
    CMangaEvent* event = ActiveEvent();
    if (!event) return;
    CMangaEngine& document = *event->view->engine;
    SetLayerFlag(document, event->undo, document.layers.GetCurrentIndex(), flag, on);
}

void TFormLayer::CheckBoxLockClick(TObject*) { SetActiveLayerFlag(&TMangaLayerProp::locked, CheckBoxLock->Checked()); }

void TFormLayer::CheckBoxProtectClick(TObject*)
{
    SetActiveLayerFlag(&TMangaLayerProp::protectAlpha, CheckBoxProtect->Checked());
}

}  // namespace vorn
