/*
 * Turns a drag or a list of points into a new selection mask. Each edit command works out the
 * rectangle its shape can change, draws into a mask apart from the selection's own, and hands that
 * mask to FinishMask with the shortage count read beforehand. The kind, the marching outline and
 * the notification are brought up to date only after FinishMask succeeds. Whole-pixel rectangles
 * are filled directly; other shapes go through the scan converter.
 */
#include "commands/shape_select.h"

#include <algorithm>
#include <cmath>

#include "commands/command_frame.h"
#include "commands/select_commands.h"
#include "commands/selection_frame.h"
#include "commands/shape_mask.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "foundation/shape.h"
#include "foundation/tile_shortage.h"
#include "vector/bezier_path.h"

namespace vorn {

namespace {

// A turned shape stays within a square this much larger than its sides'
// diagonal, centred on the shape.
constexpr double kReachFactor = 2 * 1.4142135623730951;
constexpr double kReachMargin = 10;
// The ellipse's change rectangle reaches this far beyond its box.
constexpr int kEllipseMargin = 2;

// The dragged box and what follows from it.
struct TDragBox {
    // The box in document pixels. EditSelectRect overwrites these four with the clipped
    // whole-pixel values, after which cx and cy still belong to the box as dragged.
    double x, y, width, height;  // sizes made positive
    // Taken as passed, sign included. Turned shapes and rounded rectangles are built from these
    // about cx, cy, not from width and height.
    double sideWidth, sideHeight;
    double cx, cy;
    double angle;  // view rotation, 0 when not turned
};

// A negative extent becomes positive, its origin moved to the other end.
void MakePositive(double& origin, double& extent)
{
    if (extent >= 0) return;
    origin += extent;
    extent = -extent;
}

TDragBox MakeDragBox(CEditContext& context, double x, double y, double w, double h, double sw,
                     double sh)
{
    TDragBox b;
    MakePositive(x, w);
    MakePositive(y, h);
    b.x = x;
    b.y = y;
    b.width = w;
    b.height = h;
    b.sideWidth = sw;
    b.sideHeight = sh;
    b.cx = x + w * 0.5;
    b.cy = y + h * 0.5;
    b.angle = context.GetViewAngle();
    return b;
}

bool IsZeroArea(const TDragBox& b)
{
    // Both areas must vanish: a box 0 by 50 whose sides are 30 by 40 still counts as a shape.
    return b.width * b.height == 0 && b.sideWidth * b.sideHeight == 0;
}

NRECT Truncated(double x, double y, double w, double h)
{
    return NRECT(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(w),
                 static_cast<int32_t>(h));
}

// The pixels a shape within the box can touch: its edges rounded outward,
// so that the undo step of the change holds every pixel the shape sets,
// whatever side of zero the box lies on.
NRECT Covering(double x, double y, double w, double h)
{
    // Start 10.6 with size 5.6 gives 10 and 17 - 10 = 7, so pixels 10 to 16; plain truncation
    // would stop at pixel 14. Both ends are whole by then, so the cast in Truncated drops nothing.
    const double x0 = std::floor(x), y0 = std::floor(y);
    return Truncated(x0, y0, std::ceil(x + w) - x0, std::ceil(y + h) - y0);
}

// The square a turned shape stays in.
NRECT ReachSquare(const TDragBox& b)
{
    // For sides 60 by 80 the half diagonal is 50, so the square's side is about 151.4 and it
    // reaches 75.7 from the centre, past the corners at 50.
    const double reach = kReachFactor * std::hypot(b.sideWidth * 0.5, b.sideHeight * 0.5) + kReachMargin;
    return Covering(b.cx - reach * 0.5, b.cy - reach * 0.5, reach, reach);
}

TShapeFillParam ShapeParam(const TSelectOptions& options)
{
    TShapeFillParam param;
    param.antialiasedEnds = options.selectAntialias;
    param.subSampled = options.selectAntialias;
    return param;
}

NRECT United(NRECT a, const NRECT& b)
{
    a.Union(b);
    return a;
}

// The selection exists and a zero-area gesture clears it.
void ClearForEmptyGesture(CEditContext& context, const TSelectionEdit& edit)
{
    if (edit.selection->IsPresent()) EditSelectClear(context);
}

// Replace: the change notification that restarts the caches over the new
// area; add and subtract: the refresh over the new and the old area.
void NotifyShapeChange(const TSelectionEdit& edit, uint8_t combineMode, const NRECT& change,
                       const NRECT& old)
{
    if (combineMode == kCombineReplace) {
        edit.target.document->NotifySelectionChanged(edit.selection, change.x, change.y, change.width,
                                                     change.height);
    } else {
        const NRECT r = United(change, old);
        NotifySelectionRectChanged(edit.target.document, edit.selection, r.x, r.y, r.width, r.height);
    }
}

// The mask a shape is drawn into, made apart from the selection's: empty to
// replace it, else a copy to add to or take from. False, told, when memory
// for it ran out.
bool StartMask(CEditContext& context, const CMangaSelect& selection, uint8_t combineMode, CImageTile8& mask)
{
    // The selection's own mask is only read here, so a failed copy leaves it as it was.
    // Subtracting needs the copy as well, since the shape then writes 0 over what is there.
    const bool made = combineMode == kCombineReplace ? mask.Resize(selection.mask.width, selection.mask.height)
                                                     : mask.CopyFrom(selection.mask);
    if (!made) ReportNoMemory(context);
    return made;
}

}  // namespace

bool ClipSelectRect(int canvasWidth, int canvasHeight, double& x, double& y, double& width,
                    double& height)
{
    MakePositive(x, width);
    MakePositive(y, height);
    // Truncation comes before clipping. On a canvas 100 wide, x 90.7 with width 20.9 becomes 90
    // and 20, then 90 and 10. A width of 0.6 becomes 0 and so counts as nothing left.
    NRECT r = Truncated(x, y, width, height), clipped;
    clipped.Intersect(r, NRECT(0, 0, canvasWidth, canvasHeight));
    x = clipped.x;
    y = clipped.y;
    width = clipped.width;
    height = clipped.height;
    return !clipped.IsEmpty();
}

NRECT GetPointListBounds(const CShape& points)
{
    NRECT r;
    for (const auto& p : points.points) r.AddPoint(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y));
    // The extra pixel makes up for truncation toward zero: a point at -3.7 is added as -3 though
    // it lies in pixel -4.
    r.Inflate(1, 1);
    return r;
}

