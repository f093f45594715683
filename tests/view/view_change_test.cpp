#include "view/view_change.h"

#include <gtest/gtest.h>

#include "document/refresh_flags.h"

namespace vorn {
namespace {

// No view change is an edit: none of them touches the windows that picture
// the document's layers, objects and fills, nor lays the document window out.
constexpr uint32_t kDocumentWindows = UPDATE_VIEW_RESIZE | UPDATE_NAVI_RESIZE | UPDATE_LAYER_LIST |
                                      UPDATE_LAYER_RESIZE | UPDATE_OBJECT_LIST | UPDATE_OBJECT_RESIZE |
                                      UPDATE_FILLER_LIST | UPDATE_FILLER_RESIZE;

// For every view change, the windows that would be stale without it.
const struct {
    const char* name;
    uint32_t change;
    uint32_t needed;
} kCases[] = {
    // The scroll bars, the navigator's frame and the brush's size on screen.
    {"zoom", kViewZoom, UPDATE_VIEW_SCROLLBARS | UPDATE_NAVI | UPDATE_BRUSH_CONTROL},
    {"place", kViewPlace, UPDATE_NAVI},
    {"active layer row", kViewActiveLayerRow, UPDATE_LAYER_SCROLL},
    {"tool", kViewTool, UPDATE_TOOL},
    {"tool bar", kViewToolBar, UPDATE_TOOLBAR},
    // The colour window and the tool options' previews, which use the colours.
    {"drawing colour", kViewForeColour, UPDATE_PALETTE | UPDATE_CONTROL},
    {"background colour", kViewBackColour, UPDATE_COLOR | UPDATE_CONTROL},
    {"palette", kViewPalette, UPDATE_PALETTE},
    {"brush", kViewBrush, UPDATE_BRUSH | UPDATE_BRUSH_CONTROL},
    {"brush size", kViewBrushSize, UPDATE_BRUSH_CONTROL},
    {"snap point", kViewSnapPoint, UPDATE_ALIGN},
    {"stroke shape", kViewStrokeShape, UPDATE_STROKE_ANALYZE},
    {"colour range", kViewColorRange, UPDATE_SELECT_RANGE | UPDATE_VIEW},
    {"preview", kViewPreview, UPDATE_VIEW},
};

TEST(ViewChange, EachChangeRefreshesTheWindowsThatShowItAndNoDocumentWindow)
{
    uint32_t every = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const uint32_t refresh = RefreshForView(c.change);
        EXPECT_EQ(refresh & c.needed, c.needed);
        EXPECT_EQ(refresh & kDocumentWindows, 0u);
        every |= c.change;
    }
    // A brush size dragged repaints the brush control alone, every step.
    EXPECT_EQ(RefreshForView(kViewBrushSize), static_cast<uint32_t>(UPDATE_BRUSH_CONTROL));
    // Every change has its row above.
    EXPECT_EQ(RefreshForView(~every), 0u);
    EXPECT_EQ(RefreshForView(kViewNone), 0u);
}

}  // namespace
}  // namespace vorn
