/*
 * Draws effect line strokes into a canvas-sized coverage mask and fills the active layer through
 * it, so strokes cut short by a lack of memory never reach the layer. The selection, coverage and
 * progress are put into a local copy of the parameters.
 */
#include "filters/effect_line_apply.h"

#include "commands/command_frame.h"
#include "commands/whole_edit.h"
#include "document/manga_engine.h"
#include "filters/filter_apply.h"
#include "foundation/progress_window.h"
#include "platform/random15.h"

namespace vorn {

void ApplyEffectLines(CEditContext& context, TEffectLineParam common, uint32_t seed, uint32_t colour,
                      const std::string& label, const TDrawEffectLines& draw)
{
    CMangaEngine* engine = context.GetDocument();
    if (!engine) return;
    context.BeginProgress(false);
    const CMangaSelect* selection = engine->GetActiveSelection();
    if (IsSelectionActive(selection)) {
        common.mask = &selection->mask;
        common.cull = selection->mask.GetOpaqueBounds8();
    }
    common.progress = GetProgressCallback();
    CImageTile8 coverage;
    bool whole = coverage.Resize(engine->width, engine->height);
    if (whole) {
        // The target is a local of this call, so `draw` must not keep the pointer.
        common.target8 = &coverage;
        // Seeding directly before the drawing makes the same seed repeat the same strokes.
        SeedRandom15(seed);
        NRECT area(0, 0, engine->width, engine->height);
        // A stroke over a mask tile without memory would be left short.
        whole = RunWhole([&] { draw(common, area); });
        if (whole) FilterActiveLayerThroughMask(context, coverage, colour, label);
    }
    context.EndProgress();
    if (!whole) TellNotEnoughMemory(context);
}

}  // namespace vorn
