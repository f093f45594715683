#include "commands/canvas_commands.h"

#include <cmath>
#include <utility>
#include <vector>

#include "document/layer_image.h"
#include "document/manga_core.h"
#include "document/manga_engine.h"
#include "document/object_copies.h"
#include "document/undo_history.h"
#include "document/undo_records.h"
#include "document/whole_document_change.h"
#include "foundation/image_transform.h"
#include "foundation/numeric.h"
#include "vector/manga_vector.h"

namespace vorn {

namespace {

constexpr int kAnchorCells = 9;

// What each Edit > rotate item records and does.
struct TTurnEntry {
    const char* label;
    int8_t undoCode;
    TTurnOp engineOp;
};
constexpr TTurnEntry kTurns[kTurnCommandCount] = {
    {"Rotate (Right)", kTransformRotateRight, kTurnRight},
    {"Rotate (Left)", kTransformRotateLeft, kTurnLeft},
    {"Rotate (Mirror)", kTransformMirror, kTurnMirror},
    {"Rotate (Upside Down)", kTransformUpsideDown, kTurnUpsideDown},
    {"Rotate (180deg)", kTransformRotate180, kTurnHalf},
};

// A canvas side from a size field's pixels: clamped in double first, so a
// typed 1e12 or a NaN never reaches the integer conversion, then whole.
int CanvasSide(double pixels, double (*toWhole)(double))
{
    if (std::isnan(pixels) || pixels < kMinCanvasSide) return kMinCanvasSide;
    if (pixels > kMaxCanvasSide) return kMaxCanvasSide;
    return static_cast<int>(toWhole(pixels));
}

double Truncate(double v) { return std::trunc(v); }

// Texts in points and images placed at a resolution take the inverse of a
// change of resolution, so that the scaling after it sizes their pictures by
// the canvas's factor like every other layer's.
void KeepObjectPixelSizes(CMangaEngine& document, int oldDpi, int newDpi)
{
    const double ratio = static_cast<double>(oldDpi) / newDpi;
    for (int32_t i = 0; i < document.layers.count; ++i) {
        CMangaLayer& layer = *document.layers.Get(i);
        for (int32_t j = 0; j < layer.objects.count; ++j) layer.objects.Get(j)->KeepPixelSizeAcrossResolution(ratio);
    }
}

}  // namespace

bool IsValidResolution(int dpi) { return dpi >= kMinResolution && dpi <= kMaxResolution; }

TCanvasChange TurnDocument(CMangaEngine& document, CMangaUndo& undo, int turnCode, const TProgressProc& progress)
{
    if (turnCode < 0 || turnCode >= kTurnCommandCount) return TCanvasChange::kUnchanged;
    const TTurnEntry& t = kTurns[turnCode];
    std::vector<TObjectCopy> objects;
    if (!CopyEveryObject(document, objects)) return TCanvasChange::kNoMemory;
    const int width = document.width, height = document.height;
    if (!ChangeWholeDocument(document, progress, [&] { return document.RotateCanvas(t.engineOp, progress); }))
        return TCanvasChange::kNoMemory;
    undo.PushCanvasTransform(t.undoCode, std::move(objects), t.label);
    document.modified = true;
    TellWhenCanvasResized(document, width, height);
    return TCanvasChange::kChanged;
}

void RequestedCanvasSize(double valueX, double valueY, int& width, int& height)
{
    width = CanvasSide(valueX, RoundHalfAway);
    height = CanvasSide(valueY, RoundHalfAway);
}

void TruncatedCanvasSize(double valueX, double valueY, int& width, int& height)
{
    width = CanvasSide(valueX, Truncate);
    height = CanvasSide(valueY, Truncate);
}

TCanvasChange ResizeDocument(CMangaEngine& document, CMangaUndo& undo, int width, int height, int anchor,
                             const TProgressProc& progress)
{
    if (anchor < 0 || anchor >= kAnchorCells) return TCanvasChange::kUnchanged;
    if (width == document.width && height == document.height) return TCanvasChange::kUnchanged;
    if (!FitsImageLimit(width, height)) return TCanvasChange::kTooLarge;
    auto before = ChangeWholeDocument(document, progress, [&] {
        return document.ResizeCanvasAnchored(width, height, anchor, progress);
    });
    if (!before) return TCanvasChange::kNoMemory;
    undo.PushDocument(std::move(before), "Image (Resize)");
    document.modified = true;
    return TCanvasChange::kChanged;
}

TCanvasChange ResampleDocument(CMangaEngine& document, CMangaUndo& undo, int width, int height, int dpi,
                               const TProgressProc& progress)
{
    // Only a new resolution must be one that may be typed: a document opened
    // from a scan at 12800 dpi keeps its own through a resampling.
    if (dpi != document.dpi && !IsValidResolution(dpi)) return TCanvasChange::kUnchanged;
    if (width == document.width && height == document.height) return TCanvasChange::kUnchanged;
    if (!document.FitsScaledSize(width, height)) return TCanvasChange::kTooLarge;
    const int oldDpi = document.dpi;
    // The resolution is set before the layers are scaled, which builds their
    // halftone screens anew: for the new resolution, not the old one. The
    // copy kept for undo has been taken with the old one by then.
    auto before = ChangeWholeDocument(document, progress, [&] {
        document.dpi = dpi;
        KeepObjectPixelSizes(document, oldDpi, dpi);
        return document.ScaleImage(width, height, progress);
    });
    if (!before) {
        document.dpi = oldDpi;
        return TCanvasChange::kNoMemory;
    }
    undo.PushDocument(std::move(before), "Image (Resolution)");
    document.modified = true;
    return TCanvasChange::kChanged;
}

bool ChangeResolution(CMangaEngine& document, CMangaUndo& undo, int dpi)
{
    if (!IsValidResolution(dpi) || dpi == document.dpi) return false;
    undo.PushResolution(document.dpi, dpi, "Image (dpi)");
    document.dpi = dpi;
    document.RefreshForResolution();
    document.modified = true;
    return true;
}

}  // namespace vorn
