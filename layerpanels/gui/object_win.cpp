/*
 * Runs a tool window that shows the active layer of the active document as a picture, either a
 * list of vector objects or a page of layer information, and offers object commands through its
 * menus. FormResize fits the list and scroll bar to the window and the layer, then RefreshList
 * draws the picture, copies it to the paint box and sets title and menus by the page drawn. Mouse
 * events go to List, which returns a mask of windows to update, and Apply passes that mask to the
 * program. The scroll position is stored in the layer itself. Property edits from menu and double
 * click meet in EditObjectProperty.
 */
#include "layerpanels/gui/object_win.h"

#include <QCursor>

#include "document/gui/dither_win.h"
#include "document/manga_engine.h"
#include "document/refresh_flags.h"
#include "foundation/config_file.h"
#include "foundation/engine_env.h"
#include "foundation/ui_text_id.h"
#include "layerpanels/gui/object_add_items.h"
#include "layerpanels/gui/object_property_edit.h"
#include "layerpanels/object_actions.h"
#include "layerpanels/object_window_host.h"
#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/system_hooks.h"
#include "view/gui/scroll_bar_setup.h"
#include "view/gui/tool_window_place.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"

namespace vorn {

// The key handlers reach the window through this pointer and test it for null before refreshing.
TFormObject* FormObject = nullptr;

namespace {

// Loading and saving the placement must name the same section, or a stored place is not found
// again.
constexpr const char* kSection = "ObjectWindow";
constexpr int kIconSide = 12;

// The menu items with their Japanese and English captions, in menu order
// within each parent; "-" is a separator.
struct TMenuRow {
    TMenuItem* TFormObject::*item;    // null for a separator
    // The parent's own row must come earlier in the table, because BuildMenus reads this member to
    // attach the new item.
    TMenuItem* TFormObject::*parent;  // null for the menu bar
    const char* japanese;
    const char* english;
};

// Both BuildMenus and UseEnglishCaptions walk this table. Row order is menu order, and moving a
// child above its parent would make BuildMenus read a parent that does not exist yet.
const TMenuRow kMenuRows[] = {
    {&TFormObject::ObjectItem, nullptr, "オブジェクト(&O)", "&Object"},
    {&TFormObject::ObjectAddItem, &TFormObject::ObjectItem, "追加(&A)", "&Add"},
    {&TFormObject::ObjectAddRectItem, &TFormObject::ObjectAddItem, "矩形(&R)...", "&Rect"},
    {&TFormObject::ObjectAddEllipseItem, &TFormObject::ObjectAddItem, "楕円(&E)...", "&Ellipse"},
    {&TFormObject::ObjectAddPolygonItem, &TFormObject::ObjectAddItem, "多角形(&P)...", "&Polygon"},
    {&TFormObject::ObjectAddFrameItem, &TFormObject::ObjectAddItem, "フレーム(&F)...", "&Frame"},
    {nullptr, &TFormObject::ObjectAddItem, "-", "-"},
    {&TFormObject::ObjectAddNameItem, &TFormObject::ObjectAddItem, "テキスト(&T)...", "&Textballoon"},
    {&TFormObject::ObjectAddImageItem, &TFormObject::ObjectAddItem, "画像(&I)...", "&Image"},
    {nullptr, &TFormObject::ObjectAddItem, "-", "-"},
    {&TFormObject::ObjectAddComicItem, &TFormObject::ObjectAddItem, "漫画補助線(&C)...", "&Comic Template"},
    {&TFormObject::ObjectCopyItem, &TFormObject::ObjectItem, "複製(&C)", "&Copy"},
    {nullptr, &TFormObject::ObjectItem, "-", "-"},
    {&TFormObject::ObjectTransformItem, &TFormObject::ObjectItem, "変形(&T)", "&Transform"},
    {&TFormObject::ObjectMoveItem, &TFormObject::ObjectTransformItem, "移動(&M)...", "&Move"},
    {&TFormObject::ObjectMirrorItem, &TFormObject::ObjectTransformItem, "左右反転(&M)", "&Mirror"},
    {&TFormObject::ObjectUpsideItem, &TFormObject::ObjectTransformItem, "上下反転(&U)", "&Upsiede Down"},
    {nullptr, &TFormObject::ObjectTransformItem, "-", "-"},
    {&TFormObject::ObjectZoomItem, &TFormObject::ObjectTransformItem, "拡大縮小(&S)...", "&Stretch"},
    {&TFormObject::ObjectZoomFixedItem, &TFormObject::ObjectTransformItem, "拡大縮小 / 位置固定 (&F)...",
     "Stretch (&Fixed Pos)"},
    {&TFormObject::ObjectConvertItem, &TFormObject::ObjectItem, "変換(&V)", "Con&vert"},
    {&TFormObject::ObjectConvertLineItem, &TFormObject::ObjectConvertItem, "ラインに変換(&L)", "to &Line"},
    {&TFormObject::ObjectConvertStrokeItem, &TFormObject::ObjectConvertItem, "ストロークに変換(&S)", "to &Stroke"},
    {nullptr, &TFormObject::ObjectConvertItem, "-", "-"},
    {&TFormObject::ObjectConvertPolygonItem, &TFormObject::ObjectConvertItem, "多角形に変換(&P)", "to &Polygon"},
    {&TFormObject::ObjectConvertFrameItem, &TFormObject::ObjectConvertItem, "フレームに変換(&F)", "to &Frame"},
    {nullptr, &TFormObject::ObjectItem, "-", "-"},
    {&TFormObject::ObjectImportItem, &TFormObject::ObjectItem, "インポート(&I)", "&Import"},
    {&TFormObject::ObjectImportFileItem, &TFormObject::ObjectImportItem, "ファイルから(&F)...", "From &File"},
    {&TFormObject::ObjectImportTwainItem, &TFormObject::ObjectImportItem, "TWAIN32機器から(&T)...", "From &TWAIN32"},
    {&TFormObject::ObjectExportItem, &TFormObject::ObjectItem, "エクスポート(&E)...", "&Export"},
    {nullptr, &TFormObject::ObjectItem, "-", "-"},
    {&TFormObject::ObjectPropertyItem, &TFormObject::ObjectItem, "プロパティ(&P)...", "&Property"},
    {nullptr, &TFormObject::ObjectItem, "-", "-"},
    {&TFormObject::ObjectDeleteItem, &TFormObject::ObjectItem, "削除(&D)", "&Delete"},
    {&TFormObject::SelectItem, nullptr, "選択(&S)", "&Select"},
    {&TFormObject::SelectAllItem, &TFormObject::SelectItem, "全てのオブジェクトを選択(&A)", "Select &All"},
    {&TFormObject::SelectInverseItem, &TFormObject::SelectItem, "選択状態の反転(&I)", "Select &Inverse"},
};

// A host command as a menu handler.
TNotifyEvent Run(void (*command)(IObjectWindowHost&))
{
    // The host is looked up at the click rather than when the menu is built, so the window can be
    // created before a host is set. Without a host the click does nothing.
    return [command](TObject*) {
        if (IObjectWindowHost* host = GetObjectWindowHost()) command(*host);
    };
}

// A command on the active document as a menu handler.
TNotifyEvent Run(void (*command)())
{
    // The two overloads are told apart by the command's signature. A lambda passed here must
    // capture nothing, since only then does it convert to a plain function pointer.
    return [command](TObject*) { command(); };
}

TListKeys KeysOf(TShiftState shift)
{
    return {shift.Contains(ssCtrl), shift.Contains(ssShift)};
}

// The kind icons: 12 x 12 pictures inside a one-pixel dark border, in the
// list's slot order.
void DrawKindIcon(CImageView& icon, int slot)
{
    // An icon: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(icon.Create(kIconSide, kIconSide));
    // The white ground goes in before the figure, and the border comes last. The figures stay
    // within pixels 1 to 10, so the border at 0 and 11 covers none of them.
    icon.Fill(0xFFFFFFFF);
    switch (slot) {
    case 0:  // text: a black T
        // The bar covers columns 3 to 8 and the stem columns 5 and 6, which centres the stem under
        // it.
        icon.FillRect(3, 3, 6, 1, 0xFF000000);
        icon.FillRect(5, 3, 2, 6, 0xFF000000);
        break;
    case 1: icon.FillRect(2, 3, 8, 6, 0xFF2050E0); break;  // rectangle
    case 2:                                                // polygon
        // A triangle that grows by one pixel a row: row 2 is the single pixel 6, row 9 starts at 6
        // - 7 / 2 = 3 and is 8 wide, ending at 10, just inside the border.
        for (int y = 2; y < 10; ++y) icon.FillRect(6 - (y - 2) / 2, y, 1 + (y - 2), 1, 0xFFE03030);
        break;
    case 3:  // ellipse: a green disc
        for (int y = 2; y < 10; ++y) {
            // Half widths run 1, 2, 3, 4 down to row 5 and 4, 3, 2, 1 from row 6, so the disc is
            // symmetric and 8 pixels wide at its middle.
            const int half = y < 6 ? y - 1 : 10 - y;
            icon.FillRect(6 - half, y, 2 * half, 1, 0xFF20A040);
        }
        break;
    case 4:  // image: a grey figure before a sky gradient
        // Each row takes 8 off green and blue. At row 10 that is 80 from each, leaving green 0x70
        // and blue 0xAF, so no channel borrows from its neighbour and alpha and red stay as they
        // are.
        for (int y = 1; y < 11; ++y) icon.FillRect(1, y, 10, 1, 0xFF80C0FF - 0x000808 * static_cast<uint32_t>(y));
        icon.FillRect(4, 4, 3, 3, 0xFF606060);
        icon.FillRect(3, 7, 5, 4, 0xFF606060);
        break;
    case 5:  // stroke: a purple curve
        // A flat parabola two pixels thick. Integer division gives top rows 8, 6, 5, 4, 4, 4, 5, 6
        // for x from 2 to 9.
        for (int x = 2; x < 10; ++x) icon.FillRect(x, 4 + (x - 6) * (x - 6) / 4, 1, 2, 0xFF9030C0);
        break;
    case 6:  // frame: a brown quadrilateral outline
        DrawRectOutline32(icon, 2, 2, 8, 8, 0xFF8B4513, 255);
        DrawRectOutline32(icon, 3, 3, 6, 6, 0xFF8B4513, 255);
        break;
    case 7:  // line: a green angled polyline
        // The two segments share the point (5, 3), which makes the corner.
        DrawLine32(icon, 2, 9, 5, 3, 0xFF20A040, 255);
        DrawLine32(icon, 5, 3, 9, 8, 0xFF20A040, 255);
        break;
    default:  // comic page guide: grey nested rectangles
        DrawRectOutline32(icon, 2, 2, 8, 8, 0xFF808080, 255);
        DrawRectOutline32(icon, 4, 4, 4, 4, 0xFF808080, 255);
        break;
    }
    DrawRectOutline32(icon, 0, 0, kIconSide, kIconSide, 0xFF404040, 255);
}

}  // namespace

// Creates the controls and connects them, but leaves placement and the kind icons to FormCreate.
// BuildMenus has to run before any RefreshList, which sets the enabled state of ObjectItem and
// SelectItem.
TFormObject::TFormObject() : TForm(fsStayOnTop)
{
    Name = "FormObject";
    Caption = "情報";
    BorderStyle = bsSizeToolWin;
    Font->Name = "ＭＳ Ｐゴシック";
    ClientWidth = 204;
    ClientHeight = 390;
    BuildMenus();
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    ScrollBarY = new TScrollBar(this, sbVertical);
    ScrollBarY->Align = alRight;
    ScrollBarY->Width = 17;
    ScrollBarY->Enabled = false;
    ScrollBarY->OnChange = Handler(this, &TFormObject::ScrollBarYChange);
    PaintBox = new TPaintBox(this);
    PaintBox->Align = alClient;
    // A paint draws the list anew instead of copying the last picture, so it also picks up changes
    // in the document.
    PaintBox->OnPaint = [this](TObject*) { RefreshList(); };
    PaintBox->OnMouseDown = Handler(this, &TFormObject::PaintBoxMouseDown);
    PaintBox->OnMouseMove = Handler(this, &TFormObject::PaintBoxMouseMove);
    PaintBox->OnMouseUp = Handler(this, &TFormObject::PaintBoxMouseUp);
    PaintBox->OnDblClick = Handler(this, &TFormObject::PaintBoxDblClick);
    List.uiText = [](uint8_t id) { return ProgramHost().UiText(id); };
    OnCreate = Handler(this, &TFormObject::FormCreate);
    OnResize = Handler(this, &TFormObject::FormResize);
    // A hidden window draws nothing: shown again, it lays out and draws the
    // active document's list, which may have changed meanwhile.
    OnShow = [this](TObject*) { FormResize(this); };
    OnClose = Handler(this, &TFormObject::FormClose);
    // Keys pressed here belong to the document window and are forwarded. The refresh follows the
    // forwarding because the key may have changed what the list shows.
    OnKeyDown = [](TObject*, uint16_t& key, TShiftState) {
        ProgramHost().ForwardKeyDown(key);
        if (FormObject) FormObject->RefreshList();
    };
    OnKeyUp = [](TObject*, uint16_t& key, TShiftState) {
        ProgramHost().ForwardKeyUp(key);
        if (FormObject) FormObject->RefreshList();
    };
    // The wheel zooms the document, as over the document window, and does not scroll the list.
    // Setting handled marks the event as dealt with.
    OnMouseWheelDown = [](TObject*, TShiftState, TPoint, bool& handled) {
        ProgramHost().ZoomDocument(true);
        handled = true;
    };
    OnMouseWheelUp = [](TObject*, TShiftState, TPoint, bool& handled) {
        ProgramHost().ZoomDocument(false);
        handled = true;
    };
}

TFormObject::~TFormObject()
{
    // The controls outlive the list while Qt takes the window apart.
    OnResize = nullptr;
    OnShow = nullptr;
    // Both remaining handlers end in RefreshList, which draws into List. Members are destroyed
    // before the base class, so a late paint or scroll would otherwise use a list that is gone.
    ScrollBarY->OnChange = nullptr;
    PaintBox->OnPaint = nullptr;
}

void TFormObject::BuildMenus()
{
    MainMenu = new TMainMenu(this);
    for (const TMenuRow& row : kMenuRows) {
        // Rows without a parent hang from the menu bar. The cast gives both branches of the choice
        // one common type.
        TMenuContainer* parent = row.parent ? static_cast<TMenuContainer*>(this->*row.parent) : MainMenu;
        auto* item = new TMenuItem(parent);
        item->Caption = row.japanese;
        // Separators have no member to be stored in; they are reachable through their parent
        // alone.
        if (row.item) this->*row.item = item;
    }
    // Handlers are connected after the loop, since the members they use are filled there. The two
    // menu bar items get handlers that set the enabled state of the items below them.
    ObjectItem->OnClick = Handler(this, &TFormObject::ObjectItemClick);
    SelectItem->OnClick = Handler(this, &TFormObject::SelectItemClick);
    ObjectAddImageItem->OnClick = Run(AddImageObject);
    ObjectCopyItem->OnClick = Run(DuplicateObject);
    ObjectMoveItem->OnClick = Run(MoveObjects);
    ObjectMirrorItem->OnClick = Run([] { MirrorObjects(false); });
    ObjectUpsideItem->OnClick = Run([] { MirrorObjects(true); });
    ObjectZoomItem->OnClick = Run([](IObjectWindowHost& host) { ScaleObjects(host, false); });
    ObjectZoomFixedItem->OnClick = Run([](IObjectWindowHost& host) { ScaleObjects(host, true); });
    ObjectConvertLineItem->OnClick = Run([] { ConvertObject(kVectorLine); });
    ObjectConvertStrokeItem->OnClick = Run([] { ConvertObject(kVectorStroke); });
    ObjectConvertPolygonItem->OnClick = Run([] { ConvertObject(kVectorPolygon); });
    ObjectConvertFrameItem->OnClick = Run([] { ConvertObject(kVectorFrame); });
    ObjectImportFileItem->OnClick = Run(ImportVectorLayer);
    ObjectImportTwainItem->OnClick = Run(AddScannedImage);
    ObjectExportItem->OnClick = Run(ExportVectorLayer);
    ObjectPropertyItem->OnClick = Handler(this, &TFormObject::ObjectPropertyItemClick);
    ObjectDeleteItem->OnClick = Handler(this, &TFormObject::ObjectDeleteItemClick);
    SelectAllItem->OnClick = Run(SelectAllActiveObjects);
    SelectInverseItem->OnClick = Run(InvertActiveObjectSelection);
    ObjectAddRectItem->OnClick = Run([](IObjectWindowHost& host) { AddBoxFromDialog(host, kVectorRect); });
    ObjectAddEllipseItem->OnClick = Run([](IObjectWindowHost& host) { AddBoxFromDialog(host, kVectorEllipse); });
    ObjectAddFrameItem->OnClick = Run([](IObjectWindowHost& host) { AddBoxFromDialog(host, kVectorFrame); });
    ObjectAddPolygonItem->OnClick = Run(AddGearFromDialog);
    ObjectAddNameItem->OnClick = Run(AddTextFromDialog);
    ObjectAddComicItem->OnClick = Run(AddComicGuideFromDialog);
}

void TFormObject::UseEnglishCaptions()
{
    for (const TMenuRow& row : kMenuRows) {
        if (row.item) (this->*row.item)->Caption = row.english;
    }
    // Clearing the title makes it differ from the text RefreshList looks up, so the title is set
    // again. If the window is hidden, RefreshList returns early and the title stays empty until a
    // refresh while it is visible.
    Caption = "";
    RefreshList();
}

void TFormObject::MakeKindIcons()
{
    // The slot number given to the list is the one used to draw, so the cases of DrawKindIcon must
    // stay in the list's order. A slot above 7 gets the page guide picture.
    for (int slot = 0; slot < CMangaViewObject::kKindIcons; ++slot) {
        DrawKindIcon(KindIcons[slot], slot);
        List.SetKindIcon(&KindIcons[slot], slot);
    }
}

void TFormObject::FormCreate(TObject*)
{
    CConfigFile* config = ProgramHost().Config();
    // The default place is used when there is no configuration or when loading from it fails. A
    // successful load also fills wantVisible.
    if (!config || !LoadToolWindowState(*this, *config, kSection, TPlaceSize::kPlace, wantVisible)) ResetPlacement();
    MakeKindIcons();
    // An object block of an earlier run means nothing now. The clipboard
    // itself is left alone: what another program put there stays.
    ForgetVectorClipboard();
    // Runs after MakeKindIcons so that this layout is drawn with the icons, even if showing the
    // window in ResetPlacement has drawn it before.
    FormResize(this);
}

void TFormObject::ResetPlacement()
{
    // Shown first, so that its frame is known when it is laid out.
    wantVisible = true;
    if (!Visible()) Show();
    // Without a host both stay 0, and the window goes to the origin at its default size.
    int left = 0, top = 0;
    if (IObjectWindowHost* host = GetObjectWindowHost())
        host->GetDefaultPlace(kDefaultWidth, kDefaultHeight, left, top);
    SetBounds(left, top, kDefaultWidth, kDefaultHeight);
}

void TFormObject::SavePlacement()
{
    CConfigFile* config = ProgramHost().Config();
    if (!config) return;
    // Stores wantVisible and not the present visibility, so a window that is merely hidden for the
    // moment is not recorded as closed.
    StoreToolWindowState(*this, *config, kSection, TPlaceSize::kPlace, wantVisible);
}

void TFormObject::FormClose(TObject*, TCloseAction&)
{
    // Marks the window as closed by choice; SavePlacement writes this for the next start.
    wantVisible = false;
}

// Returns a view only if it has an engine, so callers may use view->engine after testing the view
// alone. The active layer can still be null and needs its own test.
CMangaView* TFormObject::ActiveView() const
{
    CMangaEvent* event = ProgramHost().ActiveController();
    return event && event->view && event->view->engine ? event->view : nullptr;
}

void TFormObject::FormResize(TObject*)
{
    if (!PaintBox) return;
    ClampScrollBarPosition(ScrollBarY);
    const int height = PaintBox->Height();
    List.Resize(PaintBox->Width(), height);
    CMangaView* view = ActiveView();
    CMangaLayer* layer = view ? view->engine->GetActiveLayer() : nullptr;
    // A layer of another kind, or none, counts as zero rows, which leaves the bar nothing to
    // scroll.
    const int count = layer && layer->kind == kLayerVector ? layer->objects.count : 0;
    SetupScrollBar(ScrollBarY, count, CMangaViewObject::kRowHeight, height);
    // The range is set up before the position, because the layer's stored position has meaning
    // only within the range for its own object count. This brings a layer back to where it was
    // last scrolled.
    if (layer) SetScrollBarPosition(ScrollBarY, layer->objectScroll);
    // Read back from the bar rather than from the layer, so the list follows the position the bar
    // really has.
    List.scroll = ScrollBarY->Position();
    RefreshList();
}

void TFormObject::RefreshList()
{
    // While hidden, title and menu states are left alone too; OnShow catches up through
    // FormResize.
    if (!Visible() || !PaintBox) return;
    List.scroll = ScrollBarY->Position();
    // ActiveView may be null here; the page that Draw returns decides the title and the menus
    // below.
    const TObjectPage page = List.Draw(ActiveView());
    List.image.PaintToWindow(PaintBox->Surface(), 0, 0);
    const uint8_t title = page == kPageObjects ? kTextObject : page == kPageInfo ? kTextLayerInfo : kTextInformation;
    const std::string caption = ProgramHost().UiText(title);
    // Compared first, so that the window text is not set again on every paint.
    if (GetCaption() != caption) Caption = caption;
    ObjectItem->Enabled = page == kPageObjects;
    SelectItem->Enabled = page == kPageObjects;
}

void TFormObject::TrackHover()
{
    // During a press the list keeps the pointer, even outside the paint box, so the hover must not
    // be cleared.
    if (List.pressed || !Visible()) return;
    const QPoint p = PaintBox->mapFromGlobal(QCursor::pos());
    // The right and lower edges are exclusive: with an image 200 wide, x = 199 is inside and x =
    // 200 is outside.
    const bool inside = p.x() >= 0 && p.y() >= 0 && p.x() < List.image.width && p.y() < List.image.height;
    // Acts once, on the change from inside to outside, with a position that lies on no row.
    // Entering needs no action here beyond the flag, as PaintBoxMouseMove reports positions
    // inside. The flag must be updated last, since both tests compare with its old value.
    if (pointerInside && !inside) List.MouseMove(ActiveView(), -1, -1, List.keys);
    if (pointerInside && !inside) RefreshList();
    pointerInside = inside;
}

void TFormObject::Apply(uint32_t mask)
{
    // Shows the list's current picture at once, before the other windows are updated.
    List.image.PaintToWindow(PaintBox->Surface(), 0, 0);
    ProgramHost().UpdateWindows(mask);
}

void TFormObject::PaintBoxMouseDown(TObject*, TMouseButton, TShiftState Shift, int X, int Y)
{
    // A transform still pending has to be settled before the list can change the selection or the
    // objects. If it is not confirmed, the press is dropped and the list never sees it.
    if (!ProgramHost().ConfirmPendingTransform()) return;
    CMangaEvent* event = ProgramHost().ActiveController();
    // The list handles the press first, and its result tells Apply which windows to update.
    // Without an active controller it gets a null undo.
    Apply(List.MouseDown(ActiveView(), event ? event->undo : nullptr, X, Y, KeysOf(Shift)));
}

void TFormObject::PaintBoxMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    // No undo is passed for a move, unlike for a press or a release.
    Apply(List.MouseMove(ActiveView(), X, Y, KeysOf(Shift)));
}

