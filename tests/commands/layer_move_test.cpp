#include "commands/layer_move.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "command_fixture.h"
#include "commands/edit_change.h"
#include "commands/object_commands.h"
#include "support/doc_fixture.h"
#include "vector/object_coordinates.h"
#include "vector/manga_vector.h"

namespace vorn {
namespace {

// The pixel of a layer at a canvas position.
uint32_t CanvasPixel(CMangaLayer& layer, int x, int y)
{
    return layer.image32.GetPixel(x - layer.prop.ofsx, y - layer.prop.ofsy);
}

TEST(LayerMove, OffsetsRoundHalfUpAndMoveTheLayer)
{
    EXPECT_EQ(RoundOffset(0.49), 0);
    EXPECT_EQ(RoundOffset(-0.5), 0);
    EXPECT_EQ(RoundOffset(-0.51), -1);
    EXPECT_EQ(RoundOffset(0.5), 1);

    CTestContext c(64, 64, kLayer32);
    c.Layer().image32.SetPixel(10, 10, 0xFF336699);
    c.Layer().SetMoveOffset(0.49, -0.5);
    EXPECT_EQ(EditMoveLayer(c, TSnapPoint()), 0u);
    EXPECT_EQ(c.undo.GetUndoRecord(), nullptr);
    EXPECT_EQ(c.Layer().prop.moveX, 0.0);

    c.Layer().SetMoveOffset(-0.51, 0.5);
    ASSERT_EQ(EditMoveLayer(c, TSnapPoint()), kChangeLayerContent);
    EXPECT_EQ(c.TopLabel(), "Move Layer");
    EXPECT_EQ(CanvasPixel(c.Layer(), 9, 11), 0xFF336699u);
    EXPECT_EQ(c.Layer().prop.moveX, 0.0);
    c.Undo();
    EXPECT_EQ(CanvasPixel(c.Layer(), 10, 10), 0xFF336699u);

    // Locked and busy: nothing.
    c.Layer().SetMoveOffset(5, 5);
    c.Layer().prop.locked = true;
    EXPECT_EQ(EditMoveLayer(c, TSnapPoint()), 0u);
    c.Layer().prop.locked = false;
    SetEngineBusy(true);
    EXPECT_EQ(EditMoveLayer(c, TSnapPoint()), 0u);
    SetEngineBusy(false);
    EXPECT_EQ(CanvasPixel(c.Layer(), 10, 10), 0xFF336699u);
}

TEST(LayerMove, SelectedObjectsMoveAndSnap)
{
    CTestContext c(200, 200, kLayerVector);
    for (int i = 0; i < 3; ++i) {
        CMangaVector* object = c.document.AddVectorObject(&c.Layer(), i);
        object->SetRect(20, 20, 10, 10);
    }
    auto& objects = c.Layer().objects;
    objects.SelectOnly(1);
    objects.flags.SetAt(2, true);
    c.Layer().SetMoveOffset(3.4, -2.6);
    ASSERT_EQ(EditMoveLayer(c, TSnapPoint()), kChangeObjects);
    EXPECT_EQ(c.TopLabel(), "Move Vector");
    EXPECT_EQ(objects.Get(0)->box.x, 20);
    EXPECT_EQ(objects.Get(1)->box.x, 23);
    EXPECT_EQ(objects.Get(2)->box.y, 17);

    // The move tool's commit snaps: here to multiples of 10.
    const TSnapPoint tens = [](double& x, double& y) {
        x = std::floor(x / 10 + 0.5) * 10;
        y = std::floor(y / 10 + 0.5) * 10;
    };
    c.Layer().SetMoveOffset(4, 0);
    ASSERT_EQ(EditMoveLayer(c, tens), kChangeObjects);
    EXPECT_EQ(objects.Get(1)->box.x, 30);
    EXPECT_EQ(objects.Get(1)->box.y, 20);
    EXPECT_EQ(objects.Get(0)->box.x, 20);
}

TEST(LayerMove, AMoveAHiddenOrLockedLayerRefusesIsNotKeptForTheNextMove)
{
    // The object window's move dialog on a hidden vector layer: nothing
    // moves, and a later move goes only as far as it is asked to.
    const struct {
        uint8_t kind;
        bool hidden, locked;
    } cases[] = {{kLayerVector, true, false}, {kLayerVector, false, true}, {kLayer32, true, false},
                 {kLayer32, false, true}};
    for (const auto& k : cases) {
        CTestContext c(200, 200, k.kind);
        CMangaVector* rect = k.kind == kLayerVector ? c.document.AddVectorObject(&c.Layer(), 0) : nullptr;
        if (rect) rect->SetRect(20, 30, 10, 10);
        c.Layer().image32.SetPixel(10, 10, 0xFF336699);
        c.Layer().prop.visible = !k.hidden;
        c.Layer().prop.locked = k.locked;
        c.Layer().SetMoveOffset(400, 300);
        EXPECT_EQ(EditMoveLayer(c, TSnapPoint()), 0u);
        EXPECT_EQ(c.Layer().prop.moveX, 0.0) << int(k.kind) << k.hidden;
        EXPECT_EQ(c.Layer().prop.moveY, 0.0) << int(k.kind) << k.hidden;

        c.Layer().prop.visible = true;
        c.Layer().prop.locked = false;
        c.Layer().SetMoveOffset(5, 0);
        EXPECT_NE(EditMoveLayer(c, TSnapPoint()), 0u);
        if (rect) {
            EXPECT_EQ(rect->box, NRECT(25, 30, 10, 10));
        } else {
            EXPECT_EQ(CanvasPixel(c.Layer(), 15, 10), 0xFF336699u);
        }
    }
}

TEST(LayerMove, TypedOffsetsBeyondAnyCanvasStopAtTheCoordinateEdge)
{
    // What the object window's move dialog passes for "1e300", "-1e300",
    // "inf" or "nan": the objects go as far as objects go and no further,
    // and a second such move does not wrap them round.
    CTestContext c(200, 200, kLayerVector);
    CMangaVector* rect = c.document.AddVectorObject(&c.Layer(), 0);
    rect->SetRect(20, 30, 10, 10);
    CMangaVector* polygon = c.document.AddVectorObject(&c.Layer(), 1);
    polygon->SetPolygon({{1, 2}, {50, 2}, {25, 40}}, false, 1.0);
    SelectAllObjects(c.document);
    const double edge = kMaxObjectCoordinate, inf = INFINITY;
    const struct {
        double dx, dy, x, y;
    } cases[] = {{1e300, -1e300, edge, -edge}, {-inf, inf, -edge, edge}, {NAN, 7, 20, 44}};
    for (const auto& k : cases) {
        for (int again = 0; again < 2; ++again) {
            c.Layer().SetMoveOffset(k.dx, k.dy);
            EditMoveLayer(c, TSnapPoint());
        }
        EXPECT_EQ(rect->box.x, k.x) << k.dx;
        EXPECT_EQ(rect->box.y, k.y) << k.dy;
        EXPECT_LE(std::fabs(polygon->vertices[0].x), edge);
        EXPECT_LE(std::fabs(polygon->vertices[2].y), edge);
        while (c.undo.CanUndo()) c.Undo();
        EXPECT_EQ(rect->box, NRECT(20, 30, 10, 10));
        EXPECT_EQ(polygon->vertices[2].x, 25.0);
    }
}

// Every vertex of an object, bit for bit comparable.
std::vector<std::pair<double, double>> Vertices(const CMangaVector& object)
{
    std::vector<std::pair<double, double>> v;
    for (const auto& p : object.vertices) v.emplace_back(p.x, p.y);
    return v;
}

TEST(LayerMove, UndoAndRedoOfAMoveGiveTheObjectsBackExactly)
{
    // Moved back, many of these points would differ in their last bits;
    // and no move back undoes a snap.
    CTestContext c(200, 200, kLayerVector);
    CMangaVector* polygon = c.document.AddVectorObject(&c.Layer(), 0);
    TPointList points;
    for (int k = 0; k < 114; ++k) points.push_back({0.1 * k + 0.0137 * k * k, 0.3 * k});
    polygon->SetPolygon(points, false, 1.0);
    CMangaVector* rect = c.document.AddVectorObject(&c.Layer(), 1);
    rect->SetRect(21, 24, 10, 10);
    SelectAllObjects(c.document);
    const TSnapPoint tens = [](double& x, double& y) {
        x = std::floor(x / 10 + 0.5) * 10;
        y = std::floor(y / 10 + 0.5) * 10;
    };
    for (const TSnapPoint& snap : {TSnapPoint(), tens}) {
        const auto before = Vertices(*polygon);
        const NRECT box = rect->box;
        c.Layer().SetMoveOffset(150, -77);
        ASSERT_EQ(EditMoveLayer(c, snap), kChangeObjects);
        const auto moved = Vertices(*polygon);
        const NRECT movedBox = rect->box;
        c.Undo();
        EXPECT_EQ(Vertices(*polygon), before);
        EXPECT_EQ(rect->box, box);
        c.undo.Execute(kDirectionRedo, c.document);
        EXPECT_EQ(Vertices(*polygon), moved);
        EXPECT_EQ(rect->box, movedBox);
    }
}

// What the rotate tool does: the selected objects copied at the press,
// turned about (cx, cy) while it drags, the step recorded at the release.
uint32_t TurnAsTheTool(CTestContext& c, double angle, double cx, double cy, const TSnapPoint& snap = TSnapPoint())
{
    std::vector<TObjectCopy> before;
    EXPECT_TRUE(BeginRotateLayer(c, before));
    c.Layer().RotateSelected(angle, cx, cy);
    return EditRotateLayer(c, std::move(before), angle, cx, cy, snap);
}

TEST(LayerMove, RotateLayerRecordsTheTurnOfTurnableObjects)
{
    CTestContext c(200, 200, kLayerVector);
    CMangaVector* rect = c.document.AddVectorObject(&c.Layer(), 0);
    rect->SetRect(20, 20, 10, 10);
    CMangaVector* polygon = c.document.AddVectorObject(&c.Layer(), 1);
    polygon->SetPolygon({{0, 0}, {10, 0}, {10, 10}}, false, 1.0);
    auto& objects = c.Layer().objects;

    objects.SelectOnly(0);  // a rectangle cannot turn by its points
    EXPECT_EQ(TurnAsTheTool(c, 0.5, 5, 5), 0u);
    EXPECT_EQ(c.undo.GetUndoRecord(), nullptr);
    objects.SelectOnly(1);
    EXPECT_EQ(TurnAsTheTool(c, 0, 5, 5), 0u);  // no turn
    EXPECT_EQ(c.undo.GetUndoRecord(), nullptr);
    ASSERT_EQ(TurnAsTheTool(c, 0.5, 5, 5), kChangeObjects);
    EXPECT_EQ(c.TopLabel(), "Rotate Layer");

    CTestContext raster(10, 10, kLayer8);
    EXPECT_EQ(TurnAsTheTool(raster, 0.5, 5, 5), kChangeLayerContent);
    EXPECT_EQ(raster.undo.GetUndoRecord(), nullptr);
}

// Every turned object, not only the current one, gets a thumbnail of its
// turned shape: a tall triangle turned a quarter lies wide.
TEST(LayerMove, TurnedObjectsGetThumbnailsOfTheirNewShape)
{
    CTestContext c(200, 200, kLayerVector);
    CMangaVector* tall = c.document.AddVectorObject(&c.Layer(), 0);
    tall->SetPolygon({{50, 50}, {60, 50}, {60, 110}}, false, 1.0);
    CMangaVector* other = c.document.AddVectorObject(&c.Layer(), 1);
    other->SetPolygon({{0, 0}, {10, 0}, {10, 10}}, false, 1.0);
    tall->PrepareThumbnail();
    tall->UpdateThumbnail();
    ASSERT_LT(tall->thumb32.width, tall->thumb32.height);
    c.Layer().objects.SelectOnly(0);
    c.Layer().objects.SelectOrToggle(1, true);  // both selected, the other one current
    ASSERT_EQ(TurnAsTheTool(c, std::acos(-1.0) / 2, 55, 80), kChangeObjects);
    EXPECT_GT(tall->thumb32.width, tall->thumb32.height);
}

// The document bit for bit: its text and every coordinate unrounded.
void ExpectExactly(const TDocSnapshot& now, const TDocSnapshot& expected, const char* when)
{
    EXPECT_EQ(now.exact, expected.exact) << when;
    EXPECT_EQ(now.reals, expected.reals) << when;
}

TEST(LayerMove, UndoAndRedoOfATurnGiveTheObjectsBackExactly)
{
    // Turned back by the same angle, these points and the running total of
    // the picture's turn would differ in their last bits; and no turn back
    // undoes a snap.
    CTestContext c(200, 200, kLayerVector);
    CMangaVector* polygon = c.document.AddVectorObject(&c.Layer(), 0);
    TPointList points;
    for (int k = 0; k < 40; ++k) points.push_back({30 + 0.37 * k + 0.0113 * k * k, 20 + 0.91 * k});
    polygon->SetPolygon(points, false, 1.0);
    CImage32 picture(13, 7);
    picture.Fill(0xFF8040C0u);
    ASSERT_EQ(AddImageObject(c.document, c.undo, picture, "picture"), kObjectDone);
    c.Layer().objects.Get(1)->pointRotation = 0.3;
    SelectAllObjects(c.document);
    const TSnapPoint tens = [](double& x, double& y) {
        x = std::floor(x / 10 + 0.5) * 10;
        y = std::floor(y / 10 + 0.5) * 10;
    };
    for (const TSnapPoint& snap : {TSnapPoint(), tens}) {
        const TDocSnapshot before = Snapshot(c.document);
        ASSERT_EQ(TurnAsTheTool(c, 0.7137, 61.3, 47.9, snap), kChangeObjects);
        const TDocSnapshot turned = Snapshot(c.document);
        c.Undo();
        ExpectExactly(Snapshot(c.document), before, "after the undo");
        c.undo.Execute(kDirectionRedo, c.document);
        ExpectExactly(Snapshot(c.document), turned, "after the redo");
    }
}

}  // namespace
}  // namespace vorn
