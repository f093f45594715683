#include <algorithm>
#include <cmath>

#include "commands/edit_change.h"
#include "commands/object_commands.h"
#include "controller_fixture.h"
#include "document/manga_layer.h"
#include "foundation/numeric.h"
#include "vector/vector_kind.h"

namespace vorn {
namespace {


// A vector layer with a square polygon (current, selected) and a rectangle.
struct TObjectRig : TControllerRig {
    int32_t layerIndex = 0;
    CMangaLayer* layer = nullptr;
    CMangaVector* polygon = nullptr;
    CMangaVector* rect = nullptr;

    TObjectRig()
    {
        layer = doc.AddLayerVector(&layerIndex);
        doc.SetActiveLayer(layerIndex);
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

// A 30 x 20 blue picture object at (x, y), object `index` of the layer.
CMangaVector* AddBluePicture(CMangaEngine& doc, CMangaLayer* layer, int32_t index, int32_t x, int32_t y)
{
    CImage32 picture(30, 20);
    picture.Fill(0xFF0000FF);
    CMangaVector* image = doc.AddVectorObject(layer, index);
    if (!image->SetImage32(picture, kVectorImage)) return nullptr;
    image->SetPosition(x, y);
    return image;
}

TEST(ControllerObject, HoverFindsVerticesWithinTheRadiusAndEdges)
{
    TObjectRig rig;
    rig.event.MouseMove(nullptr, kButtonLeft, 86.9, 20);
    EXPECT_TRUE(rig.event.objectGesture.anchorHit.onAnchor);
    EXPECT_EQ(rig.event.objectGesture.anchorHit.index, 1);
    rig.event.MouseMove(nullptr, kButtonLeft, 87, 20);
    EXPECT_FALSE(rig.event.objectGesture.anchorHit.onAnchor);
    // The radius is in window pixels: the same at zoom 4, vertex 0 at (80, 80).
    rig.Show(4.0, 0, 0);
    rig.event.MouseMove(nullptr, kButtonLeft, 80, 86.9);
    EXPECT_TRUE(rig.event.objectGesture.anchorHit.onAnchor);
    EXPECT_EQ(rig.event.objectGesture.anchorHit.index, 0);
    rig.event.MouseMove(nullptr, kButtonLeft, 80, 87);
    EXPECT_FALSE(rig.event.objectGesture.anchorHit.onAnchor);
    rig.Show(1.0, 0, 0);
    rig.event.MouseMove(nullptr, kButtonLeft, 50, 23);
    EXPECT_TRUE(rig.event.objectGesture.anchorHit.onSegment);
    EXPECT_EQ(rig.event.objectGesture.anchorHit.segment, 0);
    EXPECT_EQ(rig.event.GetCursorKind(), kCursorPath);

    rig.layer->objects.SetSelected(0, true);
    rig.event.MouseMove(nullptr, kButtonLeft, 80, 81);
    EXPECT_FALSE(rig.event.objectGesture.anchorHit.onAnchor);
    EXPECT_TRUE(rig.event.objectGesture.anchorHit.onObject) << "several selected objects move whole";

    int edge = 0;
    CVector2<double> foot;
    EXPECT_EQ(CObjectGesture::PolygonHitEdge({{5, 5}}, true, 5, 6, edge, foot), 0);
    EXPECT_EQ(edge, -1);
}

// Each vertex edit is one step and marks the document modified.
TEST(ControllerObject, VertexDragAddAndDeleteRecordOneStepEach)
{
    TObjectRig rig;
    rig.doc.modified = false;
    rig.Drag({{80, 80}, {90, 85}, {100, 95}});
    EXPECT_EQ(rig.TopLabel(), "Anchor (Move)");
    EXPECT_EQ(rig.undo.count, 1);
    EXPECT_TRUE(rig.doc.modified);
    EXPECT_EQ(rig.polygon->vertices[2].x, 100);
    EXPECT_EQ(rig.polygon->vertices[2].y, 95);
    rig.undo.Execute(kDirectionUndo, rig.doc);
    EXPECT_EQ(rig.TopLabel(), "");
    CMangaVector* restored = rig.doc.GetVectorObject(rig.doc.layers.GetCurrentIndex(), 1);
    EXPECT_EQ(restored->vertices[2].x, 80);

    TObjectRig add;
    add.tools.subObject = 1;
    add.doc.modified = false;
    add.Drag({{50, 21}});
    EXPECT_EQ(add.TopLabel(), "Anchor (Add)");
    EXPECT_EQ(add.undo.count, 1);
    EXPECT_TRUE(add.doc.modified);
    ASSERT_EQ(add.polygon->vertices.size(), 5u);
    EXPECT_NEAR(add.polygon->vertices[1].x, 50, 1e-9);
    EXPECT_NEAR(add.polygon->vertices[1].y, 20, 1e-9);

    TObjectRig remove;
    remove.tools.subObject = 2;
    remove.doc.modified = false;
    remove.Drag({{20, 80}});
    EXPECT_EQ(remove.TopLabel(), "Remove Vertex");
    EXPECT_EQ(remove.undo.count, 1);
    EXPECT_TRUE(remove.doc.modified);
    EXPECT_EQ(remove.polygon->vertices.size(), 3u);
    remove.Drag({{20, 20}});
    EXPECT_EQ(remove.polygon->vertices.size(), 3u) << "a triangle keeps its vertices";
}

// A vertex added or removed with a click reaches more than the view: the
// layer's preview (navigator and thumbnails) and the object list, whose row
// counts the vertices, are brought up to date as after a vertex drag.
TEST(ControllerObject, ClickedVertexEditsRefreshTheLayersPreviewAndList)
{
    const struct {
        int subTool;
        double x, y;
        size_t vertices;
    } cases[] = {{1, 50, 21, 5}, {2, 80, 80, 3}};
    for (const auto& c : cases) {
        TObjectRig rig;
        rig.doc.SetThumbnailSize(100, 80);  // the navigator's size: the layer's preview is drawn
        ASSERT_TRUE(rig.layer->vectorImage.pixels);
        rig.layer->changed = false;
        rig.tools.subObject = c.subTool;
        const uint32_t mask = rig.Drag({{c.x, c.y}});
        ASSERT_EQ(rig.polygon->vertices.size(), c.vertices);
        const uint32_t objectsChanged = RefreshForChange(kChangeObjects);
        EXPECT_EQ(mask & objectsChanged, objectsChanged) << c.subTool;
        EXPECT_TRUE(rig.layer->IsChanged()) << c.subTool;
        CImage32 shown;
        ASSERT_TRUE(shown.CopyFrom(rig.layer->vectorImage));
        rig.layer->UpdateVectorImage();
        EXPECT_TRUE(std::equal(shown.pixels, shown.pixels + shown.width * shown.height, rig.layer->vectorImage.pixels))
            << c.subTool;
    }
}

TEST(ControllerObject, BoxHandlePastTheOppositeCornerFlipsTheBox)
{
    TObjectRig rig;
    rig.layer->objects.SelectOnly(0);
    rig.Drag({{120, 20}, {150, 40}, {170, 60}});
    EXPECT_EQ(rig.TopLabel(), "Anchor (Rect)");
    EXPECT_EQ(rig.rect->box, NRECT(160, 50, 10, 10));
}


// Points compared exactly.
bool Same(const CVector2<double>& a, const CVector2<double>& b) { return a.x == b.x && a.y == b.y; }

// The indices of the selected objects of a layer.
std::vector<int> Selected(const CMangaLayer& layer)
{
    std::vector<int> out;
    for (int i = 0; i < layer.objects.count; ++i)
        if (layer.objects.IsSelected(i)) out.push_back(i);
    return out;
}

TEST(ControllerObject, GradientEndsAreHandlesWithTheirOwnUndoStep)
{
    TObjectRig rig;
    rig.polygon->filler.AddGradient(30, 30, 0xFF000000, 70, 60, 0xFFFFFFFF, 0, 0, 0);
    rig.event.MouseMove(nullptr, kButtonLeft, 71, 61);
    EXPECT_TRUE(rig.event.objectGesture.anchorHit.onAnchor);
    EXPECT_EQ(rig.event.objectGesture.anchorHit.kind, kAnchorGradient);
    EXPECT_EQ(rig.event.objectGesture.anchorHit.subIndex, 1);
    rig.tools.subObject = 2;  // Delete must not take the entry index for a vertex
    rig.Drag({{71, 61}});
    EXPECT_EQ(rig.polygon->vertices.size(), 4u);
    rig.tools.subObject = 0;
    rig.Drag({{71, 61}, {60, 66}, {50, 70}});
    EXPECT_EQ(rig.TopLabel(), "Anchor (Gradation)");
    const TFillerGradient& g = rig.polygon->filler.entries.Get(0)->gradient;
    EXPECT_TRUE(Same(g.p1, {50, 70}));
    EXPECT_TRUE(Same(g.p0, {30, 30}));
    rig.undo.Execute(kDirectionUndo, rig.doc);
    EXPECT_EQ(rig.TopLabel(), "") << "the whole drag is one step";
    const CMangaVector* restored = rig.doc.GetVectorObject(rig.doc.layers.GetCurrentIndex(), 1);
    EXPECT_TRUE(Same(restored->filler.entries.Get(0)->gradient.p1, {70, 60}));
}

// Only the current entry's handles are drawn: a drag from a point that an
// earlier entry shares moves the current entry, the one the person sees.
TEST(ControllerObject, GradientDragMovesTheCurrentEntryOfSeveral)
{
    TObjectRig rig;
    rig.polygon->filler.AddGradient(30, 30, 0xFF000000, 70, 60, 0xFFFFFFFF, 0, 0, 0);
    rig.polygon->filler.AddGradient(30, 30, 0xFF000000, 40, 75, 0xFFFFFFFF, 1, 0, 0);
    ASSERT_EQ(rig.polygon->filler.entries.GetCurrentIndex(), 1);
    rig.Drag({{30, 30}, {40, 40}, {45, 50}});
    EXPECT_EQ(rig.TopLabel(), "Anchor (Gradation)");
    const auto& entries = rig.polygon->filler.entries;
    EXPECT_TRUE(Same(entries.Get(1)->gradient.p0, {45, 50}));
    EXPECT_TRUE(Same(entries.Get(1)->gradient.p1, {40, 75}));
    EXPECT_TRUE(Same(entries.Get(0)->gradient.p0, {30, 30})) << "the hidden entry stays";
}

// Deform drags of the pick tool on a line: the saved points, the point
// dragged, where it goes and the points that come out.
TEST(ControllerObject, PickToolDeformsLinesAlongTheirChord)
{
    const double s45 = std::sin(kPi / 4) * 30, s60 = std::sin(2.0 / 3 * kPi / 2) * 30;
    struct {
        TPointList line;
        int k;
        CVector2<double> to;
        TPointList expected;
    } cases[] = {
        // The end of a straight line to twice its distance: the chord doubles.
        {{{20, 50}, {50, 50}, {80, 50}}, 2, {140, 50}, {{20, 50}, {80, 50}, {140, 50}}},
        // A quarter turn about the first point keeps the bend across the chord.
        {{{20, 50}, {50, 60}, {80, 50}}, 2, {20, 110}, {{20, 50}, {10, 80}, {20, 110}}},
        // An inner point: weight 1 there, a quarter sine towards the ends.
        {{{20, 100}, {40, 100}, {60, 100}, {80, 100}, {100, 100}},
         2,
         {60, 130},
         {{20, 100}, {40, 100 + s45}, {60, 130}, {80, 100 + s60}, {100, 100}}},
    };
    for (const auto& c : cases) {
        TObjectRig rig;
        CMangaVector* line = rig.doc.AddVectorObject(rig.layer, 2);
        line->prop.kind = kVectorLine;
        line->vertices = c.line;
        rig.layer->objects.SelectOnly(2);
        rig.tools.subObject = 3;
        const CVector2<double> from = c.line[static_cast<size_t>(c.k)];
        rig.Drag({{from.x, from.y}, {(from.x + c.to.x) / 2, (from.y + c.to.y) / 2}, {c.to.x, c.to.y}});
        EXPECT_EQ(rig.TopLabel(), "Transform (Line)");
        ASSERT_EQ(line->vertices.size(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(line->vertices[i].x, c.expected[i].x, 1e-9) << i;
            EXPECT_NEAR(line->vertices[i].y, c.expected[i].y, 1e-9) << i;
        }
        rig.undo.Execute(kDirectionUndo, rig.doc);
        EXPECT_EQ(rig.TopLabel(), "");
        const TPointList& restored = rig.doc.GetVectorObject(rig.doc.layers.GetCurrentIndex(), 2)->vertices;
        ASSERT_EQ(restored.size(), c.line.size());
        for (size_t i = 0; i < c.line.size(); ++i) EXPECT_TRUE(Same(restored[i], c.line[i])) << i;
    }
}

TEST(ControllerObject, StrokeWidthDeformAndWholeObjectDragsRecordOneStepEach)
{
    // A width drag of 120 pixels raises 0.3 by 1.2, held to 1.
    TObjectRig width;
    CMangaVector* stroke = width.doc.AddVectorObject(width.layer, 2);
    stroke->prop.kind = kVectorStroke;
    stroke->strokePoints = {{20, 120, 0.5}, {60, 120, 0.3}, {100, 120, 0.5}};
    width.layer->objects.SelectOnly(2);
    width.tools.subObject = 4;
    width.Drag({{60, 120}, {120, 120}, {180, 120}});
    EXPECT_EQ(width.TopLabel(), "Stroke Width");
    EXPECT_EQ(stroke->strokePoints[1].pressure, 1.0);
    width.undo.Execute(kDirectionUndo, width.doc);
    EXPECT_EQ(width.TopLabel(), "");

    // The pick tool on a stroke moves its points and keeps their widths.
    TObjectRig deform;
    stroke = deform.doc.AddVectorObject(deform.layer, 2);
    stroke->prop.kind = kVectorStroke;
    stroke->strokePoints = {{20, 120, 0.5}, {60, 120, 0.3}, {100, 120, 0.5}};
    deform.layer->objects.SelectOnly(2);
    deform.tools.subObject = 3;
    deform.Drag({{100, 120}, {140, 120}, {180, 120}});
    EXPECT_EQ(deform.TopLabel(), "Transform (Stroke)");
    EXPECT_EQ(stroke->strokePoints[1].x, 100);
    EXPECT_EQ(stroke->strokePoints[2].x, 180);
    EXPECT_EQ(stroke->strokePoints[1].pressure, 0.3);
    deform.undo.Execute(kDirectionUndo, deform.doc);
    EXPECT_EQ(deform.TopLabel(), "");

    // An image is dragged whole by its handles, at zoom 2 by half the
    // window movement.
    TObjectRig whole;
    CMangaVector* image = AddBluePicture(whole.doc, whole.layer, 2, 40, 40);
    ASSERT_NE(image, nullptr);
    whole.layer->objects.SelectOnly(2);
    // Handles sit on the box as drawn: a 300 dpi picture shows twice as big.
    image->prop.dpi = 300;
    whole.event.MouseMove(nullptr, kButtonLeft, 100, 80);
    EXPECT_TRUE(whole.event.objectGesture.anchorHit.onObject);
    EXPECT_EQ(whole.event.objectGesture.anchorHit.index, 4);
    image->prop.dpi = 600;
    whole.Show(2.0, 0, 0);
    whole.Drag({{80, 80}, {100, 90}, {120, 100}});
    EXPECT_EQ(whole.TopLabel(), "Move Vector");
    EXPECT_EQ(image->box.x, 60);
    EXPECT_EQ(image->box.y, 50);
    whole.undo.Execute(kDirectionUndo, whole.doc);
    EXPECT_EQ(whole.TopLabel(), "");
    EXPECT_EQ(whole.doc.GetVectorObject(whole.layerIndex, 2)->box.x, 40);
}

TEST(ControllerObject, AnotherToolTakenOverAPictureHandleDoesNotDragIt)
{
    // The object tool over a picture's handle, then the rectangle selection
    // taken by its key with the pointer still: its drag selects and no more.
    TObjectRig rig;
    CMangaVector* image = AddBluePicture(rig.doc, rig.layer, 2, 40, 100);
    ASSERT_NE(image, nullptr);
    rig.layer->objects.SelectOnly(2);
    rig.event.MouseMove(nullptr, kButtonLeft, 40, 100);
    ASSERT_TRUE(rig.event.objectGesture.anchorHit.onObject);
    rig.tools.category = kToolSelect;
    rig.tools.subSelect = 0;
    rig.event.MouseDown(nullptr, kButtonLeft, 40, 100);
    rig.event.MouseMove(nullptr, kButtonLeft, 90, 140);
    rig.event.MouseUp(nullptr, kButtonLeft, 90, 140);
    EXPECT_EQ(rig.TopLabel(), "Select (Rect)");
    rig.undo.Execute(kDirectionUndo, rig.doc);
    EXPECT_EQ(rig.TopLabel(), "");
    EXPECT_EQ(image->box.x, 40);
    EXPECT_EQ(image->box.y, 100);
}

// The tools show they cannot edit a locked or hidden layer, and the object
// window refuses one: no gesture on its vertices changes it either.
TEST(ControllerObject, VertexGesturesLeaveALockedOrHiddenLayerAlone)
{
    struct TGesture {
        const char* name;
        uint8_t subTool;
        std::initializer_list<std::pair<double, double>> points;
    };
    const TGesture gestures[] = {
        {"vertex", 0, {{100, 120}, {120, 140}, {140, 150}}},
        {"add", 1, {{40, 121}}},
        {"delete", 2, {{60, 120}}},
        {"deform", 3, {{100, 120}, {140, 120}, {180, 120}}},
        {"width", 4, {{60, 120}, {120, 120}, {180, 120}}},
    };
    const std::vector<CStrokePoint> points = {{20, 120, 0.5}, {60, 120, 0.3}, {100, 120, 0.5}};
    for (const bool hidden : {false, true}) {
        for (const TGesture& g : gestures) {
            TObjectRig rig;
            CMangaVector* stroke = rig.doc.AddVectorObject(rig.layer, 2);
            stroke->prop.kind = kVectorStroke;
            stroke->strokePoints = points;
            rig.layer->objects.SelectOnly(2);
            if (hidden)
                rig.layer->prop.visible = false;
            else
                rig.layer->prop.locked = true;
            rig.tools.subObject = g.subTool;
            rig.Drag(g.points);
            const std::string way = std::string(g.name) + (hidden ? ", hidden" : ", locked");
            EXPECT_EQ(rig.TopLabel(), "") << way;
            EXPECT_EQ(stroke->strokePoints.size(), points.size()) << way;
            for (size_t i = 0; i < std::min(points.size(), stroke->strokePoints.size()); ++i) {
                EXPECT_EQ(stroke->strokePoints[i].x, points[i].x) << way << " " << i;
                EXPECT_EQ(stroke->strokePoints[i].y, points[i].y) << way << " " << i;
                EXPECT_EQ(stroke->strokePoints[i].pressure, points[i].pressure) << way << " " << i;
            }
        }
    }
}

// The object tool's rubber band shows while dragging; on a locked layer the
// release selects nothing, and must still take the band off the window.
TEST(ControllerObject, ARubberBandOnALockedLayerLeavesTheWindow)
{
    TObjectRig rig;
    rig.layer->prop.locked = true;
    std::vector<uint32_t> screen(200 * 160, 0);
    CMemoryDC window(screen.data(), 200, 160, 200 * 4);
    rig.event.MouseMove(&window, kButtonLeft, 100, 100);
    rig.event.MouseDown(&window, kButtonLeft, 100, 100);
    rig.clock.Advance(30);
    rig.event.MouseMove(&window, kButtonLeft, 150, 140);
    const uint32_t shown = screen[120 * 200 + 100];
    EXPECT_NE(shown, rig.view.backBuffer.GetPixel(100, 120)) << "the band's left side";
    rig.event.MouseUp(&window, kButtonLeft, 150, 140);
    EXPECT_EQ(screen[120 * 200 + 100], rig.view.backBuffer.GetPixel(100, 120));
}

TEST(ControllerObject, AWholeObjectDragOnALockedLayerLeavesNoPendingMove)
{
    // The commit refuses a locked layer; a drag begun there would leave its
    // offset pending, the objects drawn where they are not, and the next
    // move of the unlocked layer would carry it along.
    TObjectRig rig;
    CMangaVector* image = AddBluePicture(rig.doc, rig.layer, 2, 40, 40);
    ASSERT_NE(image, nullptr);
    rig.layer->objects.SelectOnly(2);
    rig.layer->prop.locked = true;
    rig.Show(2.0, 0, 0);
    rig.Drag({{80, 80}, {100, 90}, {120, 100}});
    EXPECT_EQ(rig.TopLabel(), "");
    EXPECT_EQ(image->box.x, 40);
    EXPECT_EQ(rig.layer->prop.moveX, 0.0);
    EXPECT_EQ(rig.layer->prop.moveY, 0.0);
}

TEST(ControllerObject, APictureIsNotDraggedInATurnedOrMirroredView)
{
    // The view says it edits no object there; a drag moved the picture
    // anyway, along the window's axes rather than the picture's.
    for (const bool mirrored : {false, true}) {
        TObjectRig rig;
        CMangaVector* image = AddBluePicture(rig.doc, rig.layer, 2, 40, 40);
        ASSERT_NE(image, nullptr);
        rig.layer->objects.SelectOnly(2);
        if (mirrored) rig.view.info.flipX = -1;
        rig.Show(1.0, 0, 0, mirrored ? 0 : kPi / 2);
        double wx, wy;
        rig.view.ImageToScreen(70, 60, wx, wy);
        rig.Drag({{wx, wy}, {wx + 20, wy}, {wx + 40, wy}});
        EXPECT_EQ(rig.TopLabel(), "") << (mirrored ? "mirrored" : "turned");
        EXPECT_EQ(image->box.x, 40);
        EXPECT_EQ(image->box.y, 40);
        EXPECT_EQ(rig.layer->prop.moveX, 0.0);
        EXPECT_EQ(rig.layer->prop.moveY, 0.0);
    }
}

TEST(ControllerObject, RubberBandPicksWhatTheScreenShows)
{
    TObjectRig rig;
    // Around the square, in either direction: the square alone.
    uint32_t mask = rig.Drag({{10, 10}, {50, 50}, {100, 100}});
    EXPECT_EQ(Selected(*rig.layer), std::vector<int>{1});
    EXPECT_TRUE(Refreshes(mask, RefreshForChange(kChangeObjectPick)));
    rig.layer->objects.SelectOnly(0);
    rig.Drag({{100, 100}, {10, 10}});
    EXPECT_EQ(Selected(*rig.layer), std::vector<int>{1});
    EXPECT_EQ(rig.TopLabel(), "") << "a pick records no step";

    // Shift adds the rectangle.
    rig.Press(kVkShift);
    rig.Drag({{110, 10}, {170, 60}});
    rig.Release(kVkShift);
    EXPECT_EQ(Selected(*rig.layer), (std::vector<int>{0, 1}));

    // Zoomed 2 and scrolled: the band is compared with the objects where
    // they show, the rectangle's corner (120, 20) at window (140, 40).
    rig.Show(2.0, -100, 0);
    rig.layer->objects.SelectOnly(1);
    rig.Drag({{130, 30}, {150, 50}});
    EXPECT_EQ(Selected(*rig.layer), std::vector<int>{0});

    // A drag that starts on a vertex moves it and picks nothing.
    rig.Show(1.0, 0, 0);
    rig.layer->objects.SelectOnly(1);
    rig.Drag({{20, 20}, {5, 5}});
    EXPECT_EQ(rig.TopLabel(), "Anchor (Move)");
    EXPECT_EQ(Selected(*rig.layer), std::vector<int>{1});
}

TEST(ControllerObject, PickObjectAtPrefersTheUpperLayerAndTheLaterObject)
{
    TObjectRig rig;
    int32_t upperIndex = 0;
    CMangaLayer* upper = rig.doc.AddLayerVector(&upperIndex);
    CMangaVector* cover = rig.doc.AddVectorObject(upper, 0);
    cover->prop.kind = kVectorPolygon;
    cover->vertices = {{60, 60}, {100, 60}, {100, 100}, {60, 100}};
    CMangaVector* image = AddBluePicture(rig.doc, upper, 1, 90, 90);
    ASSERT_NE(image, nullptr);
    const int lower = rig.layerIndex;
    struct {
        double x, y;
        int layer, object;
    } cases[] = {{30, 30, lower, 1}, {70, 70, upperIndex, 0}, {95, 95, upperIndex, 1},
                 {130, 30, lower, 0}, {190, 150, -1, -1}};
    for (const auto& c : cases) {
        int l = 7, o = 7;
        EXPECT_EQ(rig.event.objectGesture.PickObjectAt(c.x, c.y, l, o), c.layer >= 0) << c.x;
        EXPECT_EQ(l, c.layer) << c.x;
        EXPECT_EQ(o, c.object) << c.x;
    }
    // Hidden objects are not on the screen.
    cover->prop.visible = false;
    int l, o;
    rig.event.objectGesture.PickObjectAt(70, 70, l, o);
    EXPECT_EQ(l, lower);

    // In a quarter-turned view the pointer is taken to the canvas first.
    rig.Show(1.0, 0, 0, kPi / 2);
    double wx, wy;
    rig.view.ImageToScreen(100, 95, wx, wy);
    ASSERT_TRUE(rig.event.objectGesture.PickObjectAt(wx, wy, l, o));
    EXPECT_EQ(l, upperIndex);
    EXPECT_EQ(o, 1);
}

// A key that zooms the view about its centre moves the picture under the
// still pointer: the vertex hovered before lies elsewhere on the screen, and
// a press where the pointer rests must not drag it there.
TEST(ControllerObject, AKeyThatMovesTheViewUnderTheStillPointerFindsTheHoverAgain)
{
    TObjectRig rig;
    rig.event.MouseMove(nullptr, kButtonLeft, 80, 80);
    ASSERT_TRUE(rig.event.objectGesture.anchorHit.onAnchor);
    rig.Press(kVkPrior);  // Page Up zooms in
    rig.Release(kVkPrior);
    double wx, wy;
    rig.view.ImageToScreen(80, 80, wx, wy);
    ASSERT_GT(std::hypot(wx - 80, wy - 80), 7.0) << "the zoom took the vertex from under the pointer";
    rig.event.MouseDown(nullptr, kButtonLeft, 80, 80);
    rig.clock.Advance(30);
    rig.event.MouseMove(nullptr, kButtonLeft, 84, 86);
    rig.event.MouseUp(nullptr, kButtonLeft, 84, 86);
    EXPECT_EQ(rig.TopLabel(), "");
    EXPECT_TRUE(Same(rig.polygon->vertices[2], {80, 80}));
}

// Undo and the object commands of the menus change the objects under the
// still pointer without a move of it: what the hover found there may have
// gone elsewhere, or its index may now name another object. A press where
// the pointer rests takes what lies under it now, which is nothing here.
TEST(ControllerObject, AChangeOfTheObjectsUnderTheStillPointerFindsTheHoverAgain)
{
    const std::vector<CVector2<double>> square = {{20, 20}, {80, 20}, {80, 80}, {20, 80}};
    const struct {
        const char* what;
        double x, y;  // the hovered point, a vertex or handle before the change
        void (*change)(TObjectRig&);
    } cases[] = {
        {"an undo takes the moved polygon back", 140, 80,
         [](TObjectRig& rig) {
             rig.undo.PushVectorChange(*rig.polygon, rig.layerIndex, 1, "Anchor (Move)");
             for (CVector2<double>& v : rig.polygon->vertices) v.x += 60;
             rig.event.MouseMove(nullptr, kButtonLeft, 140, 80);
             rig.undo.Execute(kDirectionUndo, rig.doc);
         }},
        {"the hovered rectangle is deleted and the polygon takes its index", 160, 20,
         [](TObjectRig& rig) {
             rig.layer->objects.SelectOnly(0);
             rig.event.MouseMove(nullptr, kButtonLeft, 160, 20);
             DeleteSelectedObjects(rig.doc, rig.undo);
         }},
    };
    for (const auto& c : cases) {
        TObjectRig rig;
        c.change(rig);
        ASSERT_TRUE(rig.event.objectGesture.anchorHit.onAnchor) << c.what;
        const std::string label = rig.TopLabel();
        rig.event.MouseDown(nullptr, kButtonLeft, c.x, c.y);
        rig.clock.Advance(30);
        rig.event.MouseMove(nullptr, kButtonLeft, c.x + 4, c.y + 6);
        rig.event.MouseUp(nullptr, kButtonLeft, c.x + 4, c.y + 6);
        EXPECT_EQ(rig.TopLabel(), label) << c.what;
        CMangaVector* polygon = rig.doc.GetVectorObject(rig.layerIndex, rig.layer->objects.count - 1);
        ASSERT_TRUE(polygon) << c.what;
        for (size_t i = 0; i < square.size(); ++i) EXPECT_TRUE(Same(polygon->vertices[i], square[i])) << c.what << i;
    }
}

// With the layer pick key held, the press makes the upper layer under the
// pointer the active one before the object tools look at it: the edge or
// handle hovered on the layer below is no longer on the active layer, and no
// gesture may start from it. The add, deform and width tools begin under
// any keys; begun, they recorded their step for the upper layer's object
// and changed the lower one's, a change no undo could take back.
TEST(ControllerObject, AHandleOfALayerNoLongerActiveStartsNoGesture)
{
    const std::vector<CStrokePoint> points = {{20, 120, 0.5}, {60, 120, 0.3}, {100, 120, 0.5}};
    const struct {
        uint8_t subTool;
        double x;  // on the middle point, or on the edge before it
    } cases[] = {{1, 40}, {3, 60}, {4, 60}};
    for (const auto& c : cases) {
        TControllerRig rig;
        rig.tools.category = kToolObject;
        rig.tools.subObject = c.subTool;
        int32_t indices[2];
        for (int32_t& index : indices) {
            CMangaLayer* layer = rig.doc.AddLayerVector(&index);
            rig.doc.AddVectorObject(layer, 0)->SetStroke(points, 12, 0.1, false);
            layer->objects.SelectOnly(0);
        }
        rig.doc.SetActiveLayer(indices[0]);
        rig.event.MouseMove(nullptr, kButtonLeft, c.x, 120);
        ASSERT_TRUE(rig.event.objectGesture.anchorHit.onAnchor || rig.event.objectGesture.anchorHit.onSegment);
        rig.Press('A');
        rig.event.MouseDown(nullptr, kButtonLeft, c.x, 120);
        ASSERT_EQ(rig.doc.layers.GetCurrentIndex(), indices[1]) << "the pick takes the upper layer";
        rig.Release('A');
        for (const double x : {80.0, 120.0, 160.0}) {
            rig.clock.Advance(30);
            rig.event.MouseMove(nullptr, kButtonLeft, x, 140);
        }
        rig.event.MouseUp(nullptr, kButtonLeft, 160, 140);
        EXPECT_EQ(rig.TopLabel(), "") << int(c.subTool);
        for (const int32_t index : indices) {
            const std::vector<CStrokePoint>& now = rig.doc.GetVectorObject(index, 0)->strokePoints;
            const bool same = std::equal(now.begin(), now.end(), points.begin(), points.end(),
                                         [](const CStrokePoint& a, const CStrokePoint& b) {
                                             return a.x == b.x && a.y == b.y && a.pressure == b.pressure;
                                         });
            EXPECT_TRUE(same) << int(c.subTool) << " layer " << index;
        }
    }
}

TEST(ControllerObject, CtrlClickWithTheMoveToolSelectsTheImageUnderThePointer)
{
    TObjectRig rig;
    int32_t upperIndex = 0;
    CMangaLayer* upper = rig.doc.AddLayerVector(&upperIndex);
    CImage32 picture(30, 20);
    picture.Fill(0xFF00FF00);
    for (int i = 0; i < 2; ++i) {
        CMangaVector* image = rig.doc.AddVectorObject(upper, i);
        ASSERT_TRUE(image->SetImage32(picture, kVectorImage));
        image->SetPosition(100 + 40 * i, 100);
    }
    upper->objects.SelectOnly(0);
    rig.doc.SetActiveLayer(rig.layerIndex);
    rig.tools.category = kToolMove;
    rig.tools.subMove = 0;
    rig.Drag({{150, 110}});
    EXPECT_EQ(Selected(*upper), std::vector<int>{0}) << "without Ctrl nothing is picked";
    rig.Press(kVkControl);
    rig.Drag({{150, 110}});
    rig.Release(kVkControl);
    EXPECT_EQ(Selected(*upper), std::vector<int>{1});
    EXPECT_EQ(rig.doc.GetActiveLayer(), rig.layer) << "the active layer stays";
}

}  // namespace
}  // namespace vorn