void TFormObject::PaintBoxMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    CMangaEvent* event = ProgramHost().ActiveController();
    Apply(List.MouseUp(ActiveView(), event ? event->undo : nullptr));
}

void TFormObject::PaintBoxDblClick(TObject*)
{
    CMangaEvent* event = ProgramHost().ActiveController();
    const int index = List.DblClick(ActiveView(), event ? event->undo : nullptr);
    // The wait cursor is set and restored here, around the call, so the many early returns in
    // EditObjectProperty cannot leave it on.
    const TCursorHandle previous = BeginWaitCursor();
    EditObjectProperty(index);
    EndWaitCursor(previous);
}

void TFormObject::ScrollBarYChange(TObject*)
{
    if (CMangaView* view = ActiveView()) {
        // The position is kept in the layer for FormResize to restore, whatever the layer's kind.
        if (CMangaLayer* layer = view->engine->GetActiveLayer()) layer->objectScroll = ScrollBarY->Position();
    }
    RefreshList();
}

void TFormObject::ObjectItemClick(TObject*)
{
    CMangaView* view = ActiveView();
    // Computed from the document as it is when the menu is opened. Without a view the state is
    // asked for with a null engine.
    const TObjectMenuState s = GetObjectMenuState(view ? view->engine : nullptr);
    ObjectAddItem->Enabled = s.add;
    ObjectCopyItem->Enabled = s.copy;
    ObjectDeleteItem->Enabled = s.remove;
    ObjectImportItem->Enabled = s.import;
    ObjectExportItem->Enabled = s.exportFile;
    ObjectTransformItem->Enabled = s.transform;
    ObjectPropertyItem->Enabled = s.property;
    ObjectConvertItem->Enabled = s.convert;
    // convertTo holds a single kind, so at most one of the four conversions is enabled.
    ObjectConvertLineItem->Enabled = s.convertTo == kVectorLine;
    ObjectConvertStrokeItem->Enabled = s.convertTo == kVectorStroke;
    ObjectConvertPolygonItem->Enabled = s.convertTo == kVectorPolygon;
    ObjectConvertFrameItem->Enabled = s.convertTo == kVectorFrame;
}

