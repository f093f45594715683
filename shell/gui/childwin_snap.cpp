// The document window's snap popups and number keys.
#include <string>

#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "shell/gui/align_win.h"
#include "shell/gui/childwin.h"
#include "shell/gui/menu_helpers.h"
#include "view/snap_settings.h"
#include "view/tool_state.h"

namespace vorn {

namespace {

// Captions with the number key that chooses the same mode.
const char* const kBrushSnapCaptions[TMDIChild::kBrushSnapItems] = {
    "スナップしない(&1)\t1",   "平行にスナップ(&2)\t2",   "横方向にスナップ(&3)\t3",
    "縦方向にスナップ(&4)\t4", "放射状にスナップ(&5)\t5", "同心円にスナップ(&6)\t6",
};
// A caption's position is the mode its item sets, as BuildSnapMenus hands the index on: the third
// one, shown with key 3, sets mode 2. Moving a caption without its mode would mislabel the item.
const char* const kShapeSnapCaptions[TMDIChild::kShapeSnapItems] = {
    "スナップしない(&1)\t1",
    "グリッドでスナップ(&2)\t2",
    "ルーラーでスナップ / cm(&3)\t3",
    "ルーラーでスナップ / mm(&4)\t4",
};

// Checks the one item of `items` that stands for `mode`.
void CheckMode(TMenuItem* const* items, int count, uint8_t mode)
{
    // Needs items stored in mode order; a mode outside 0 to count - 1 leaves them all unchecked.
    for (int i = 0; i < count; ++i) items[i]->Checked = i == mode;
}

}  // namespace

void TMDIChild::BuildSnapMenus()
{
    PopupMenuBrush = new TPopupMenu(this);
    for (int i = 0; i < kBrushSnapItems; ++i)
        ItemSnap[i] = AddItem(PopupMenuBrush, kBrushSnapCaptions[i],
                              [this, i](TObject*) { ChooseBrushSnapItem(static_cast<uint8_t>(i)); });
    AddItem(PopupMenuBrush, "-");
    ItemSnapCenter = AddItem(PopupMenuBrush, "スナップの中心をここに設定(&C)", [this](TObject*) { SetSnapCenterHere(); });
    ItemSnapWay = AddItem(PopupMenuBrush, "スナップの方向を指定(&W)", [this](TObject*) { SetSnapWayHere(); });
    PopupMenuShape = new TPopupMenu(this);
    for (int i = 0; i < kShapeSnapItems; ++i)
        ItemShape[i] = AddItem(PopupMenuShape, kShapeSnapCaptions[i],
                               [this, i](TObject*) { ChooseShapeSnapItem(static_cast<uint8_t>(i)); });
    // Start-up state only: ShowSnapPopups sets the check marks again from the view's settings
    // before it opens a popup.
    ItemSnap[kBrushSnapOff]->Checked = true;
    ItemShape[kShapeSnapOff]->Checked = true;
}

void TMDIChild::RefreshSnap(const TSnapRefresh& refresh)
{
    // The view is redrawn before the test for the snap window, so it follows the change even when
    // that window does not exist.
    if (refresh.redraw) Redraw();
    if (!FormAlign) return;
    // With both flags set, UpdateStatus alone is called.
    if (refresh.status) FormAlign->UpdateStatus();
    else if (refresh.icons) FormAlign->PaintIcons();
}

void TMDIChild::ChooseBrushSnapItem(uint8_t mode) { RefreshSnap(ChooseBrushSnap(*View.snap, mode)); }

void TMDIChild::ChooseShapeSnapItem(uint8_t mode)
{
    // The shape mode is stored directly, and the refresh built here asks for the status texts.
    View.snap->shapeSnap = mode;
    TSnapRefresh refresh;
    refresh.status = true;
    RefreshSnap(refresh);
}

void TMDIChild::SetSnapCenterHere()
{
    // The cast drops a fraction towards zero, so 12.9 becomes 12 and -0.5 becomes 0.
    View.snap->centerX = static_cast<int32_t>(Event.pressImageX);
    View.snap->centerY = static_cast<int32_t>(Event.pressImageY);
    Redraw();
}

void TMDIChild::SetSnapWay(int32_t x, int32_t y) { RefreshSnap(StartSnapWay(*View.snap, x, y)); }

void TMDIChild::SetSnapWayHere()
{
    SetSnapWay(static_cast<int32_t>(Event.pressImageX), static_cast<int32_t>(Event.pressImageY));
}

// The qualifier is needed: inside the class the plain name finds this member, which takes no
// argument, and hides the namespace's function.
void TMDIChild::ClearSnapWay() { RefreshSnap(vorn::ClearSnapWay(*View.snap)); }

void TMDIChild::ShowSnapPopups(int button, int x, int y)
{
    // Press and release are compared in whole pixels, so a press at 100.7 and a release at 100
    // count as the same place.
    const bool still = static_cast<int>(Event.pressX) == x && static_cast<int>(Event.pressY) == y;
    const TSnapPopups popups = SnapPopupsFor(*Event.toolState, button, still);
    const TPoint at = PaintBoxView->ClientToScreen(TPoint{x, y});
    const TSnapSettings& snap = *View.snap;
    if (popups.brush) {
        CheckMode(ItemSnap, kBrushSnapItems, snap.brushSnap);
        // The centre can be set for the radial and circle modes, the direction for the parallel
        // mode; in other modes the item is greyed.
        ItemSnapCenter->Enabled = snap.brushSnap == kBrushSnapRadial || snap.brushSnap == kBrushSnapCircle;
        ItemSnapWay->Enabled = snap.brushSnap == kBrushSnapParallel;
        PopupMenuBrush->Popup(at.X, at.Y);
    }
    if (popups.shape) {
        CheckMode(ItemShape, kShapeSnapItems, snap.shapeSnap);
        PopupMenuShape->Popup(at.X, at.Y);
    }
}

void TMDIChild::SnapNumberKeyDown(uint16_t key)
{
    // A key has no press of its own, so the current pointer position is passed, where the menu
    // items use the last press point.
    RefreshSnap(SnapNumberKey(*View.snap, Event.toolState->category, key,
                              static_cast<int32_t>(Event.pointerImageX), static_cast<int32_t>(Event.pointerImageY)));
}

}  // namespace vorn