void EditSelectRect(CEditContext& context, double x, double y, double width, double height,
                    double sideWidth, double sideHeight, uint8_t combineMode)
{
    TSelectionEdit edit;
    if (!BeginSelectionEdit(context, edit)) return;
    TDragBox b = MakeDragBox(context, x, y, width, height, sideWidth, sideHeight);
    const TSelectOptions options = context.GetSelectOptions();
    const bool turned = b.angle != 0;
    // Antialiasing plays no part in this choice: an unturned, unrounded rectangle is cut to whole
    // pixels and filled with hard edges in every mode.
    const bool plain = !turned && !options.selectRounding;
    bool inside = true;
    // Only the whole-pixel rectangle is clipped here; clipping a turned or rounded one would
    // change its outline.
    if (plain) {
        inside = ClipSelectRect(edit.target.document->width, edit.target.document->height, b.x, b.y,
                                b.width, b.height);
    }
    if (IsZeroArea(b) || !inside) {
        ClearForEmptyGesture(context, edit);
        return;
    }
    CMangaSelect& selection = *edit.selection;
    const NRECT old = selection.mask.GetTileBounds();
    const NRECT change = turned  ? ReachSquare(b)
                         : plain ? Truncated(b.x, b.y, b.width, b.height)
                                 : Covering(b.x, b.y, b.width, b.height);
    // Read before the mask is made, so that a tile skipped while drawing shows as a higher count
    // by the time FinishMask runs.
    const uint64_t shortages = TileShortageCount();
    CImageTile8 mask;
    if (!StartMask(context, selection, combineMode, mask)) return;
    const uint8_t value = CombineValue(combineMode);
    // Adding or subtracting a rectangle may leave a selection of another shape, so only a replace
    // can keep the rectangle kind.
    const bool hardRect = combineMode == kCombineReplace && plain;
    if (plain) {
        TSpanOp fill;
        fill.mode = kFillSet;
        fill.value = value;
        mask.SpanFillRect(fill, change.x, change.y, change.width, change.height);
    } else {
        CShape shape;
        if (options.selectRounding)
            shape.SetRoundRect(b.cx, b.cy, b.sideWidth, b.sideHeight, b.angle, options.selectRoundingRate);
        else
            shape.SetRect(b.cx, b.cy, b.sideWidth, b.sideHeight, b.angle);
        TShapeFillParam param = ShapeParam(options);
        RasterizeShapeMask(mask, shape, value, 255, &param);
    }
    // A replace drops old pixels anywhere on the canvas, so it passes the whole canvas; add and
    // subtract change pixels only inside the shape's rectangle. On failure the outline, the kind
    // and the notification are left alone.
    if (!FinishMask(context, edit, mask, shortages, combineMode == kCombineReplace ? WholeCanvas(edit) : change,
                    CombineLabel("Rect", combineMode)))
        return;
    if (hardRect)
        selection.ants.BuildRect(selection.mask, change.x, change.y, change.width, change.height);
    else
        selection.ants.Build(selection.mask);
    selection.state = hardRect ? kSelectRect : kSelectShape;
    NotifyShapeChange(edit, combineMode, change, old);
}

