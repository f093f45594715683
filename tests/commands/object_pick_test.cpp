#include <gtest/gtest.h>

#include "command_fixture.h"
#include "commands/object_pick.h"
#include "vector/manga_vector.h"
#include "vector/vector_draw_param.h"

namespace vorn {
namespace {

// Four objects on a vector layer with square outlines of side 10 at x = 0,
// 100, 200 and 300 (y 0), as their last draw left them.
struct TPickScene {
    CTestContext c{400, 100, kLayerVector};
    TPickMapping identity;

    TPickScene()
    {
        for (int i = 0; i < 4; ++i) {
            CMangaVector* object = c.document.AddVectorObject(&c.Layer(), i);
            const double x = 100.0 * i;
            object->outline.points = {{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}};
        }
        Objects().SelectOnly(0);
    }
    class_array2<CMangaVector, kMaxVectorObjects>& Objects() { return c.Layer().objects; }
    std::vector<int> Selected()
    {
        std::vector<int> out;
        for (int i = 0; i < Objects().count; ++i)
            if (Objects().IsSelected(i)) out.push_back(i);
        return out;
    }
};

TEST(ObjectPick, ReplaceAddToggleAndNearest)
{
    TPickScene s;
    // A rectangle around objects 1 and 2: exactly those, the last current;
    // the same rectangle dragged from the other corner picks the same.
    PickVectorObjects(s.c, s.identity, 95, -5, 130, 30, kPickReplace);
    EXPECT_EQ(s.Selected(), (std::vector<int>{1, 2}));
    EXPECT_EQ(s.Objects().GetCurrentIndex(), 2);
    PickVectorObjects(s.c, s.identity, 225, 25, -130, -30, kPickReplace);
    EXPECT_EQ(s.Selected(), (std::vector<int>{1, 2}));

    // Adding with a rectangle that hits nothing changes nothing.
    PickVectorObjects(s.c, s.identity, 50, 50, 5, 5, kPickAdd);
    EXPECT_EQ(s.Selected(), (std::vector<int>{1, 2}));

    // Toggling an unselected object selects it and makes it current.
    PickVectorObjects(s.c, s.identity, 299, -1, 3, 3, kPickToggle);
    EXPECT_EQ(s.Selected(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(s.Objects().GetCurrentIndex(), 3);

    // A click in empty space selects the object with the nearest outline
    // point alone; the mapping to view pixels counts.
    PickVectorObjects(s.c, s.identity, 180, 50, 0, 0, kPickReplace);
    EXPECT_EQ(s.Selected(), std::vector<int>{2});
    TPickMapping zoomed{10, 0, 2.0};  // object 3 starts at view x 610
    PickVectorObjects(s.c, zoomed, 600, 5, 1, 1, kPickReplace);
    EXPECT_EQ(s.Selected(), std::vector<int>{3});

    // Toggling the only selected object: validation selects the current one
    // again.
    PickVectorObjects(s.c, s.identity, 299, -1, 3, 3, kPickToggle);
    EXPECT_EQ(s.Selected(), std::vector<int>{3});

    // A rectangle between two outline points of an object misses it.
    PickVectorObjects(s.c, s.identity, 2, 2, 5, 5, kPickAdd);
    EXPECT_EQ(s.Selected(), std::vector<int>{3});

    // Busy: nothing.
    SetEngineBusy(true);
    PickVectorObjects(s.c, s.identity, 0, 0, 400, 20, kPickReplace);
    SetEngineBusy(false);
    EXPECT_EQ(s.Selected(), std::vector<int>{3});
}

TEST(ObjectPick, SelectOnlyAndFarClicks)
{
    TPickScene s;
    s.Objects().SelectOnly(4);  // the count: nothing
    EXPECT_EQ(s.Selected(), std::vector<int>{0});
    s.Objects().SelectOnly(2);
    EXPECT_EQ(s.Selected(), std::vector<int>{2});
    EXPECT_EQ(s.Objects().GetCurrentIndex(), 2);

    // Objects without outline points: object 0 is the nearest by default.
    for (int i = 0; i < 4; ++i) s.Objects().Get(i)->outline.points.clear();
    PickVectorObjects(s.c, s.identity, 180, 50, 0, 0, kPickReplace);
    EXPECT_EQ(s.Selected(), std::vector<int>{0});
}

TEST(ObjectPick, ObjectsStretchedToTheCoordinateEdgeAtTheLargestZoom)
{
    // A rectangle scaled as far as objects go reaches twice the coordinate
    // bound; at the largest zoom its corners lie past any whole view pixel.
    CTestContext c{400, 100, kLayerVector};
    CMangaVector* small = c.document.AddVectorObject(&c.Layer(), 0);
    small->SetRect(10, 0, 20, 10);
    CMangaVector* huge = c.document.AddVectorObject(&c.Layer(), 1);
    huge->SetRect(10, 0, 20, 10);
    huge->Scale(1e12, 1e12, false);
    for (int i = 0; i < 2; ++i) c.Layer().objects.Get(i)->BuildOutline(TClipSize{400, 100}, TVectorDrawParam());
    const TPickMapping largest{0, 0, 64};
    PickVectorObjects(c, largest, 630, -10, 20, 20, kPickReplace);
    EXPECT_TRUE(c.Layer().objects.IsSelected(0));
    EXPECT_FALSE(c.Layer().objects.IsSelected(1));
}

}  // namespace
}  // namespace vorn
