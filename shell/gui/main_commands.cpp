// The main window's menu commands of the Edit, Select, Filter, View and
// Window menus: their items, the two menu-open handlers that enable the
// Select and Filter items, and the handlers that need no dialog.
#include <cmath>
#include <iterator>

#include "commands/canvas_commands.h"
#include "commands/edit_change.h"
#include "commands/select_commands.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "filters/gui/filter_balance_win.h"
#include "filters/gui/filter_channel_win.h"
#include "filters/gui/filter_concent_win.h"
#include "filters/gui/filter_gauss_win.h"
#include "filters/gui/filter_hsv_win.h"
#include "filters/gui/filter_level_win.h"
#include "filters/gui/filter_mosaic_win.h"
#include "filters/gui/filter_motion_win.h"
#include "filters/gui/filter_noise_win.h"
#include "filters/gui/filter_poster_win.h"
#include "filters/gui/filter_radial_win.h"
#include "filters/gui/filter_reduction_win.h"
#include "filters/gui/filter_tonecurve_win.h"
#include "filters/gui/filter_uni_win.h"
#include "foundation/progress_window.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/object_win.h"
#include "platform/gui/menus.h"
#include "platform/system_hooks.h"
#include "shell/canvas_questions.h"
#include "shell/gui/childwin.h"
#include "shell/gui/grid_set_win.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"
#include "shell/gui/progress_win.h"
#include "shell/gui/resample_win.h"
#include "shell/gui/resize_win.h"
#include "shell/gui/rot_win.h"
#include "shell/gui/select_border_win.h"
#include "shell/gui/select_extend_win.h"
#include "shell/gui/select_mode_win.h"
#include "shell/gui/select_to_rect.h"
#include "shell/gui/stroke_analyze_win.h"
#include "shell/gui/window_place.h"
#include "shell/menu_states.h"
#include "shell/ui_text.h"
#include "toolpanels/gui/brush_control_win.h"
#include "toolpanels/gui/brush_win.h"
#include "toolpanels/gui/color_win.h"
#include "toolpanels/gui/navi_win.h"
#include "toolpanels/gui/palette_win.h"
#include "view/gui/manga_view_gui.h"