void EditSelectEllipse(CEditContext& context, double x, double y, double width, double height,
                       double sideWidth, double sideHeight, uint8_t combineMode)
{
    TSelectionEdit edit;
    if (!BeginSelectionEdit(context, edit)) return;
    const TDragBox b = MakeDragBox(context, x, y, width, height, sideWidth, sideHeight);
    if (IsZeroArea(b)) {
        ClearForEmptyGesture(context, edit);
        return;
    }
    const bool turned = b.angle != 0;
    CMangaSelect& selection = *edit.selection;
    const NRECT old = selection.mask.GetTileBounds();
    // The margin is added on both sides: a box at 10 with width 20 gives 8 and width 24, pixels 8
    // to 31.
    const NRECT change = turned ? ReachSquare(b)
                                : Covering(b.x - kEllipseMargin, b.y - kEllipseMargin, b.width + 2 * kEllipseMargin,
                                           b.height + 2 * kEllipseMargin);
    const uint64_t shortages = TileShortageCount();
    CImageTile8 mask;
    if (!StartMask(context, selection, combineMode, mask)) return;
    CShape shape;
    if (turned)
        shape.SetEllipse(b.cx, b.cy, b.sideWidth, b.sideHeight, b.angle);
    else
        shape.SetEllipse(b.cx, b.cy, b.width, b.height, 0);
    TShapeFillParam param = ShapeParam(context.GetSelectOptions());
    RasterizeShapeMask(mask, shape, CombineValue(combineMode), 255, &param);
    if (!FinishMask(context, edit, mask, shortages, combineMode == kCombineReplace ? WholeCanvas(edit) : change,
                    CombineLabel("Ellipse", combineMode)))
        return;
    selection.state = kSelectShape;
    NotifyShapeChange(edit, combineMode, change, old);
    selection.ants.Build(selection.mask);
}

void EditSelectPolygon(CEditContext& context, CShape& points, uint8_t combineMode)
{
    TSelectionEdit edit;
    if (!BeginSelectionEdit(context, edit)) return;
    CMangaSelect& selection = *edit.selection;
    const TSelectOptions options = context.GetSelectOptions();
    CShape smooth;
    const CShape* outline = &points;
    if (options.selectRounding) {
        CBezierPath path;
        path.SetSmoothClosed(points.points, options.selectRoundingRate);
        path.Flatten(smooth.points);
        outline = &smooth;
    }
    // The smooth curve swings out past the points it passes through.
    const NRECT old = selection.mask.GetTileBounds();
    const NRECT change = GetPointListBounds(*outline);
    const uint64_t shortages = TileShortageCount();
    CImageTile8 mask;
    if (!StartMask(context, selection, combineMode, mask)) return;
    TShapeFillParam param = ShapeParam(options);
    const uint8_t value = CombineValue(combineMode);
    // The rules differ where the outline crosses itself: the middle of a five-pointed star drawn
    // in one stroke is a hole under even-odd and filled under non-zero.
    if (options.selectOddEven)
        RasterizeShapeMask(mask, *outline, value, 255, &param);
    else
        RasterizeShapeMaskNonZero(mask, *outline, value, 255, &param);
    const bool finished =
        FinishMask(context, edit, mask, shortages, combineMode == kCombineReplace ? WholeCanvas(edit) : change,
                   CombineLabel("Polygon", combineMode));
    if (!finished) {
        // The caller's list is emptied on this path too, and not sooner, since outline may point
        // to it. Swapping with a temporary also gives its memory back.
        TPointList().swap(points.points);
        return;
    }
    selection.state = kSelectShape;
    // Unlike NotifyShapeChange, one refresh call serves every mode. A replace also wipes the old
    // pixels, so the old area is joined in; add and subtract change nothing outside the shape.
    const NRECT notified = combineMode == kCombineReplace ? United(change, old) : change;
    NotifySelectionRectChanged(edit.target.document, &selection, notified.x, notified.y, notified.width,
                               notified.height);
    selection.ants.Build(selection.mask);
    TPointList().swap(points.points);
}

}  // namespace vorn
