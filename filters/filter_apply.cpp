/*
 * Runs a filter kernel on the active layer and records the result as one undo step. ApplyFilter
 * finds the layer, picks the kernel for its kind and describes the area; FilterLayerImage then
 * filters a copy and swaps it in only when the kernel finished with all its tiles. A layer with
 * protected alpha gets a wrapped 32-bit kernel that restores the alpha afterwards. Failures are
 * sorted into cancel and lack of memory, and only the latter is told.
 */
#include "filters/filter_apply.h"

#include <vector>

#include "commands/command_frame.h"
#include "commands/filter_frame.h"
#include "commands/whole_edit.h"
#include "document/manga_engine.h"
#include "foundation/progress_window.h"
#include "foundation/ui_text_id.h"
#include "platform/system_hooks.h"

namespace vorn {

namespace {

// The progress callback that notes a cancel answer.
struct TWatchedProgress {
    bool cancelled = false;
    TProgressProc Wrap(const TProgressProc& progress)
    {
        // An empty callback stays empty, so a test for one still works on the result.
        if (!progress) return progress;
        // The callback holds `this`, so the watch must outlive each copy of it.
        return [this, progress](TProgressInfo info) {
            const bool goOn = progress(info);
            // Once set, the flag stays set, whatever later answers are.
            cancelled |= !goOn;
            return goOn;
        };
    }
};

// Filters a copy of the layer's image and, when the kernel succeeded,
// records the undo step and swaps the copy in.
template <class TTiled, class TKernel>
TFilterOutcome FilterLayerImage(CEditContext& context, const std::string& label, TTiled& image, const TFilterArea& area,
                                const TKernel& kernel, const NRECT& reach, const TWatchedProgress& watch)
{
    TTiled work;
    if (!work.CopyFrom(image)) return TFilterOutcome::kNoMemory;
    // A kernel reads a tile it cannot inflate as empty and goes on.
    bool filtered = false;
    const bool whole = RunWhole([&] { filtered = kernel(area, work); });
    // A kernel returns false for a cancel and for missing memory alike; the watch tells them
    // apart.
    if (!filtered) return watch.cancelled ? TFilterOutcome::kCancelled : TFilterOutcome::kNoMemory;
    if (!whole) return TFilterOutcome::kNoMemory;
    // The step is begun while the layer still holds its old image. After the swap `work` owns that
    // image and frees it on return.
    FilterBegin(context, label, reach);
    image.Swap(work);
    FilterCommit(context, reach);
    return TFilterOutcome::kApplied;
}

// Gives every pixel of `image` the alpha it has in `before`, the image as
// it was before the kernel ran; where either alpha is 0 the pixel of
// `before` comes back whole. False without memory for a tile.
bool KeepAlphaOf(const CImageTile32& before, CImageTile32& image)
{
    const int32_t width = image.width;
    std::vector<TBpp32> was(static_cast<size_t>(image.gridColumns) * kTileSide);
    std::vector<TBpp32> now(was.size());
    for (int32_t y = 0; y < image.height; ++y) {
        // Rows without tiles in either image need no work and must not create any.
        if (!before.HasTilesInRowSpan(0, y, width) && !image.HasTilesInRowSpan(0, y, width)) continue;
        before.GetRow(was.data(), 0, y, width);
        image.GetRow(now.data(), 0, y, width);
        for (int32_t x = 0; x < width; ++x) {
            const TBpp32 b = was[x], a = now[x];
            // 0x80102030 before and 0xFF405060 after give 0x80405060.
            now[x] = AlphaOf(b) && AlphaOf(a) ? (a & 0x00FFFFFFu) | (b & 0xFF000000u) : b;
        }
        if (!image.StoreRow(now.data(), 0, y, width)) return false;
    }
    // Rows put back from `before` can leave tiles with nothing in them.
    image.ReleaseEmptyTiles();
    return true;
}

}  // namespace

TFilterKernels KernelsForLayer(const TFilterKernels& kernels, const CMangaLayer& layer)
{
    // The caller's kernels stay untouched; the 8-bit and 1-bit ones pass through unchanged.
    TFilterKernels result = kernels;
    if (layer.kind != kLayer32 || !layer.prop.protectAlpha || !kernels.on32) return result;
    // The kernel is captured by value, since the wrapper may outlive the argument it came from.
    result.on32 = [kernel = kernels.on32](const TFilterArea& area, CImageTile32& image) {
        CImageTile32 before;
        // The copy must precede the kernel, which overwrites the alpha it keeps. If the copy or
        // the restoring fails, no cancel was noted, so the caller reports a lack of memory.
        return before.CopyFrom(image) && kernel(area, image) && KeepAlphaOf(before, image);
    };
    return result;
}

void TellNotEnoughMemory(CEditContext& context)
{
    context.ShowMessageBox(context.GetUIText(kTextNoMemory), kMbIconWarning, kMbOk);
}

std::string FilterLabel(const std::string& name)
{
    return "Filter (" + name + ")";
}

TFilterOutcome ApplyFilter(CEditContext& context, const std::string& name, const TFilterKernels& given,
                           bool cancellable)
{
    TEditTarget target;
    CMangaUndo* undo = nullptr;
    if (!LookUpLayerEdit(context, target, undo)) return TFilterOutcome::kNotApplied;
    CMangaLayer& layer = *target.layer;
    const TFilterKernels kernels = KernelsForLayer(given, layer);
    const bool supported = (layer.kind == kLayer32 && kernels.on32) || (layer.kind == kLayer8 && kernels.on8) ||
                           (layer.kind == kLayer1 && kernels.on1);
    const NRECT rect = GetFilterRect(context);
    // The early returns come before BeginProgress, so they leave no progress window to close.
    if (!supported || rect.IsEmpty()) return TFilterOutcome::kNotApplied;

    TWatchedProgress watch;
    TFilterArea area;
    area.rect = rect;
    area.mask = IsSelectionActive(target.selection) ? &target.selection->mask : nullptr;
    area.maskOffsetX = layer.prop.ofsx;
    area.maskOffsetY = layer.prop.ofsy;
    context.BeginProgress(cancellable);
    area.progress = watch.Wrap(GetProgressCallback());
    const std::string label = FilterLabel(name);
    // Without a reach function the empty rectangle is handed to both FilterBegin and FilterCommit.
    const NRECT reach = kernels.reach ? kernels.reach(rect) : NRECT();
    TFilterOutcome outcome = TFilterOutcome::kNotApplied;
    switch (layer.kind) {
    case kLayer32: outcome = FilterLayerImage(context, label, layer.image32, area, kernels.on32, reach, watch); break;
    case kLayer8: outcome = FilterLayerImage(context, label, layer.image8, area, kernels.on8, reach, watch); break;
    // Only a 1-bit layer gets here, as `supported` has ruled out other kinds.
    default: outcome = FilterLayerImage(context, label, layer.image1, area, kernels.on1, reach, watch); break;
    }
    // The progress is closed on every outcome, and before the message box opens.
    context.EndProgress();
    if (outcome == TFilterOutcome::kNoMemory) TellNotEnoughMemory(context);
    return outcome;
}

}  // namespace vorn
