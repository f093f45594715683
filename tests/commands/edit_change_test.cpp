#include "commands/edit_change.h"

#include <gtest/gtest.h>

#include "document/refresh_flags.h"

namespace vorn {
namespace {

// For every kind of change: the windows that must show it again (a stale
// window is a fault the person sees) and the work it must not cause (a
// layout or a whole re-render where a repaint shows the change, a window
// that does not picture it).
struct TChangeCase {
    const char* name;
    uint32_t change;
    uint32_t needed;
    uint32_t needless;
};

constexpr uint32_t kAnyView = UPDATE_VIEW | UPDATE_VIEW_RESIZE;
constexpr uint32_t kAnyLayerList = UPDATE_LAYER_LIST | UPDATE_LAYER_RESIZE;
constexpr uint32_t kAnyObjectList = UPDATE_OBJECT_LIST | UPDATE_OBJECT_RESIZE;
constexpr uint32_t kAnyNavi = UPDATE_NAVI | UPDATE_NAVI_RESIZE;
// The windows of tools, colours and the brush: no edit of a document touches them.
constexpr uint32_t kToolWindows = UPDATE_BRUSH | UPDATE_BRUSH_CONTROL | UPDATE_COLOR | UPDATE_PALETTE | UPDATE_TOOLBAR |
                                  UPDATE_TOOL | UPDATE_CONTROL | UPDATE_STROKE_ANALYZE | UPDATE_VIEW_SCROLLBARS |
                                  UPDATE_LAYER_SCROLL | UPDATE_SELECT_RANGE | UPDATE_ALIGN;

const TChangeCase kCases[] = {
    // Pixels inside a marked area: the navigator remakes its thumbnail on
    // its timer from the mark; remaking it from the whole page after every
    // edit would be needless work.
    {"layer pixels", kChangeLayerPixels, UPDATE_VIEW | UPDATE_NAVI | UPDATE_LAYER_LIST,
     UPDATE_NAVI_RESIZE | UPDATE_VIEW_RESIZE | UPDATE_LAYER_RESIZE},
    // Opacity, mode and halftone change how every layer composes.
    {"layer properties", kChangeLayerProps, UPDATE_VIEW_RESIZE | UPDATE_NAVI_RESIZE | UPDATE_LAYER_LIST,
     UPDATE_LAYER_RESIZE},
    // Another active layer: the object window shows that layer's objects.
    {"layer list", kChangeLayerList, UPDATE_VIEW | UPDATE_NAVI_RESIZE | UPDATE_LAYER_LIST | UPDATE_OBJECT_RESIZE,
     UPDATE_LAYER_RESIZE},
    // The fill window shows the fills of the current object.
    {"objects", kChangeObjects,
     UPDATE_VIEW | UPDATE_NAVI_RESIZE | UPDATE_LAYER_LIST | UPDATE_OBJECT_RESIZE | UPDATE_FILLER_RESIZE,
     UPDATE_LAYER_RESIZE},
    {"fills", kChangeFills, UPDATE_VIEW | UPDATE_NAVI | UPDATE_LAYER_LIST | UPDATE_OBJECT_LIST | UPDATE_FILLER_RESIZE,
     UPDATE_LAYER_RESIZE},
    // A new size lays out every window that pictures the page.
    {"canvas size", kChangeCanvasSize,
     UPDATE_VIEW_RESIZE | UPDATE_NAVI_RESIZE | UPDATE_LAYER_RESIZE | UPDATE_OBJECT_RESIZE, 0},
    // The selection shows in the document window and the navigator alone.
    {"selection", kChangeSelection, UPDATE_VIEW | UPDATE_NAVI, kAnyLayerList | kAnyObjectList},
    // No area marked: the navigator's thumbnail is made afresh; the object
    // window's histogram of a raster layer follows.
    {"layer content", kChangeLayerContent, UPDATE_VIEW | UPDATE_NAVI_RESIZE | UPDATE_LAYER_LIST | UPDATE_OBJECT_LIST,
     UPDATE_LAYER_RESIZE},
    // More or fewer rows: the layer window lays its list out again.
    {"layer stack", kChangeLayerStack,
     UPDATE_VIEW_RESIZE | UPDATE_NAVI_RESIZE | UPDATE_LAYER_RESIZE | UPDATE_OBJECT_RESIZE, 0},
    // Marks on objects change no picture of the page.
    {"object pick", kChangeObjectPick, UPDATE_VIEW | UPDATE_OBJECT_RESIZE | UPDATE_FILLER_RESIZE,
     kAnyNavi | kAnyLayerList},
    // A stroke drew its own view; the navigator and the layer window catch
    // up on their timer, not after every stroke.
    {"objects drawn", kChangeObjectsDrawn, UPDATE_OBJECT_RESIZE | UPDATE_FILLER_RESIZE,
     kAnyView | kAnyNavi | kAnyLayerList},
};

TEST(EditChange, EachKindRefreshesTheWindowsThatShowItAndNoOthers)
{
    uint32_t every = 0;
    for (const TChangeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const uint32_t refresh = RefreshForChange(c.change);
        EXPECT_EQ(refresh & c.needed, c.needed);
        EXPECT_EQ(refresh & (c.needless | kToolWindows), 0u);
        every |= c.change;
    }
    // Every kind has its row above; kinds combine bit by bit.
    EXPECT_EQ(RefreshForChange(~every), 0u);
    EXPECT_EQ(RefreshForChange(kChangeNone), 0u);
    EXPECT_EQ(RefreshForChange(kChangeLayerList | kChangeFills),
              RefreshForChange(kChangeLayerList) | RefreshForChange(kChangeFills));
}

}  // namespace
}  // namespace vorn
