/*
 * Applies snap choices from popups and number keys to the shared snap settings, and tells the
 * caller through the returned flags what to refresh. The active tool category decides whether
 * brush or shape snapping is concerned. SnapNumberKey reuses StartSnapWay and ClearSnapWay, so the
 * keyboard sets the same state as those calls do.
 */
#include "shell/snap_choice.h"

#include "foundation/numeric.h"
#include "view/manga_event.h"
#include "view/snap_settings.h"
#include "view/tool_state.h"

namespace vorn {

namespace {

constexpr int kKeyOne = 0x31;
constexpr int kBrushKeys = 6, kShapeKeys = 4;
constexpr int kQuarter = 90;

bool UsesShapeSnap(uint8_t category) { return category == kToolSelect || category == kToolFill; }

}  // namespace

TSnapPopups SnapPopupsFor(const TMangaToolState& tools, int button, bool still)
{
    TSnapPopups p;
    // The right button counts only when the pointer stayed still; the middle button counts either
    // way.
    if (!((button == kButtonRight && still) || button == kButtonMiddle)) return p;
    p.brush = tools.category == kToolBrush;
    // Polygon, line and frame variants of the select and fill tools get no shape popup.
    p.shape = UsesShapeSnap(tools.category) && !tools.IsSelectPolygon() && !tools.IsFillPolygon() &&
              !tools.IsFillLine() && !tools.IsFillFrame();
    return p;
}

TSnapRefresh ChooseBrushSnap(TSnapSettings& snap, uint8_t mode)
{
    snap.brushSnap = mode;
    TSnapRefresh r;
    r.redraw = r.status = true;
    return r;
}

TSnapRefresh StartSnapWay(TSnapSettings& snap, int32_t x, int32_t y)
{
    snap.brushSnap = kBrushSnapParallel;
    // Marks the direction as still being chosen, measured from the origin stored below.
    snap.picking = true;
    snap.directionOriginX = x;
    snap.directionOriginY = y;
    TSnapRefresh r;
    r.status = r.redraw = true;
    return r;
}

TSnapRefresh ClearSnapWay(TSnapSettings& snap)
{
    snap.brushSnap = kBrushSnapOff;
    snap.picking = false;
    TSnapRefresh r;
    r.icons = r.redraw = true;
    return r;
}

TSnapRefresh SnapNumberKey(TSnapSettings& snap, uint8_t category, int key, int32_t pointerX, int32_t pointerY)
{
    // Key 0x31 gives 0, so the number doubles as the snap mode's value; keys below it turn
    // negative and are refused.
    const int n = key - kKeyOne;
    TSnapRefresh r;
    if (UsesShapeSnap(category)) {
        if (n < 0 || n >= kShapeKeys) return r;
        snap.shapeSnap = static_cast<uint8_t>(n);
        r.status = true;
        return r;
    }
    if (category != kToolBrush || n < 0 || n >= kBrushKeys) return r;
    if (n == 0) {
        r = ClearSnapWay(snap);
    } else if (n == 1) {
        // The second key toggles: while picking it ends the pick and leaves the snap mode and
        // origin as they are, otherwise it starts a new pick at the pointer.
        if (snap.picking) snap.picking = false;
        else r = StartSnapWay(snap, pointerX, pointerY);
    } else {
        // Choosing another mode ends a pick in progress, which belongs to the parallel mode.
        snap.picking = false;
        snap.brushSnap = static_cast<uint8_t>(n);
    }
    // Set after the branches because two of them replace r as a whole.
    r.status = true;
    return r;
}

// Moves to the next multiple of 90 after cutting the angle to whole degrees. From 100, right gives
// 100 - 10 + 90 = 180 and left gives 90. From exactly 90, left has no remainder to drop, so it
// takes a full quarter and gives 0.
int QuarterTurnDegrees(double radians, bool right)
{
    const int a = static_cast<int>(RadToDeg(radians));
    const int b = a % kQuarter;
    if (right) return a - b + kQuarter;
    return b != 0 ? a - b : a - kQuarter;
}

}  // namespace vorn