namespace vorn {

namespace {

// Builds the menus largely from small tables whose rows tie an item to its caption and command,
// then keeps the items in step with the active document. The Select and Filter open handlers
// gather that document's state into one TMenuDocumentState and let shared rules decide what is
// enabled, while the Edit and View items are set directly from the active window. Clicks look up
// the active window afresh and mostly end in RefreshAfterCommand; canvas changes go through
// UpdateWindows too. A menu must be built before its enabling method runs, since that method
// dereferences the item pointers.
static_assert(TMainForm::kFilterMenuItems == kFilterItemCount, "one menu item per filter");

// The Filter menu's items, in the order of TFilterItem: caption, the
// filter's entry and whether the command tail follows (the others refresh
// by their own mask).
struct TFilterMenuEntry {
    const char* caption;
    void (*show)();
    bool tail;
};
// A row's index is also its index in FilterItems and its bit in the mask from EnabledFilterItems.
// A row moved without its TFilterItem value would be enabled by another filter's rule and could
// land in another submenu.
const TFilterMenuEntry kFilterEntries[kFilterItemCount] = {{"レベル補正(&L)...", ShowFilterLevel, true},
                                                           {"トーンカーブ(&V)...", ShowFilterTonecurve, true},
                                                           {"チャンネルフィルタ(&C)...", ShowFilterChannel, true},
                                                           {"色相(&H)...", ShowFilterHSV, true},
                                                           {"カラーバランス(&B)...", ShowFilterBalance, true},
                                                           {"ポスタリゼーション(&P)...", ShowFilterPoster, true},
                                                           {"減色(&R)...", ShowFilterReduction, true},
                                                           {"ガウス(&G)...", ShowFilterGauss, false},
                                                           {"移動(&M)...", ShowFilterMotion, false},
                                                           {"放射状(&R)...", ShowFilterRadial, false},
                                                           {"モザイク(&M)...", ShowFilterMosaic, false},
                                                           {"ノイズ(&N)...", ShowFilterNoise, false},
                                                           {"集中線(&L)...", ShowFilterConcent, false},
                                                           {"ウニフラッシュ(&U)...", ShowFilterUni, false}};

// The four submenus and the first item of each.
struct TFilterGroup {
    // A pointer to member lets this constant table name a field of the form before any form
    // exists; BuildFilterMenu applies it to this.
    TMenuItem* TMainForm::*item;
    const char* caption;
    TFilterItem first;
};
// Must stay in ascending order of first and begin with the first filter. BuildFilterMenu passes
// over the table once, and a group takes the filters up to the start of the next.
constexpr TFilterGroup kFilterGroups[] = {{&TMainForm::FilterColorItem, "色調補正(&C)", kFilterLevel},
                                          {&TMainForm::FilterBlurItem, "ぼかし(&B)", kFilterGauss},
                                          {&TMainForm::FilterPixelItem, "ピクセル処理(&P)", kFilterMosaic},
                                          {&TMainForm::FilterDrawItem, "描画(&D)", kFilterConcent}};

// The View menu's zoom presets.
struct TZoomPreset {
    const char* caption;
    // The exact factor given to SetZoom. The captions drop the fraction: 33% stands for 1/3 and
    // 66% for 2/3.
    double factor;
};
// The actual size stands first, and again in its place in the scale.
const TZoomPreset kZoomPresets[] = {{"100%", 1.0}, {"12.5%", 0.125}, {"25%", 0.25}, {"33%", 1.0 / 3},
                                    {"50%", 0.5},  {"66%", 2.0 / 3},  {"100%", 1.0}, {"150%", 1.5},
                                    {"200%", 2.0}, {"300%", 3.0}};

}  // namespace

// Collects what the menu rules need to know, so that SelectMenuState and EnabledFilterItems judge
// plain values and not windows. Without an open document only the display mode and the busy flag
// are filled in, and the other fields keep their defaults.
TMenuDocumentState TMainForm::MenuDocumentState() const
{
    TMenuDocumentState s;
    s.selectionDisplay = MangaSystem.selectionDisplay;
    s.busy = IsProgressWindowVisible();
    TMDIChild* child = ActiveChild();
    if (!child || !child->Engine) return s;
    CMangaEngine& document = *child->Engine;
    s.document = true;
    // A gesture on the canvas records its step at the release, and a drag of
    // selected pixels has them lifted out of the layer meanwhile: a menu
    // shortcut pressed under the button waits as it does for a long edit.
    s.busy = s.busy || child->Event.buttonDown;
    s.transformPending = child->View.transforming;
    // The state is copied whether or not the selection is present, so the rules can tell the two
    // facts apart.
    if (const CMangaSelect* selection = document.GetActiveSelection()) {
        s.hasSelection = selection->IsPresent();
        s.selectionState = selection->state;
    }
    if (const CMangaLayer* layer = document.GetActiveLayer()) {
        s.layerKind = layer->kind;
        s.layerLocked = layer->prop.locked;
        // The object count is read for vector layers only; for other kinds the field keeps its
        // default.
        if (layer->kind == kLayerVector) s.vectorObjects = layer->objects.count;
        // Each raster kind keeps its pixels in its own image member, so the tiles are counted in
        // the one that matches the kind. One tile is enough to set the flag. Other kinds leave it
        // at its default.
        switch (layer->kind) {
        case kLayer32: s.layerHasTiles = layer->image32.CountTiles() > 0; break;
        case kLayer8: s.layerHasTiles = layer->image8.CountTiles() > 0; break;
        case kLayer1: s.layerHasTiles = layer->image1.CountTiles() > 0; break;
        default: break;
        }
    }
    return s;
}

void TMainForm::BuildEditCommandItems()
{
    AddItem(EditItem, "-");
    EditSelectCutItem = AddItem(EditItem, "選択範囲で切り抜き(&K)", [this](TObject*) {
        TrimToSelection();
        RefreshAfterCommand();
    });
    EditResampleItem = AddItem(EditItem, "画像解像度の変更(&R)...", [this](TObject*) {
        ShowImageResolution();
        RefreshAfterCommand();
    });
    EditResizeItem = AddItem(EditItem, "画像サイズの変更(&S)...", [this](TObject*) {
        ShowImageResize();
        RefreshAfterCommand();
    });
    EditRotateItem = AddItem(EditItem, "画像の回転(&K)");
    // Each row holds the address of the form's item pointer, which the loop fills in. The order of
    // the rows is the order in the menu.
    const struct {
        TMenuItem** item;
        const char* caption;
        int turn;
    } turns[] = {{&EditRotateRightItem, "右に90度回転(&R)", kTurnCommandRight},
                 {&EditRotateLeftItem, "左に90度回転(&L)", kTurnCommandLeft},
                 {&EditRotate180Item, "180度回転(&1)", kTurnCommand180},
                 {&EditRotateMirrorItem, "左右反転(&M)", kTurnCommandMirror},
                 {&EditRotateUpsideItem, "上下反転(&U)", kTurnCommandUpsideDown}};
    for (const auto& t : turns) {
        // Copied because the handler runs long after this local table is gone; capturing t by
        // reference would leave it dangling.
        const int turn = t.turn;
        *t.item = AddItem(EditRotateItem, t.caption, [this, turn](TObject*) {
            TurnImage(turn);
            RefreshAfterCommand();
        });
    }
    AddItem(EditRotateItem, "-");
    // Unlike the fixed turns above, this command depends on the active layer:
    // EnableEditCommandItems disables it for a vector or locked layer.
    EditRotateNItem = AddItem(EditRotateItem, "角度の指定(&N)...", [this](TObject*) {
        ShowLayerRotate();
        RefreshAfterCommand();
    });
}

void TMainForm::EnableEditCommandItems()
{
    TMDIChild* child = ActiveChild();
    // Not under a gesture either, as the rest of the menu: the canvas change
    // would take the pixels painted so far into its own step, and undoing
    // every step would leave them behind. Nor while a polygon's corners are
    // being clicked: they are canvas pixels, which a new canvas moves.
    const bool document = child && child->Engine && !IsProgressWindowVisible() && !child->View.transforming &&
                          !child->Event.buttonDown && child->Event.clickPoints.empty();
    EditRotateItem->Enabled = document;
    EditResampleItem->Enabled = document;
    EditResizeItem->Enabled = document;
    // When document is false the layer and the selection become null, and the tests below then
    // disable their items without touching the child window.
    const CMangaLayer* layer = document ? child->Engine->GetActiveLayer() : nullptr;
    EditRotateNItem->Enabled = layer && layer->kind != kLayerVector && !layer->prop.locked;
    const CMangaSelect* selection = document ? child->Engine->GetActiveSelection() : nullptr;
    // A selection object may exist without being present, so both are checked.
    EditSelectCutItem->Enabled = selection && selection->IsPresent();
}

// Turns or mirrors the whole document as one of the kTurnCommand codes says, with the window's
// Undo passed along. The view is laid out again and the windows are refreshed whatever the result,
// and a message is shown only if CanvasChangeMessage has one for it.
void TMainForm::TurnImage(int turnCode)
{
    TMDIChild* child = ActiveChild();
    if (!child || !child->Engine) return;
    TCanvasChange result;
    {
        CWait wait;
        BeginProgress(false);
        result = TurnDocument(*child->Engine, child->Undo, turnCode, GetProgressCallback());
        EndProgress();
        child->View.UpdateViewport(true, false, -1);
        child->FormResize(child);
    }
    if (const char* message = CanvasChangeMessage(result)) ShowMessageBox(child, message, kMbIconWarning, kMbOk);
    UpdateWindows(RefreshForChange(kChangeCanvasSize));
}

// Crops the canvas through EditTrimToSelection, then fits the view and the windows to it. The
// progress window stays open until the end, so commands that test IsProgressWindowVisible hold
// back during the refresh as well.
void TMainForm::TrimToSelection()
{
    TMDIChild* child = ActiveChild();
    if (!child || !child->Engine) return;
    BeginProgress(false);
    // The ants are not drawn while the canvas changes under them.
    MangaSystem.antsEnabled = false;
    const uint32_t change = EditTrimToSelection(child->Event, GetProgressCallback());
    // The viewport is updated first, then the canvas is centred in it, and FormResize lays out the
    // window last.
    child->View.UpdateViewport(true, false, -1);
    child->View.CenterCanvas();
    child->FormResize(child);
    // The canvas size flag is added to whatever the command reports, so the windows are refreshed
    // for a new size in any case. This happens before the ants are switched on again.
    UpdateWindows(RefreshForChange(change | kChangeCanvasSize));
    MangaSystem.antsEnabled = true;
    EndProgress();
}

void TMainForm::BuildSelectMenu()
{
    SelectItem = AddItem(MainMenu, "選択範囲(&S)", Handler(this, &TMainForm::SelectItemClick));
    // Select all, clear and inverse: one undo step each on the active
    // document, under the hourglass.
    const struct {
        TMenuItem** item;
        const char* caption;
        void (*command)(CEditContext&);
        TShortCut shortcut;
    } wholeSelection[] = {{&SelectAllItem, "全て選択(&A)", EditSelectAll, scCtrl | 'A'},
                          {&SelectClearItem, "解除(&D)", EditSelectClear, scCtrl | 'D'},
                          {&SelectInverseItem, "反転(&I)", EditSelectInverse, 0}};
    for (const auto& w : wholeSelection) {
        // The function pointer is copied out of the row, as the table is local and the handler
        // outlives it.
        void (*command)(CEditContext&) = w.command;
        *w.item = AddItem(SelectItem, w.caption, [this, command](TObject*) {
            TMDIChild* child = ActiveChild();
            if (!child || !child->Engine) return;
            CWait wait;
            // The command works on the window's Event, its edit context. The hourglass is held to
            // the end of the handler and so covers the refresh too.
            command(child->Event);
            RefreshAfterCommand();
            child->FormResize(child);
        }, w.shortcut);
    }
    AddItem(SelectItem, "-");
    // Grow, shrink and blur: the width dialog, then the command tail.
    const struct {
        TMenuItem** item;
        const char* caption;
        void (*show)();
    } edges[] = {{&SelectExtendItem, "領域の拡張(&E)...", ShowSelectExtend},
                 {&SelectShrinkItem, "領域の収縮(&S)...", ShowSelectShrink},
                 {&SelectGaussItem, "ガウスぼかし(&G)...", ShowSelectGauss}};
    for (const auto& e : edges) {
        // Copied for the same reason as command above: the row is gone when the item is clicked.
        void (*show)() = e.show;
        *e.item = AddItem(SelectItem, e.caption, [this, show](TObject*) {
            show();
            RefreshAfterCommand();
        });
    }
    SelectRectItem = AddItem(SelectItem, "矩形化(&R)", [this](TObject*) {
        SelectToRect();
        RefreshAfterCommand();
    });
    AddItem(SelectItem, "-");
    // One item serves both ends of a transform. With none pending it lifts the selection through
    // BeginSelectTransform; with one pending it settles it through ConfirmPendingTransform. The
    // caption set here is only the first one, as SelectItemClick changes it to suit the state.
    SelectTransformItem = AddItem(
        SelectItem, GetUIText(kTextTransformBegin),
        [this](TObject*) {
            if (TMDIChild* child = ActiveChild(); child && child->Engine) {
                if (child->View.transforming)
                    ConfirmPendingTransform();
                else
                    BeginSelectTransform();
            }
            RefreshAfterCommand();
        },
        scCtrl | 'T');
    // Has no command tail here, unlike its neighbours, so the handler needs nothing from the form.
    SelectBorderItem = AddItem(SelectItem, "選択境界の描画(&B)...", [](TObject*) { ShowSelectBorder(); }, scCtrl | 'B');
    AddItem(SelectItem, "-");
    // This item and the next rewrite the same selectionDisplay value, each through its own toggle
    // function. SelectItemClick derives both check marks from that value, so neither handler sets
    // a mark itself.
    SelectAntsItem = AddItem(SelectItem, "選択範囲を蟻表示(&N)", [this](TObject*) {
        MangaSystem.selectionDisplay = ToggleAntsDisplay(MangaSystem.selectionDisplay);
        RefreshAfterCommand();
    });
    SelectColorItem = AddItem(SelectItem, "マスク部分をカラー表示(&M)", [this](TObject*) {
        MangaSystem.selectionDisplay = ToggleColorDisplay(MangaSystem.selectionDisplay);
        RefreshAfterCommand();
    });
    SelectSettingItem = AddItem(SelectItem, "表示設定(&V)...", [this](TObject*) {
        ShowSelectDisplaySettings();
        RefreshAfterCommand();
    });
}

// Runs as the menu opens and copies the answers of SelectMenuState onto the items. The rules stay
// in that function; a new item needs a field there and a line here. The display settings item is
// not touched and stays as it was built.
void TMainForm::SelectItemClick(TObject*)
{
    const TSelectMenuState m = SelectMenuState(MenuDocumentState());
    SelectAntsItem->Checked = m.antsChecked;
    SelectColorItem->Checked = m.colorChecked;
    SelectTransformItem->Caption = GetUIText(m.transformCaption);
    SelectAllItem->Enabled = m.all;
    SelectClearItem->Enabled = m.clear;
    SelectInverseItem->Enabled = m.inverse;
    SelectRectItem->Enabled = m.rect;
    SelectExtendItem->Enabled = m.extend;
    SelectShrinkItem->Enabled = m.shrink;
    SelectGaussItem->Enabled = m.gauss;
    SelectBorderItem->Enabled = m.border;
    SelectTransformItem->Enabled = m.transform;
}

// Walks the filters once and opens the next submenu when it reaches that group's first filter.
// With the tables above, items 0 to 6 go under FilterColorItem, 7 to 9 under FilterBlurItem, 10
// and 11 under FilterPixelItem, and 12 and 13 under FilterDrawItem.
void TMainForm::BuildFilterMenu()
{
    FilterItem = AddItem(MainMenu, "フィルタ(&T)", Handler(this, &TMainForm::FilterItemClick));
    TMenuItem* group = nullptr;
    for (int i = 0, g = 0; i < kFilterItemCount; ++i) {
        // The bound is tested first because g moves past the last group once FilterDrawItem has
        // been made, while filters are still to be added.
        if (g < static_cast<int>(std::size(kFilterGroups)) && kFilterGroups[g].first == i) {
            // Stores the new submenu in the form's field and in group, which the following items
            // use as their parent until the next group begins.
            group = this->*kFilterGroups[g].item = AddItem(FilterItem, kFilterGroups[g].caption);
            ++g;
        }
        const TFilterMenuEntry& entry = kFilterEntries[i];
        // Capturing entry by reference is sound here because kFilterEntries lives as long as the
        // program, unlike the local tables of the other menus.
        FilterItems[i] = AddItem(group, entry.caption, [this, &entry](TObject*) {
            entry.show();
            if (entry.tail) RefreshAfterCommand();
        });
    }
}

void TMainForm::FilterItemClick(TObject*)
{
    const uint32_t enabled = EnabledFilterItems(MenuDocumentState());
    // Bit i stands for filter i. A mask of 0x81, for instance, enables items 0 and 7, the level
    // and Gauss filters, and disables the rest.
    for (int i = 0; i < kFilterItemCount; ++i) FilterItems[i]->Enabled = (enabled & (1u << i)) != 0;
}

// Shared by the zoom presets. Without an active window it returns before the command tail, so
// nothing is refreshed.
void TMainForm::SetZoomPreset(double factor)
{
    TMDIChild* child = ActiveChild();
    if (!child) return;
    child->SetZoom(factor);
    RefreshAfterCommand();
}

void TMainForm::BuildViewCommandItems()
{
    ViewZoomItem = AddItem(ViewItem, "ズーム(&Z)");
    for (const TZoomPreset& z : kZoomPresets) {
        const double factor = z.factor;
        AddItem(ViewZoomItem, z.caption, [this, factor](TObject*) { SetZoomPreset(factor); });
    }
    AddItem(ViewItem, "-");
    ViewMirrorItem = AddItem(ViewItem, "左右反転(&M)", [this](TObject*) {
        TMDIChild* child = ActiveChild();
        if (!child) return;
        {
            CWait wait;
            // The mirroring is kept as the sign of flipX, so negating it a second time restores
            // the first view. Only the view's info changes here, not the document's pixels.
            child->View.info.flipX = -child->View.info.flipX;
            child->View.RefreshKeepCenter(child->View.window);
            child->View.UpdateScrollPositions();  // the centre kept moves the scroll
            child->UpdateCaption();
        }
        RefreshAfterCommand();
    });
    ViewRotEndItem = AddItem(ViewItem, "回転の終了(&E)", [this](TObject*) {
        TMDIChild* child = ActiveChild();
        if (!child) return;
        {
            CWait wait;
            // Sets the angle back to zero and leaves the mirroring alone. The scroll positions are
            // updated after the refresh for the same reason as in the mirror command.
            child->View.info.SetRotation(0);
            child->View.RefreshKeepCenter(child->View.window);
            child->View.UpdateScrollPositions();
        }
        RefreshAfterCommand();
    });
    AddItem(ViewItem, "-");
    // The flag toggles; the menu's open handler sets their check marks.
    const struct {
        TMenuItem** item;
        const char* caption;
        // A pointer to member lets one handler body serve each flag. The grid flags lie inside
        // MangaSystem.grid, which this pointer type cannot reach, so they have handlers of their
        // own below.
        bool CMangaSystem::*flag;
        TShortCut shortcut;
    } toggles[] = {
        {&ViewAAItem, "回転表示時のアンチエイリアシング(&A)", &CMangaSystem::rotationAntialias, 0},
        {&ViewBrushsizeItem, "ブラシサイズの表示(&B)", &CMangaSystem::showBrushSize, 0},
        {&ViewEmphasisItem, "アクティブレイヤの強調(&V)", &CMangaSystem::emphasizeActiveLayer, 0},
    };
    for (const auto& t : toggles) {
        // The member pointer is copied, since the row does not outlive this method; the handler
        // applies it to MangaSystem when clicked.
        bool CMangaSystem::*flag = t.flag;
        *t.item = AddItem(ViewItem, t.caption, [this, flag](TObject*) {
            MangaSystem.*flag = !(MangaSystem.*flag);
            RefreshAfterCommand();
        }, t.shortcut);
    }
    AddItem(ViewItem, "-");
    ViewGridItem = AddItem(ViewItem, "グリッド表示(&G)", [this](TObject*) {
        MangaSystem.grid.visible = !MangaSystem.grid.visible;
        RefreshAfterCommand();
    }, scCtrl | 'G');
    ViewPixelGridItem = AddItem(ViewItem, "拡大時のピクセル単位グリッドの表示", [this](TObject*) {
        MangaSystem.grid.pixelGrid = !MangaSystem.grid.pixelGrid;
        RefreshAfterCommand();
    }, scCtrl | scShift | 'G');
    ViewGridSetItem = AddItem(ViewItem, "グリッド設定(&S)...", [this](TObject*) {
        ShowGridSettings();
        RefreshAfterCommand();
    });
}

// Zoom, mirroring and rotation belong to the active window, so their items need one. The remaining
// marks come from MangaSystem, are shared by all windows and are set even with no document open.
void TMainForm::SetViewCommandChecks()
{
    const TMDIChild* child = ActiveChild();
    const bool document = child != nullptr;
    ViewZoomItem->Enabled = document;
    ViewMirrorItem->Enabled = document;
    // The test of document comes first and keeps a null child from being dereferenced, here and in
    // the next line.
    ViewMirrorItem->Checked = document && child->View.info.IsMirrored();
    ViewRotEndItem->Enabled = document && child->View.info.angle != 0;
    ViewAAItem->Checked = MangaSystem.rotationAntialias;
    ViewBrushsizeItem->Checked = MangaSystem.showBrushSize;
    ViewEmphasisItem->Checked = MangaSystem.emphasizeActiveLayer;
    ViewGridItem->Checked = MangaSystem.grid.visible;
    ViewPixelGridItem->Checked = MangaSystem.grid.pixelGrid;
}

void TMainForm::BuildToolWindowItems()
{
    // The rows fix the order in the menu. The loop makes the items disabled and without a handler,
    // and the lines after it enable each one and give it its click.
    const struct {
        TMenuItem** item;
        const char* caption;
    } toolWindows[] = {{&WindowNaviItem, "ナビゲータの表示(&N)"},
                       {&WindowLayerItem, "レイヤーの表示(&L)"},
                       {&WindowObjectItem, "情報/オブジェクトの表示(&O)"},
                       {&WindowBrushItem, "ブラシ/テクスチャの表示(&B)"},
                       {&WindowBrushControlItem, "ブラシコントロールの表示(&V)"},
                       {&WindowColorItem, "カラーの表示(&C)"},
                       {&WindowPaletteItem, "パレットの表示(&P)"}};
    for (const auto& w : toolWindows) {
        *w.item = AddItem(WindowItem, w.caption);
        (*w.item)->Enabled = false;
    }
    WindowNaviItem->Enabled = true;
    WindowNaviItem->OnClick = [this](TObject*) {
        // The tool window is looked up at the click, not when the menu is built, so it may be
        // created later. The address of its visibility wish is passed along, or null while there
        // is no window to take it from.
        ToggleToolWindow(FormNavi, FormNavi ? &FormNavi->wantVisible : nullptr);
        RefreshAfterCommand();
    };
    WindowPaletteItem->Enabled = true;
    WindowPaletteItem->OnClick = [this](TObject*) {
        ToggleToolWindow(FormPalette, FormPalette ? &FormPalette->wantVisible : nullptr);
        RefreshAfterCommand();
    };
    WindowColorItem->Enabled = true;
    // This toggle and the ones below it run without RefreshAfterCommand, so they capture nothing,
    // unlike the navigator and palette handlers.
    WindowColorItem->OnClick = [](TObject*) { ToggleToolWindow(FormColor, FormColor ? &FormColor->wantVisible : nullptr); };
    WindowObjectItem->Enabled = true;
    WindowObjectItem->OnClick = [](TObject*) { ToggleToolWindow(FormObject, FormObject ? &FormObject->wantVisible : nullptr); };
    WindowLayerItem->Enabled = true;
    WindowLayerItem->OnClick = [](TObject*) { ToggleToolWindow(FormLayer, FormLayer ? &FormLayer->WantVisible : nullptr); };
    WindowBrushItem->Enabled = true;
    WindowBrushItem->OnClick = [](TObject*) { ToggleToolWindow(FormBrush, FormBrush ? &FormBrush->wantVisible : nullptr); };
    WindowBrushControlItem->Enabled = true;
    WindowBrushControlItem->OnClick = [](TObject*) {
        ToggleToolWindow(FormBrushControl, FormBrushControl ? &FormBrushControl->wantVisible : nullptr);
    };
    AddItem(WindowItem, "-");
}

void TMainForm::BuildWindowCommandItems()
{
    // Both analysis windows are reached from elsewhere; their items stay
    // disabled in the menu.
    WindowPerformItem = AddItem(WindowItem, "パフォーマンス解析(&A)");
    // The handler flips the window's visibility if the window exists. The item above has no
    // handler at all, so enabling that one would also take giving it a click.
    WindowStrokeItem = AddItem(WindowItem, "ストローク解析(&S)", [](TObject*) {
        if (FormStrokeAnalyze) FormStrokeAnalyze->Visible = !FormStrokeAnalyze->Visible();
    });
    WindowPerformItem->Enabled = false;
    WindowStrokeItem->Enabled = false;
}

}  // namespace vorn
