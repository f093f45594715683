/*
 * Lifts the selected pixels, or the layer's whole content, into floating images that can be moved
 * or transformed before they are put down. BeginFloating picks the rectangle and lifts it; after
 * that, moves and transforms only change numbers, and DrawFloating shows the result at the current
 * zoom. CommitMove writes a move into the layer, RestoreFloatingSource puts the original pixels
 * back, and FreeFloating empties the images, so a restore has to come before it. floatRect is in
 * image pixels, while floatX and floatY give the same corner in layer pixels.
 */
#include <cmath>
#include <cstdlib>
#include <type_traits>

#include "commands/layer_move.h"
#include "commands/whole_edit.h"
#include "document/layer_image.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "foundation/tile_blit.h"
#include "view/level_draw.h"
#include "view/manga_view.h"
#include "view/transformed_blit.h"

namespace vorn {

namespace {

constexpr int kTransformAlign = 2;
// Covers the fractions of a pixel that GetFloatingBounds cuts off the move offset.
constexpr int kBoundsSlack = 2;

// The rectangle grown outward so that its edges are multiples of n.
NRECT AlignOutward(const NRECT& r, int n)
{
    // Goes through floor and ceil because integer division rounds toward zero: with n = 2, -3 must
    // go down to -4, while -3 / 2 * 2 would give -2.
    auto down = [n](int v) { return static_cast<int>(std::floor(static_cast<double>(v) / n)) * n; };
    auto up = [n](int v) { return static_cast<int>(std::ceil(static_cast<double>(v) / n)) * n; };
    const int x0 = down(r.x), y0 = down(r.y), x1 = up(r.x + r.width), y1 = up(r.y + r.height);
    return NRECT(x0, y0, x1 - x0, y1 - y0);
}

// Selection masks applied to images of each depth: 32-bit through the
// 8-bit blit into 32-bit tiles, 8-bit through the 8-bit blit, 1-bit as a
// mask composite.
void ApplyMask(CImageTile32& image, uint8_t mode, int x, int y, const CImageTile8& mask)
{
    TBltDesc desc;
    desc.mode = mode;
    BlendTile8IntoTile32(desc, image, x, y, mask);
}

void ApplyMask(CImageTile8& image, uint8_t mode, int x, int y, const CImageTile8& mask)
{
    TBltDesc8 desc;
    desc.mode = mode;
    BlendTileTile8(desc, image, x, y, mask);
}

void ApplyMask(CImageTile1& image, uint8_t mode, int x, int y, const CImageTile8& mask)
{
    TBltDesc8 desc;
    desc.mode = mode;
    image.CompositeMask(desc, x, y, mask);
}

// Overloaded by depth, like ApplyMask, so that the Lift template can call one name for each image
// type.
void ClearRect(CImageTile32& image, const NRECT& r) { image.FillRect(TSpanOp32(), r.x, r.y, r.width, r.height); }
void ClearRect(CImageTile8& image, const NRECT& r) { image.SpanFillRect(TSpanOp(), r.x, r.y, r.width, r.height); }
void ClearRect(CImageTile1& image, const NRECT& r) { image.FillRect1(TSpanOp(), r.x, r.y, r.width, r.height); }

// Mask, cut and put-down modes of each depth. Put down, 8-bit ink is laid
// over the ink under it by its coverage, as the pending move shows it: a
// bitwise OR of two partial inks would make a third that neither shows.
struct TFloatModes {
    // mask trims the floating copy to the selection, cut removes the selected pixels from the
    // layer, and put blends the floating copy back down.
    uint8_t mask, cut, put;
};
constexpr TFloatModes kModes32{kBlitEraseOutside, kBlitErase, kBlitOver};
constexpr TFloatModes kModes8{kBlitIntersect, kBlitSubtract, kBlitPaintValue};
constexpr TFloatModes kModes1{kBlitIntersect, kBlitSubtract, kBlitOr};
constexpr uint8_t kFullInk = 255;

// How a lift ended: the pixels float; nothing floats (the rectangle holds
// none of the layer); or memory ran out and the layer is untouched.
enum class TLift { kFloats, kNothing, kShort };

// Lifts the rectangle (layer pixels at fx, fy) of one depth. A packed tile
// of the layer that the copy cannot inflate reads as empty: put back or put
// down from the copy, its pixels would be lost, so that is a lift short of
// memory too.
template <class TTiled>
TLift Lift(TTiled& layerImage, TTiled& floating, TTiled& source, const NRECT& rect, int fx, int fy,
           const CMangaSelect* selection, int ox, int oy, bool cut, const TFloatModes& modes)
{
    // Tells an empty lift from a memory failure: RunWhole returning false means memory ran out,
    // while a step that merely declines leaves this false and the lift ends as kNothing.
    bool copied = false;
    if (!RunWhole([&] {
            copied = floating.Resize(rect.width, rect.height) &&
                     floating.BlendTile(TileBlitDesc<TTiled>(kBlitOr), 0, 0, layerImage, fx, fy, rect.width,
                                        rect.height) &&
                     source.CopyFrom(floating);
        }))
        return TLift::kShort;
    if (!copied) return TLift::kNothing;
    // The layer is first changed below this point, after both copies exist, so a failed lift
    // leaves it as it was. source was copied before the mask is applied and so keeps the whole
    // rectangle, unselected pixels included, for RestoreFloatingSource.
    const bool masked = selection && selection->IsPresent();
    // The mask is in image pixels and the floating image starts at layer pixel fx, so the mask's
    // origin lies at -(fx + ox). With fx = 90 and ox = 10 it is placed at -100.
    if (masked) ApplyMask(floating, modes.mask, -fx - ox, -fy - oy, selection->mask);
    if (!cut) return TLift::kFloats;
    if (masked)
        ApplyMask(layerImage, modes.cut, -ox, -oy, selection->mask);
    else
        ClearRect(layerImage, NRECT(fx, fy, rect.width, rect.height));
    return TLift::kFloats;
}

// Puts a floating image down at (x, y) of the layer, erasing the lifted
// pixels first when the lift cut them.
template <class TTiled>
void PutDown(TTiled& layerImage, const TTiled& floating, int x, int y, const CMangaSelect* selection, int ox, int oy,
             bool cut, const TFloatModes& modes)
{
    // The layer may hold the lifted pixels again after RestoreFloatingSource, so the selected area
    // is cut once more before the floating image goes down.
    if (cut && selection && selection->IsPresent()) ApplyMask(layerImage, modes.cut, -ox, -oy, selection->mask);
    auto put = TileBlitDesc<TTiled>(modes.put);
    // The 32-bit descriptor is another type, hence the compile-time test. For 8-bit ink the
    // floating values act as coverage of a full-ink paint.
    if constexpr (std::is_same_v<decltype(put), TBltDesc8>) put.paintValue = kFullInk;
    layerImage.BlendTile(put, x, y, floating, 0, 0, floating.width, floating.height);
}

}  // namespace

// Returns false only when memory ran out. Having nothing to lift, be it no layer, a vector layer
// or an empty rectangle, counts as success. align grows the rectangle to even edges, which only
// BeginTransform asks for.
bool CMangaView::BeginFloating(bool cut, bool align)
{
    CMangaLayer* layer = engine ? engine->GetActiveLayer() : nullptr;
    if (!layer || layer->kind == kLayerVector) return true;
    const CMangaSelect* selection = engine->GetActiveSelection();
    const int ox = layer->prop.ofsx, oy = layer->prop.ofsy;
    NRECT rect;
    if (selection && selection->IsPresent()) {
        // The mask's bounds are already in image pixels, whereas ContentBounds below answers in
        // layer pixels and needs the layer offset added.
        rect = selection->mask.GetOpaqueBounds8();
    } else {
        WithLayerImage(*layer, [&](const auto& image) { rect = ContentBounds(image); });
        if (rect.width > 0) {
            rect.x += ox;
            rect.y += oy;
        }
    }
    if (align && rect.width > 0) rect = AlignOutward(rect, kTransformAlign);
    floatRect = rect;
    // From image to layer pixels: rect.x 120 on a layer at ofsx 20 gives 100.
    floatX = rect.x - ox;
    floatY = rect.y - oy;
    floatCut = cut;
    // The reduced levels only draw the floating image: without memory they
    // stay empty.
    TLift lifted;
    // Vector layers have returned above, so default stands for the 1-bit kind and lifted is set on
    // each path. The reduced levels are rebuilt after the lift because they are made from the
    // masked floating image.
    switch (layer->kind) {
    case kLayer32:
        lifted = Lift(layer->image32, float32, floatSource32, rect, floatX, floatY, selection, ox, oy, cut, kModes32);
        static_cast<void>(floatMip32.ResizeLevels());
        floatMip32.Rebuild();
        break;
    case kLayer8:
        lifted = Lift(layer->image8, float8, floatSource8, rect, floatX, floatY, selection, ox, oy, cut, kModes8);
        static_cast<void>(floatMip8.Resize());
        floatMip8.Rebuild();
        break;
    default:
        lifted = Lift(layer->image1, float1, floatSource1, rect, floatX, floatY, selection, ox, oy, cut, kModes1);
        static_cast<void>(floatMip1.Resize());
        floatMip1.Rebuild();
        break;
    }
    if (lifted != TLift::kFloats) {
        // Nothing floats and nothing was cut: putting it down changes nothing.
        FreeFloating();
        floatRect = NRECT();
        floatCut = false;
        return lifted == TLift::kNothing;
    }
    // Without a cut the layer is unchanged and needs no notice.
    if (cut) NotifyLayerRectChanged(engine, layer, floatX, floatY, rect.width, rect.height);
    return true;
}

bool CMangaView::BeginMove(bool cut)
{
    if (!BeginFloating(cut, false)) return false;
    moving = true;
    moveX = moveY = 0;
    return true;
}

void CMangaView::MoveBy(double dx, double dy)
{
    moveX += dx;
    moveY += dy;
}

void CMangaView::GetMoveOffset(double& dx, double& dy) const
{
    dx = moveX;
    dy = moveY;
}

// Joins the place the pixels left and the place they will land, in layer pixels and with the
// rounding of CommitMove. A 20 wide lift at x 10 moved by 5 gives x 10 to 35.
NRECT CMangaView::GetMoveUndoRect() const
{
    NRECT r(floatX, floatY, floatRect.width, floatRect.height);
    NRECT moved = r;
    moved.x += RoundOffset(moveX);
    moved.y += RoundOffset(moveY);
    r.Union(moved);
    return r;
}

// An offset that rounds to zero puts nothing down. After a cut, the layer then has its pixels only
// if RestoreFloatingSource wrote them back beforehand.
void CMangaView::CommitMove()
{
    CMangaLayer* layer = engine ? engine->GetActiveLayer() : nullptr;
    const int dx = RoundOffset(moveX), dy = RoundOffset(moveY);
    if (layer && (dx != 0 || dy != 0)) {
        const CMangaSelect* selection = engine->GetActiveSelection();
        const int ox = layer->prop.ofsx, oy = layer->prop.ofsy, x = floatX + dx, y = floatY + dy;
        switch (layer->kind) {
        case kLayer32: PutDown(layer->image32, float32, x, y, selection, ox, oy, floatCut, kModes32); break;
        case kLayer8: PutDown(layer->image8, float8, x, y, selection, ox, oy, floatCut, kModes8); break;
        case kLayer1: PutDown(layer->image1, float1, x, y, selection, ox, oy, floatCut, kModes1); break;
        default: break;
        }
    }
    FreeFloating();
    moving = false;
}

// Leaves the layer as it stands: pixels that were cut stay cut unless RestoreFloatingSource ran
// first, as the source copy is freed here.
void CMangaView::DropFloating()
{
    FreeFloating();
    moving = false;
}

// Cuts in every case, and starts from the identity, so IsTransformChanged answers false until one
// of the values is altered.
bool CMangaView::BeginTransform()
{
    if (!BeginFloating(true, true)) return false;
    transforming = true;
    transformX = transformY = transformAngle = 0;
    transformScaleX = transformScaleY = 1.0;
    return true;
}

// Writes nothing to the layer; the transformed pixels have to be applied before this call, while
// the floating images still exist.
void CMangaView::EndTransform()
{
    FreeFloating();
    transforming = false;
}

bool CMangaView::IsTransformChanged() const
{
    return transformX != 0 || transformY != 0 || transformAngle != 0 || transformScaleX != 1 || transformScaleY != 1;
}

// The centre in image pixels, with the shift rounded to whole pixels: a lift at x 100, 40 wide and
// shifted by 5, has its centre at 125.
void CMangaView::GetTransformCentre(double& x, double& y) const
{
    x = floatRect.x + floatRect.width * 0.5 + RoundOffset(transformX);
    y = floatRect.y + floatRect.height * 0.5 + RoundOffset(transformY);
}

void CMangaView::SetTransformAngle(double a) { transformAngle = NormalizeAngleOnce(a); }

// Writes back the whole lifted rectangle as it was before the mask and the cut. Copy mode replaces
// instead of blending, so anything drawn inside the rectangle since the lift is overwritten too.
void CMangaView::RestoreFloatingSource()
{
    CMangaLayer* layer = engine ? engine->GetActiveLayer() : nullptr;
    if (!layer) return;
    auto restore = [&](auto& image, const auto& source) {
        image.BlendTile(TileBlitDesc<std::decay_t<decltype(image)>>(kBlitCopy), floatX, floatY, source, 0, 0,
                        source.width, source.height);
    };
    switch (layer->kind) {
    case kLayer32: restore(layer->image32, floatSource32); break;
    case kLayer8: restore(layer->image8, floatSource8); break;
    case kLayer1: restore(layer->image1, floatSource1); break;
    default: return;
    }
    NotifyLayerRectChanged(engine, layer, floatX, floatY, floatRect.width, floatRect.height);
}

// Empties the images but leaves floatRect and the moving and transforming flags to the callers.
void CMangaView::FreeFloating()
{
    floatSource32.FreeAllTiles();
    floatSource8.FreeAllTiles();
    floatSource1.FreeAllTiles();
    float32.FreeAllTiles();
    float8.FreeAllTiles();
    float1.FreeAllTiles();
    // Starts at 1 because the full-size images were freed above; the mipmaps hold the reduced
    // levels 1 to 7.
    for (int k = 1; k <= 7; ++k) {
        floatMip32.levels[k]->FreeAllTiles();
        floatMip8.levels[k]->FreeAllTiles();
        floatMip1.levels[k]->FreeAllTiles();
    }
}

// The area to redraw, in layer pixels. After a cut it must hold both the hole and the moved
// pixels, so it grows on both sides: x 100 to 150 moved by -30 gives 70 to 180, then 68 to 182
// with the slack. An uncut copy leaves no hole, so the rectangle just shifts.
NRECT CMangaView::GetFloatingBounds() const
{
    const CMangaLayer* layer = engine ? engine->GetActiveLayer() : nullptr;
    NRECT r = floatRect;
    if (layer) {
        r.x -= layer->prop.ofsx;
        r.y -= layer->prop.ofsy;
    }
    if (floatCut) {
        r.Inflate(static_cast<int>(std::fabs(moveX)), static_cast<int>(std::fabs(moveY)));
    } else {
        r.x += static_cast<int>(moveX);
        r.y += static_cast<int>(moveY);
    }
    r.Inflate(kBoundsSlack, kBoundsSlack);
    return r;
}

void CMangaView::DrawFloating(CImage32& target, const TComposeArea& area, const CMangaLayer& layer,
                              CLevelSpace* level)
{
    if (!moving && !transforming) return;
    // The drawing below goes straight to the target without the level space, so that is left
    // first.
    if (level) level->Leave(target);
    TBltDesc desc;
    desc.mode = static_cast<uint8_t>(layer.GetViewBlendOp());
    desc.opacity = layer.prop.alpha;
    desc.paintColor = layer.prop.color;
    desc.scaleBias = true;
    TViewLevel lv;
    if (!ChooseViewLevel(info.zoom, lv)) return;
    if (moving) {
        // At the offset CommitMove puts the pixels down at.
        const int x = area.X(RoundOffset(moveX) + floatX + layer.prop.ofsx);
        const int y = area.Y(RoundOffset(moveY) + floatY + layer.prop.ofsy);
        auto draw = [&](const auto& image, bool forceScaled, const CFinerTiles&) {
            DrawLevelImage(desc, target, area.window, x, y, image, lv.remainder, forceScaled);
        };
        switch (layer.kind) {
        case kLayer32: WithLevel(float32, floatMip32, lv.level, draw); break;
        case kLayer8: WithLevel(float8, floatMip8, lv.level, draw); break;
        case kLayer1: WithLevel(float1, floatMip1, lv.level, draw); break;
        default: break;
        }
        return;
    }
    double cx, cy;
    GetTransformCentre(cx, cy);
    // Brings the centre from image to target pixels: at zoom 0.5, cx 200, shiftX 30 and area.x 64
    // it is 100 + 30 - 64 = 66.
    const int qx = static_cast<int>(info.zoom * cx + area.scene.shiftX) - area.x;
    const int qy = static_cast<int>(info.zoom * cy + area.scene.shiftY) - area.y;
    // The chosen level is already reduced, so only the remaining zoom factor is multiplied into
    // the user's scale.
    const double sx = lv.remainder * transformScaleX, sy = lv.remainder * transformScaleY;
    TQuadDesc quad;
    quad.colour = layer.prop.color;
    quad.opacity = layer.prop.alpha;
    const int k = lv.level;
    // Reduced levels of a 1-bit layer are 8-bit images, which is why its last case goes through
    // DrawTransformed8.
    if (layer.kind == kLayer32)
        DrawTransformed32(target, qx, qy, transformAngle, sx, sy, k == 0 ? float32 : *floatMip32.levels[k], quad);
    else if (layer.kind == kLayer8)
        DrawTransformed8(target, qx, qy, transformAngle, sx, sy, k == 0 ? float8 : *floatMip8.levels[k], quad);
    else if (k == 0)
        DrawTransformed1(target, qx, qy, transformAngle, sx, sy, float1, quad);
    else
        DrawTransformed8(target, qx, qy, transformAngle, sx, sy, *floatMip1.levels[k], quad);
}

}  // namespace vorn
