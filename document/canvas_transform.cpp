#include "foundation/image_transform.h"
#include "document/layer_image.h"
#include "document/manga_engine.h"

namespace vorn {

namespace {

constexpr int kAnchors = 9;

// Runs a whole-document operation with the layer-operation flag set.
template <class F>
void WithLayerOp(CMangaEngine& engine, F&& f)
{
    engine.layerOpActive = true;
    f();
    engine.SetActiveLayer(engine.layers.GetCurrentIndex());
    engine.layerOpActive = false;
}

// Where a raster layer's top-left corner goes when the canvas of w × h turns.
void TurnOffset(int op, int64_t w, int64_t h, int64_t lw, int64_t lh, int32_t& ofsx, int32_t& ofsy)
{
    const int64_t x = ofsx, y = ofsy;
    int64_t nx = x, ny = y;
    switch (op) {
    case kTurnRight: nx = h - lh - y, ny = x; break;
    case kTurnLeft: nx = y, ny = w - lw - x; break;
    case kTurnMirror: nx = w - lw - x; break;
    case kTurnUpsideDown: ny = h - lh - y; break;
    case kTurnHalf: nx = w - lw - x, ny = h - lh - y; break;
    default: break;
    }
    ofsx = BlitPosition(nx);
    ofsy = BlitPosition(ny);
}

// Turns the object with a canvas of w x h pixels.
void TurnObject(CMangaVector& object, int op, int w, int h)
{
    switch (op) {
    case kTurnRight: object.RotateCanvasRight(w, h); break;
    case kTurnLeft: object.RotateCanvasLeft(w, h); break;
    case kTurnMirror: object.FlipHorizontal(w, h); break;
    case kTurnUpsideDown: object.FlipVertical(w, h); break;
    default: object.RotateCanvas180(w, h); break;
    }
}

// A vector layer takes the shape of the resampled canvas.
void FitVectorLayerToCanvas(CMangaLayer& layer, int w, int h)
{
    layer.SetVectorSize(w, h);
    layer.ResizeThumbnail();
    layer.Update();
}

// False when memory ran out: the layer is then incomplete.
bool TurnLayer(CMangaEngine& engine, CMangaLayer& layer, int op)
{
    const bool quarter = IsQuarterTurn(op);
    const bool onGrid = layer.IsOnTileGrid();
    if (layer.kind != kLayerVector)
        TurnOffset(op, engine.width, engine.height, layer.GetWidth(), layer.GetHeight(), layer.prop.ofsx,
                   layer.prop.ofsy);
    bool done = true;
    switch (layer.kind) {
    case kLayer32: done = TransformImage(layer.image32, op) && (!quarter || layer.mipmap32.ResizeLevels()); break;
    case kLayer8:
        done = TransformImage(layer.image8, op) && (!quarter || layer.mipmap8.Resize());
        layer.ReapplyHalftone();
        done = ResizeHalftoneImage(layer) && done;
        break;
    case kLayer1: done = TransformImage(layer.image1, op) && (!quarter || layer.mipmap1.Resize()); break;
    default:
        for (int32_t i = 0; i < layer.objects.count; ++i) TurnObject(*layer.objects.Get(i), op, engine.width, engine.height);
        if (quarter) layer.SetVectorSize(layer.vectorHeight, layer.vectorWidth);
        // The picture takes the turned page's shape; it is drawn again once
        // the canvas has its new size.
        if (quarter && layer.vectorImage.pixels)
            done = layer.vectorImage.Create(layer.vectorImage.height, layer.vectorImage.width);
        break;
    }
    // A far side carried to the top or left leaves the image's corner off
    // the tile grid, where the document reader would move it, and with it
    // the halftone laid from that corner. Widened rather than refitted, the
    // layer turned back gets its corner again. A layer already off the grid
    // (read from a file that keeps its offset) is left so, since turning it
    // back must give that offset again; so is one without memory for the
    // wider image.
    if (onGrid) static_cast<void>(layer.GrowToTileGrid());
    // The thumbnails are drawn again from the turned image rather than
    // turned. A raster layer's levels and thumbnail wait for their first
    // reader, as after any whole-layer change; its halftone is drawn anew.
    layer.ResizeThumbnail();
    if (layer.kind != kLayerVector) layer.Update();
    return done;
}

// False when memory ran out: the selection is then incomplete.
bool TurnSelection(CMangaSelect& selection, int op)
{
    bool done = TransformImage(selection.mask, op);
    selection.mask.ReleaseEmptyTiles();
    selection.ants.Build(selection.mask);
    if (IsQuarterTurn(op)) done = selection.mipmap.Resize() && done;
    selection.UpdateCaches();
    return done;
}

}  // namespace

void CMangaEngine::GetAnchorOrigin(int w, int h, int anchor, int& x, int& y) const
{
    if (anchor < 0 || anchor >= kAnchors) return;
    const int xs[3] = {0, width / 2 - w / 2, width - w};
    const int ys[3] = {0, height / 2 - h / 2, height - h};
    x = xs[anchor % 3];
    y = ys[anchor / 3];
}

bool CMangaEngine::ResizeCanvasAnchored(int w, int h, int anchor, const TProgressProc& progress)
{
    if (anchor < 0 || anchor >= kAnchors) return false;
    int x = 0, y = 0;
    GetAnchorOrigin(w, h, anchor, x, y);
    return ResizeCanvasToRect(NRECT(x, y, w, h), progress);
}

bool CMangaEngine::ResizeCanvasToRect(const NRECT& rect, const TProgressProc& progress)
{
    if (!FitsImageLimit(rect.width, rect.height)) return false;
    bool done = true;
    WithLayerOp(*this, [&] {
        done = SetCanvasSize(rect.width, rect.height);
        const int total = layers.count + selections.count;
        for (int32_t i = 0; i < layers.count && done; ++i) {
            done = layers.Get(i)->CropToRect(rect);
            ReportProgressStep(progress, i, total);
        }
        for (int32_t i = 0; i < selections.count && done; ++i) {
            done = selections.Get(i)->ResizeCanvas(rect);
            ReportProgressStep(progress, layers.count + i, total);
        }
    });
    return done;
}

bool CMangaEngine::FitsScaledSize(int w, int h) const
{
    if (!FitsImageLimit(w, h)) return false;
    const double sx = static_cast<double>(w) / width, sy = static_cast<double>(h) / height;
    for (int32_t i = 0; i < layers.count; ++i) {
        const CMangaLayer* layer = layers.Get(i);
        int64_t lw, lh;
        layer->GetScaledSize(sx, sy, lw, lh);
        if (layer->kind != kLayerVector && !FitsImageLimit(std::max<int64_t>(lw, 1), std::max<int64_t>(lh, 1)))
            return false;
    }
    return true;
}

bool CMangaEngine::ScaleImage(int w, int h, const TProgressProc& progress)
{
    // Every layer is checked first, so that a refused size changes nothing.
    if (!FitsScaledSize(w, h)) return false;
    const double sx = static_cast<double>(w) / width, sy = static_cast<double>(h) / height;
    bool done = true;
    WithLayerOp(*this, [&] {
        done = SetCanvasSize(w, h);
        for (int32_t i = 0; i < layers.count && done; ++i) {
            CMangaLayer& layer = *layers.Get(i);
            done = layer.Scale(sx, sy, true, progress);
            if (done) layer.RefitDrawnLayerToTileGrid();  // as the document reader would put it
            if (done && layer.kind == kLayerVector) FitVectorLayerToCanvas(layer, w, h);
        }
        for (int32_t i = 0; i < selections.count && done; ++i) done = selections.Get(i)->ResizeScaled(w, h, progress);
    });
    return done;
}

bool CMangaEngine::RotateCanvas(int op, const TProgressProc& progress)
{
    if (!IsTurnOp(op)) return false;
    bool done = true;
    WithLayerOp(*this, [&] {
        const int total = layers.count + selections.count;
        for (int32_t i = 0; i < layers.count && done; ++i) {
            ReportProgressStep(progress, i, total);
            done = TurnLayer(*this, *layers.Get(i), op);
        }
        for (int32_t i = 0; i < selections.count && done; ++i) {
            ReportProgressStep(progress, layers.count + i, total);
            done = TurnSelection(*selections.Get(i), op);
        }
        const bool sized = IsQuarterTurn(op) ? SetCanvasSize(height, width) : SetCanvasSize(width, height);
        done = sized && done;
        if (done) RedrawVectorPictures();
    });
    return done;
}

}  // namespace vorn
