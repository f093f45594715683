#include "commands/edit_change.h"

#include <gtest/gtest.h>

#include "document/refresh_flags.h"

namespace vorn {
namespace {

// Whatever an edit changed, the document window shows it again; the layer
// window follows every change of layers or objects, and nothing follows no
// change.
TEST(EditChange, EveryChangeRefreshesTheDocumentWindow)
{
    const uint32_t kinds[] = {kChangeLayerPixels, kChangeLayerProps, kChangeLayerList, kChangeObjects,
                              kChangeFills,       kChangeCanvasSize, kChangeSelection};
    for (uint32_t kind : kinds) {
        SCOPED_TRACE(kind);
        EXPECT_NE(RefreshForChange(kind) & (UPDATE_VIEW | UPDATE_VIEW_RESIZE), 0u);
        if (kind != kChangeSelection) EXPECT_NE(RefreshForChange(kind) & (UPDATE_LAYER_LIST | UPDATE_LAYER_RESIZE), 0u);
    }
    EXPECT_EQ(RefreshForChange(kChangeNone), 0u);
    EXPECT_EQ(RefreshForChange(kChangeLayerList | kChangeFills),
              RefreshForChange(kChangeLayerList) | RefreshForChange(kChangeFills));
}

}  // namespace
}  // namespace vorn
