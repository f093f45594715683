/*
 * Checks both directions of the link between the view's scroll and its scroll bars: ranges and
 * positions are set from the view, then a moved bar is read back.
 */
#include "view/gui/manga_view_gui.h"

#include <gtest/gtest.h>

#include "document/manga_engine.h"
#include "platform/gui/form.h"
#include "platform/gui/range_controls.h"

namespace vorn {
namespace {

TEST(CMangaViewGui, ScrollBarsFollowTheScroll)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.Reset(1000, 500));
    TForm form;
    auto* h = new TScrollBar(&form, sbHorizontal);
    auto* v = new TScrollBar(&form, sbVertical);
    CMangaViewGui view;
    view.Attach(&doc, nullptr, nullptr);
    view.ResizeViewport(800, 400);  // no bars yet: nothing happens to them
    view.scrollBarH = h;
    view.scrollBarV = v;
    view.info.SetZoom(2);
    view.info.SetScroll(100, 30);
    view.UpdateScrollRanges();
    // The range is the zoomed document plus a viewport on either side: 1000 * 2 + 2 * 800 = 3600.
    // The position is viewport minus scroll, 800 - 100 = 700.
    EXPECT_EQ(int(h->Max), 3600);
    EXPECT_EQ(int(h->PageSize), 800);
    EXPECT_EQ(int(h->LargeChange), 32);
    EXPECT_EQ(int(h->SmallChange), 16);
    EXPECT_EQ(int(h->Position), 700);
    EXPECT_EQ(int(v->Max), 1800);
    EXPECT_EQ(int(v->Position), 370);
    h->Position = 500;
    view.ApplyScrollPositions();
    // The same rule backwards: 800 - 500 = 300.
    EXPECT_EQ(view.info.scrollX, 300);
    EXPECT_EQ(view.info.scrollY, 30);
}

}  // namespace
}  // namespace vorn
