#include "commands/edit_change.h"

#include "document/refresh_flags.h"

namespace vorn {

namespace {

// What shows each kind of change: the document window, the navigator's
// thumbnail (painted again where the edit marked the document changed, made
// again from the whole document otherwise) and the list windows whose rows
// picture it. The object window's rows picture a raster layer too (its
// histogram); the fill window follows the current object.
constexpr TChangeRefreshRow kChangeRefresh[] = {
    {kChangeLayerPixels, UPDATE_VIEW | UPDATE_NAVI | UPDATE_LAYER_LIST},
    {kChangeLayerProps, UPDATE_VIEW_RESIZE | UPDATE_NAVI_RESIZE | UPDATE_LAYER_LIST | UPDATE_OBJECT_RESIZE},
    {kChangeLayerList, UPDATE_VIEW | UPDATE_NAVI_RESIZE | UPDATE_LAYER_LIST | UPDATE_OBJECT_RESIZE},
    {kChangeObjects,
     UPDATE_VIEW | UPDATE_NAVI_RESIZE | UPDATE_LAYER_LIST | UPDATE_OBJECT_RESIZE | UPDATE_FILLER_RESIZE},
    {kChangeFills, UPDATE_VIEW | UPDATE_NAVI | UPDATE_LAYER_LIST | UPDATE_OBJECT_LIST | UPDATE_FILLER_RESIZE},
    {kChangeCanvasSize, UPDATE_VIEW_RESIZE | UPDATE_NAVI_RESIZE | UPDATE_LAYER_RESIZE | UPDATE_OBJECT_RESIZE},
    {kChangeSelection, UPDATE_VIEW | UPDATE_NAVI},
    {kChangeLayerContent, UPDATE_VIEW | UPDATE_NAVI_RESIZE | UPDATE_LAYER_LIST | UPDATE_OBJECT_LIST},
    {kChangeLayerStack, UPDATE_VIEW_RESIZE | UPDATE_NAVI_RESIZE | UPDATE_LAYER_RESIZE | UPDATE_OBJECT_RESIZE},
    {kChangeObjectPick, UPDATE_VIEW | UPDATE_OBJECT_RESIZE | UPDATE_FILLER_RESIZE},
    // Strokes come one after another: the layer window and the navigator
    // follow the marked change on the main window's timer rather than after
    // each one.
    {kChangeObjectsDrawn, UPDATE_OBJECT_RESIZE | UPDATE_FILLER_RESIZE},
};

}  // namespace

uint32_t RefreshForChange(uint32_t changes)
{
    return RefreshOfRows(kChangeRefresh, changes);
}

}  // namespace vorn
