/*
 * Walks a constant table of refresh bits and passes those set in the mask to the targets. The
 * table's order, not the bits' numeric values, decides which refresh runs first.
 */
#include "shell/refresh_dispatch.h"

#include "document/refresh_flags.h"

namespace vorn {

namespace {

// One table row: a flag, and whether its refresh is passed over while no document window is
// active.
struct TRefreshStep {
    uint32_t bit;
    bool needsDocument;
};

// The order of the dispatcher: every bit once.
constexpr TRefreshStep kOrder[] = {
    {UPDATE_BRUSH, false},          {UPDATE_BRUSH_CONTROL, false}, {UPDATE_VIEW, true},
    {UPDATE_VIEW_RESIZE, true},     {UPDATE_VIEW_SCROLLBARS, true}, {UPDATE_LAYER_SCROLL, true},
    {UPDATE_COLOR, false},          {UPDATE_PALETTE, false},       {UPDATE_LAYER_LIST, false},
    {UPDATE_LAYER_RESIZE, false},   {UPDATE_OBJECT_LIST, false},   {UPDATE_OBJECT_RESIZE, false},
    {UPDATE_FILLER_LIST, false},    {UPDATE_FILLER_RESIZE, false}, {UPDATE_NAVI, false},
    {UPDATE_NAVI_RESIZE, false},    {UPDATE_ALIGN, false},         {UPDATE_STROKE_ANALYZE, false},
    {UPDATE_CONTROL, false},        {UPDATE_TOOLBAR, false},       {UPDATE_TOOL, false},
    {UPDATE_SELECT_RANGE, false},
};

}  // namespace

void DispatchRefresh(uint32_t mask, IRefreshTargets& targets)
{
    if (mask == 0) return;
    for (const TRefreshStep& step : kOrder) {
        if ((mask & step.bit) == 0) continue;
        // Skips just this step, so later ones still run. The question is asked anew each time, so
        // the answer follows any change an earlier refresh made.
        if (step.needsDocument && !targets.HasActiveDocument()) continue;
        targets.RefreshBit(step.bit);
    }
}

}  // namespace vorn
