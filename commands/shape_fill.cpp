/*
 * Turns the boxes and point lists of the shape tools into a vector object or a raster fill, by the
 * kind of the active layer. Each entry point refuses early while the engine is busy, tidies its
 * input, looks up the target and then branches. The vector branch passes a set-up callback to
 * AddShapeObject. The raster branch builds an outline and passes a draw callback to
 * FillRasterShape, which runs it on a fresh mask and then lays the colour through that mask.
 */
#include "commands/shape_fill.h"

#include <utility>

#include "commands/command_frame.h"
#include "commands/shape_mask.h"
#include "commands/whole_edit.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "vector/bezier_path.h"
#include "vector/manga_vector.h"

namespace vorn {

namespace {

constexpr uint8_t kFullOpacity = 255;
constexpr size_t kMinPolygonPoints = 3;
constexpr size_t kMinLinePoints = 2;

// The target of a shape command when it may run: an editable active layer.
bool LookUpShapeTarget(CEditContext& context, TEditTarget& target)
{
    if (IsEngineBusy()) return false;
    // The order matters: the layer pointer is tested before IsLayerEditable dereferences it.
    return LookUpEditTarget(context, target) && target.layer && IsLayerEditable(*target.layer);
}

TShapeFillParam FillParam(const TFillOptions& options)
{
    TShapeFillParam param;
    // One option drives both settings: on, each row is sampled by four sub-scanlines with soft
    // span ends; off, by a single scanline with ends on whole pixels.
    param.antialiasedEnds = param.subSampled = options.fillAntialias;
    return param;
}

// Adds the object of a vector branch, sets it up and tells the views.
template <class TSetUp>
void AddShapeObject(CEditContext& context, const TEditTarget& target, TShapeCommand command, uint32_t colour,
                    uint8_t opacity, TSetUp setUp)
{
    const TShapeCommandInfo& info = GetShapeCommandInfo(command);
    CMangaVector* object = AddNamedVectorObject(context, target, info.kindTextId, info.addLabel);
    if (!object) return;
    // The shape's own data goes in first and the shared colour, opacity and antialias after it, so
    // a callback cannot override those three. The views are told last, when the object is
    // complete.
    setUp(*object);
    object->prop.color = colour;
    object->prop.alpha = opacity;
    object->prop.antialias = context.GetFillOptions().fillAntialias;
    NotifyVectorLayerChanged(target.document, target.layer, object);
}

// The raster branch: `draw(mask)` draws the shape into a canvas-sized
// coverage mask, which is then filled onto the active layer. A mask that
// memory could not hold whole (its grid or one of its tiles) would fill part
// of the shape under a step that claims all of it: nothing is filled then,
// and the person is told.
template <class TDraw>
void FillRasterShape(CEditContext& context, const TEditTarget& target, TShapeCommand command, uint32_t colour,
                     TDraw draw)
{
    CImageTile8 mask;
    // Resize is tested first, so `draw` does not run on a mask that has no grid.
    if (!mask.Resize(target.document->width, target.document->height) || !RunWhole([&] { draw(mask); })) {
        ReportNoMemory(context);
        return;
    }
    FillTargetThroughMask(context, target, mask, colour, GetShapeCommandInfo(command).fillLabel);
}

// Turns a negative extent around: x moves to x + width.
void NormaliseBox(double& x, double& y, double& width, double& height)
{
    if (width < 0) {
        // The corner must move before the sign flips: x = 10 with width -4 becomes x = 6 with
        // width 4, while the other order would give 14.
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
}

void DropClosingPoint(TPointList& points)
{
    // The size test keeps a lone point, which equals itself, and guards front() and back() on an
    // empty list. The comparison is exact, and one closing point at most is removed.
    if (points.size() > 1 && points.back().x == points.front().x && points.back().y == points.front().y)
        points.pop_back();
}

}  // namespace

void EditFillRect(CEditContext& context, double x, double y, double width, double height, double shapeWidth,
                  double shapeHeight, uint32_t colour, uint8_t opacity)
{
    if (IsEngineBusy()) return;
    NormaliseBox(x, y, width, height);
    TEditTarget target;
    if (!LookUpShapeTarget(context, target)) return;
    const TFillOptions options = context.GetFillOptions();
    if (target.layer->kind == kLayerVector) {
        AddShapeObject(context, target, kShapeRect, colour, opacity, [&](CMangaVector& o) {
            o.SetRect(x, y, width, height);
            o.prop.round = options.roundCorners;
            o.prop.roundRate = options.roundRate;
        });
        return;
    }
    const double angle = context.GetViewAngle();
    const double cx = x + 0.5 * width, cy = y + 0.5 * height;
    // Not const, because the rasterizer widens `param.dirty` with the spans it draws.
    TShapeFillParam param = FillParam(options);
    FillRasterShape(context, target, kShapeRect, colour, [&](CImageTile8& mask) {
        if (angle == 0 && !options.roundCorners) {
            // Hard edges whatever the antialias option.
            TSpanOp span;
            span.mode = kFillMix;
            span.value = opacity;
            // The casts cut the fraction off towards zero, so a box at 10.7 with width 4.9 fills
            // from 10 for 4 pixels.
            mask.SpanFillRect(span, static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
                              static_cast<int32_t>(height));
            return;
        }
        CShape outline;
        if (options.roundCorners)
            outline.SetRoundRect(cx, cy, shapeWidth, shapeHeight, angle, options.roundRate);
        else
            outline.SetRect(cx, cy, shapeWidth, shapeHeight, angle);
        // The opacity goes in as the value to write, and full opacity as its weight, so the mask
        // ends up holding opacity times coverage. With opacity 128, a pixel wholly covered by two
        // of the four sub-scanlines gets (255 + 255) / 4 = 127 as its weight and comes out near
        // 64.
        RasterizeShapeMask(mask, outline, opacity, kFullOpacity, &param);
    });
}

void EditFillEllipse(CEditContext& context, double x, double y, double width, double height,
                     double shapeWidth, double shapeHeight, uint32_t colour, uint8_t opacity)
{
    if (IsEngineBusy()) return;
    NormaliseBox(x, y, width, height);
    TEditTarget target;
    if (!LookUpShapeTarget(context, target)) return;
    if (target.layer->kind == kLayerVector) {
        AddShapeObject(context, target, kShapeEllipse, colour, opacity,
                       [&](CMangaVector& o) { o.SetEllipse(x, y, width, height); });
        return;
    }
    const double angle = context.GetViewAngle();
    const double cx = x + 0.5 * width, cy = y + 0.5 * height;
    CShape outline;
    // An unturned view takes the size from the box itself; a turned one takes the size measured
    // along the view, about the same centre.
    if (angle == 0)
        outline.SetEllipse(cx, cy, width, height, 0);
    else
        outline.SetEllipse(cx, cy, shapeWidth, shapeHeight, angle);
    TShapeFillParam param = FillParam(context.GetFillOptions());
    FillRasterShape(context, target, kShapeEllipse, colour,
                    [&](CImageTile8& mask) { RasterizeShapeMask(mask, outline, opacity, kFullOpacity, &param); });
}

void EditFillPolygon(CEditContext& context, TPointList points, uint32_t colour, uint8_t opacity)
{
    if (IsEngineBusy() || points.size() < kMinPolygonPoints) return;
    // The list was taken by value, so dropping the point leaves the caller's list alone.
    DropClosingPoint(points);
    const TFillOptions options = context.GetFillOptions();
    CShape outline;
    outline.points = points;
    CShape rounded;
    // The flattened curve serves the raster branch alone; a vector object is given the original
    // points and the rounding rate instead.
    if (options.roundCorners) {
        CBezierPath path;
        path.SetSmoothClosed(points, options.roundRate);
        path.Flatten(rounded.points);
    }
    TEditTarget target;
    if (!LookUpShapeTarget(context, target)) return;
    if (target.layer->kind == kLayerVector) {
        AddShapeObject(context, target, kShapePolygon, colour, opacity, [&](CMangaVector& o) {
            o.SetPolygon(points, options.roundCorners, options.roundRate);
            o.prop.oddEven = options.oddEven;
        });
        return;
    }
    const CShape& shape = options.roundCorners ? rounded : outline;
    TShapeFillParam param = FillParam(options);
    FillRasterShape(context, target, kShapePolygon, colour, [&](CImageTile8& mask) {
        // The rules differ where the outline crosses itself: a five-pointed star drawn in one
        // stroke keeps an empty centre under even-odd, while the non-zero rule fills it.
        if (options.oddEven)
            RasterizeShapeMask(mask, shape, opacity, kFullOpacity, &param);
        else
            RasterizeShapeMaskNonZero(mask, shape, opacity, kFullOpacity, &param);
    });
}

void EditFillLine(CEditContext& context, TPointList points, uint32_t colour, uint8_t opacity)
{
    // No closing point is dropped here, unlike for a polygon: a polyline that returns to its start
    // needs that last point for its final side.
    if (IsEngineBusy() || points.size() < kMinLinePoints) return;
    const TFillOptions options = context.GetFillOptions();
    // A width below zero has no line to draw, as zero has none: the outline
    // would only come out with its sides swapped.
    if (options.lineWidth < 0) return;
    TEditTarget target;
    if (!LookUpShapeTarget(context, target)) return;
    if (target.layer->kind == kLayerVector) {
        AddShapeObject(context, target, kShapeLine, colour, opacity, [&](CMangaVector& o) {
            o.SetLine(points, options.roundCorners, options.roundRate, options.lineWidth);
        });
        return;
    }
    CShape outline;
    outline.SetLineOutline(points, options.lineWidth);
    TShapeFillParam param = FillParam(options);
    // The non-zero rule keeps the line solid where its outline overlaps itself, as when the
    // polyline crosses its own path; even-odd would leave holes there.
    FillRasterShape(context, target, kShapeLine, colour,
                    [&](CImageTile8& mask) { RasterizeShapeMaskNonZero(mask, outline, opacity, kFullOpacity, &param); });
}

void EditFillFrame(CEditContext& context, TPointList points, uint32_t colour, uint8_t opacity)
{
    if (IsEngineBusy() || points.size() < kMinPolygonPoints) return;
    const TFillOptions options = context.GetFillOptions();
    // As for a line: a ring below zero wide has nothing to draw, and on a
    // vector layer it would only add an object no one can see.
    if (options.lineWidth < 0) return;
    DropClosingPoint(points);
    TEditTarget target;
    if (!LookUpShapeTarget(context, target)) return;
    if (target.layer->kind == kLayerVector) {
        AddShapeObject(context, target, kShapeFrame, colour, opacity,
                       [&](CMangaVector& o) { o.SetFrame(points, options.lineWidth); });
        return;
    }
    CShape2 ring;
    // RasterizeFrameRingMask needs exactly two outlines, the hole first and the outer one second,
    // with at least 3 points in the outer. For anything else it returns 0 and the mask stays
    // empty.
    ring.SetFrameBorder(points, options.lineWidth, true);
    TShapeFillParam param = FillParam(options);
    FillRasterShape(context, target, kShapeFrame, colour,
                    [&](CImageTile8& mask) { RasterizeFrameRingMask(mask, ring, opacity, kFullOpacity, &param); });
}

}  // namespace vorn
