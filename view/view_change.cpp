#include "view/view_change.h"

#include "document/refresh_flags.h"

namespace vorn {

namespace {

// What shows each change. The navigator frames what the document window
// shows; the brush control gives the brush's size on screen as well; the
// tool options preview the colours; the colour-range mask shows in its own
// window and over the document.
constexpr TChangeRefreshRow kViewRefresh[] = {
    {kViewZoom, UPDATE_VIEW_SCROLLBARS | UPDATE_NAVI | UPDATE_BRUSH_CONTROL},
    {kViewPlace, UPDATE_NAVI},
    {kViewActiveLayerRow, UPDATE_LAYER_SCROLL},
    {kViewTool, UPDATE_TOOL},
    {kViewToolBar, UPDATE_TOOLBAR},
    {kViewForeColour, UPDATE_PALETTE | UPDATE_CONTROL},
    {kViewBackColour, UPDATE_COLOR | UPDATE_CONTROL},
    {kViewPalette, UPDATE_PALETTE},
    {kViewBrush, UPDATE_BRUSH | UPDATE_BRUSH_CONTROL},
    {kViewBrushSize, UPDATE_BRUSH_CONTROL},
    {kViewSnapPoint, UPDATE_ALIGN},
    {kViewStrokeShape, UPDATE_STROKE_ANALYZE},
    {kViewColorRange, UPDATE_SELECT_RANGE | UPDATE_VIEW},
    {kViewPreview, UPDATE_VIEW},
};

}  // namespace

uint32_t RefreshForView(uint32_t changes)
{
    return RefreshOfRows(kViewRefresh, changes);
}

}  // namespace vorn
