#include "controller_fixture.h"
#include "document/manga_layer.h"
#include "vector/vector_kind.h"

namespace vorn {
namespace {

// A vector layer with a square polygon (current, selected) and a rectangle.
struct TObjectRig : TControllerRig {
    CMangaLayer* layer = nullptr;
    CMangaVector* polygon = nullptr;
    CMangaVector* rect = nullptr;

    TObjectRig()
    {
        int32_t index = 0;
        layer = doc.AddLayerVector(&index);
        doc.SetActiveLayer(index);
        rect = doc.AddVectorObject(layer, 0);
        rect->prop.kind = kVectorRect;
        rect->box = NRECT(120, 20, 40, 30);
        polygon = doc.AddVectorObject(layer, 1);
        polygon->prop.kind = kVectorPolygon;
        polygon->vertices = {{20, 20}, {80, 20}, {80, 80}, {20, 80}};
        layer->objects.SelectOnly(1);
        tools.category = kToolObject;
    }
};

TEST(ControllerObject, HoverFindsVerticesWithinTheRadiusAndEdges)
{
    TObjectRig rig;
    rig.event.MouseMove(nullptr, kButtonLeft, 86.9, 20);
    EXPECT_TRUE(rig.event.anchorHit.onAnchor);
    EXPECT_EQ(rig.event.anchorHit.index, 1);
    rig.event.MouseMove(nullptr, kButtonLeft, 87, 20);
    EXPECT_FALSE(rig.event.anchorHit.onAnchor);
    rig.event.MouseMove(nullptr, kButtonLeft, 50, 23);
    EXPECT_TRUE(rig.event.anchorHit.onSegment);
    EXPECT_EQ(rig.event.anchorHit.segment, 0);
    EXPECT_EQ(rig.event.GetCursorKind(), kCursorPath);

    rig.layer->objects.SetSelected(0, true);
    rig.event.MouseMove(nullptr, kButtonLeft, 80, 81);
    EXPECT_FALSE(rig.event.anchorHit.onAnchor);
    EXPECT_TRUE(rig.event.anchorHit.onObject) << "several selected objects move whole";

    int edge = 0;
    CVector2<double> foot;
    EXPECT_EQ(CMangaEvent::PolygonHitEdge({{5, 5}}, true, 5, 6, edge, foot), 0);
    EXPECT_EQ(edge, -1);
}

TEST(ControllerObject, VertexDragAddAndDeleteRecordOneStepEach)
{
    TObjectRig rig;
    rig.Drag({{80, 80}, {90, 85}, {100, 95}});
    EXPECT_EQ(rig.TopLabel(), "Anchor (Move)");
    EXPECT_EQ(rig.polygon->vertices[2].x, 100);
    EXPECT_EQ(rig.polygon->vertices[2].y, 95);
    rig.undo.Execute(kDirectionUndo, rig.doc);
    EXPECT_EQ(rig.TopLabel(), "");
    CMangaVector* restored = rig.doc.GetVectorObject(rig.doc.layers.GetCurrentIndex(), 1);
    EXPECT_EQ(restored->vertices[2].x, 80);

    TObjectRig add;
    add.tools.subObject = 1;
    add.Drag({{50, 21}});
    EXPECT_EQ(add.TopLabel(), "Anchor (Add)");
    ASSERT_EQ(add.polygon->vertices.size(), 5u);
    EXPECT_NEAR(add.polygon->vertices[1].x, 50, 1e-9);
    EXPECT_NEAR(add.polygon->vertices[1].y, 20, 1e-9);

    TObjectRig remove;
    remove.tools.subObject = 2;
    remove.Drag({{20, 80}});
    EXPECT_EQ(remove.TopLabel(), "Remove Vertex");
    EXPECT_EQ(remove.polygon->vertices.size(), 3u);
    remove.Drag({{20, 20}});
    EXPECT_EQ(remove.polygon->vertices.size(), 3u) << "a triangle keeps its vertices";
}

TEST(ControllerObject, BoxHandlePastTheOppositeCornerFlipsTheBox)
{
    TObjectRig rig;
    rig.layer->objects.SelectOnly(0);
    rig.Drag({{120, 20}, {150, 40}, {170, 60}});
    EXPECT_EQ(rig.TopLabel(), "Anchor (Rect)");
    EXPECT_EQ(rig.rect->box, NRECT(160, 50, 10, 10));
}

}  // namespace
}  // namespace vorn