void TFormObject::SelectItemClick(TObject*)
{
    CMangaView* view = ActiveView();
    const bool enable = GetObjectMenuState(view ? view->engine : nullptr).select;
    SelectAllItem->Enabled = enable;
    SelectInverseItem->Enabled = enable;
}

void TFormObject::ObjectDeleteItemClick(TObject*)
{
    DeleteObjects();
}

void TFormObject::ObjectPropertyItemClick(TObject*)
{
    CMangaView* view = ActiveView();
    if (!view) return;
    const CMangaLayer* layer = view->engine->GetActiveLayer();
    // An empty object list gives -1. The call is still made, because for a layer of another kind
    // EditObjectProperty opens the layer's own settings and does not need an index.
    EditObjectProperty(layer && layer->objects.count > 0 ? layer->objects.GetCurrentIndex() : -1);
}

void TFormObject::EditObjectProperty(int index)
{
    IObjectWindowHost* host = GetObjectWindowHost();
    CMangaView* view = ActiveView();
    if (!host || !view) return;
    CMangaEngine& document = *view->engine;
    CMangaLayer* layer = document.GetActiveLayer();
    if (!layer) return;
    if (layer->prop.locked) {
        // On a locked vector layer the warning appears only if the index names an object; on a
        // locked layer of another kind it appears regardless. Either way nothing is edited.
        const bool vectorWithObject = layer->kind == kLayerVector && layer->objects.Get(index);
        if (layer->kind != kLayerVector || vectorWithObject)
            host->ShowMessage(ProgramHost().UiText(kTextLayerLocked), kMbIconWarning, kMbOk);
        return;
    }
    // A vector layer goes straight on to its object. For other kinds the list's last pointer
    // height picks the part of the information page to edit, also when the command comes from the
    // menu.
    switch (layer->kind == kLayerVector ? kInfoNothing : InfoPageAction(layer->kind, List.pointerY)) {
    case kInfoDither:
        // The list is redrawn only if the dialog exists and reports a change as accepted.
        if (FormDither && EditDitherStyle(FormDither, layer->dither)) RefreshList();
        return;
    case kInfoLevels: host->ShowLevels(); return;
    case kInfoHalftone: host->EditLayerHalftone(document.layers.GetCurrentIndex()); return;
    case kInfoNothing: break;
    }
    CMangaEvent* event = ProgramHost().ActiveController();
    // ActiveView has returned a view, so there is an active controller and event needs no null
    // test; its undo does. A layer of another kind with no action under the pointer also ends
    // here.
    if (layer->kind != kLayerVector || !layer->objects.Get(index) || !event->undo) return;
    // Holds the document and undo by reference and the layer and object by index, so it is meant
    // for this one call and not for keeping.
    const TObjectEditTarget target{document, *event->undo, document.layers.GetCurrentIndex(), index};
    if (EditVectorObjectProperty(target)) AfterObjectEdit();
}

}  // namespace vorn
