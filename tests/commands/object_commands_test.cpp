#include "commands/object_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "document/undo_history.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "support/doc_fixture.h"
#include "support/failing_allocation.h"
#include "vector/object_coordinates.h"

namespace vorn {
namespace {

// A document whose active layer is a vector layer with a rectangle, a stroke
// of varying pressure and a polygon, the polygon current and selected.
class ObjectCommands : public ::testing::Test {
protected:
    CMangaEngine doc;
    CMangaUndo undo;
    CMangaLayer* layer = nullptr;
    int layerIndex = 0;

    void SetUp() override
    {
        ASSERT_TRUE(doc.InitDocument(200, 200, kLayer32));
        layer = doc.AddLayerVector(&layerIndex);
        Add()->SetRect(10, 10, 50, 40);
        std::vector<CStrokePoint> stroke;
        for (int i = 0; i < 500; ++i) stroke.push_back({10.0 + i * 0.2, 100.0 + (i % 7), 0.1 + (i % 9) * 0.1});
        Add()->SetStroke(stroke, 3, 0.25, true);
        Add()->SetPolygon({{20, 20}, {80, 30}, {50, 90}}, true, 0.5);
    }
    CMangaVector* Add()
    {
        CMangaVector* object = doc.AddVectorObject(layer, layer->objects.count);
        object->prop.lineWidth = 3;
        return object;
    }
    void Select(std::initializer_list<int> indices) { layer->SetSelection(indices); }
    std::string TopLabel() const { return undo.GetUndoRecord() ? undo.GetUndoRecord()->label : std::string(); }
    int8_t KindAt(int i) const { return layer->objects.Get(i)->prop.kind; }
};

TEST_F(ObjectCommands, DeleteRecordsOneObjectOrTheWholeLayer)
{
    const TDocSnapshot before = Snapshot(doc);
    layer->objects.SelectOnly(1);
    ASSERT_EQ(DeleteSelectedObjects(doc, undo), kObjectDone);
    EXPECT_EQ(TopLabel(), "Vector (Delete)");
    EXPECT_EQ(layer->objects.count, 2);
    EXPECT_EQ(KindAt(1), kVectorPolygon);

    undo.Execute(kDirectionUndo, doc);
    ExpectSameDocument(Snapshot(doc), before);
    Select({0, 2});
    ASSERT_EQ(DeleteSelectedObjects(doc, undo), kObjectDone);
    EXPECT_EQ(TopLabel(), "Vector (Deletes)");
    ASSERT_EQ(layer->objects.count, 1);
    EXPECT_EQ(KindAt(0), kVectorStroke);
    undo.Execute(kDirectionUndo, doc);
    ExpectSameDocument(Snapshot(doc), before);

    // The Delete key asks on a locked layer too: nothing goes, no step.
    layer->prop.locked = true;
    for (const std::vector<int32_t>& selection : {std::vector<int32_t>{1}, {0, 2}}) {
        layer->SetSelection(selection);
        EXPECT_EQ(DeleteSelectedObjects(doc, undo), kObjectNothing);
        EXPECT_EQ(layer->objects.count, 3);
        EXPECT_FALSE(undo.CanUndo());
    }
}

TEST_F(ObjectCommands, DuplicateAddsTheCopyAfterTheCurrentAndSelectsOnlyIt)
{
    ASSERT_EQ(DuplicateCurrentObject(doc, undo), kObjectDone);
    EXPECT_EQ(TopLabel(), "Vector (Copy)");
    ASSERT_EQ(layer->objects.count, 4);
    EXPECT_EQ(KindAt(3), kVectorPolygon);
    ASSERT_EQ(layer->objects.Get(3)->vertices.size(), 3u);
    EXPECT_EQ(layer->objects.Get(3)->vertices[2].y, 90.0);
    EXPECT_EQ(layer->objects.CountSelected(), 1);
    EXPECT_TRUE(layer->objects.IsSelected(3));
}

TEST_F(ObjectCommands, AFullLayerTakesNoNewObjectAndRecordsNothing)
{
    while (layer->objects.count < kMaxVectorObjects) Add()->SetRect(0, 0, 5, 5);
    const TDocSnapshot before = Snapshot(doc);
    CImage32 picture(4, 4);
    EXPECT_EQ(DuplicateCurrentObject(doc, undo), kObjectFull);
    EXPECT_EQ(AddImageObject(doc, undo, picture, "a.png"), kObjectFull);
    EXPECT_EQ(AddObjectStep(doc, undo, "Vector (Add)"), nullptr);
    EXPECT_FALSE(undo.CanUndo());
    ExpectSameDocument(Snapshot(doc), before);
}

TEST_F(ObjectCommands, APictureWithoutMemoryForItsCopyAddsNothing)
{
    const TDocSnapshot before = Snapshot(doc);
    CImage32 colour;
    CImage8 grey;
    CImage1 ink;
    ASSERT_TRUE(colour.Create(40, 30) && grey.Create(40, 30) && ink.Create(40, 30));
    for (const int depth : {1, 8, 32}) {
        CFailingAllocation failing;
        EXPECT_EQ(AddScannedObject(doc, undo, colour, grey, ink, depth, 300, "scan"), kObjectNoMemory) << depth;
        EXPECT_FALSE(undo.CanUndo()) << depth;
        ExpectSameDocument(Snapshot(doc), before);
    }
    CFailingAllocation failing;
    EXPECT_EQ(AddImageObject(doc, undo, colour, "a.png"), kObjectNoMemory);
    EXPECT_FALSE(undo.CanUndo());
    ExpectSameDocument(Snapshot(doc), before);
}

TEST_F(ObjectCommands, SelectAllAndInverse)
{
    ASSERT_TRUE(SelectAllObjects(doc));
    EXPECT_EQ(layer->objects.CountSelected(), 3);
    // Inverting a full selection leaves the current object selected.
    ASSERT_TRUE(InvertObjectSelection(doc));
    EXPECT_EQ(layer->objects.CountSelected(), 1);
    EXPECT_TRUE(layer->objects.IsSelected(2));
    Select({0, 2});
    InvertObjectSelection(doc);
    EXPECT_TRUE(layer->objects.IsSelected(1));
    EXPECT_EQ(layer->objects.CountSelected(), 1);
    EXPECT_FALSE(undo.CanUndo());
}

TEST_F(ObjectCommands, ScaleRecordsAStepEvenAtOneHundredPercent)
{
    const NRECT box = layer->objects.Get(0)->box;
    Select({0});
    ASSERT_EQ(ScaleSelectedObjects(doc, undo, 1.0, 1.0, false), kObjectDone);
    EXPECT_EQ(TopLabel(), "Transform Vector");
    EXPECT_EQ(layer->objects.Get(0)->box, box);
    ScaleSelectedObjects(doc, undo, 0.5, 2.0, false);
    EXPECT_EQ(layer->objects.Get(0)->box, NRECT(5, 20, 25, 80));
    undo.Execute(kDirectionUndo, doc);
    EXPECT_EQ(layer->objects.Get(0)->box, box);
}

// The object list shows each scaled object in its new shape: a wide
// rectangle made tall gets a tall thumbnail, not a squeezed wide one.
TEST_F(ObjectCommands, ScaledObjectsGetThumbnailsOfTheirNewShape)
{
    CMangaVector& rect = *layer->objects.Get(0);
    rect.PrepareThumbnail();
    rect.UpdateThumbnail();
    ASSERT_GT(rect.thumb32.width, rect.thumb32.height);
    Select({0});
    ASSERT_EQ(ScaleSelectedObjects(doc, undo, 0.25, 2.0, false), kObjectDone);
    EXPECT_LT(rect.thumb32.width, rect.thumb32.height);
    EXPECT_EQ(rect.thumb8.height, rect.thumb32.height);
}

TEST_F(ObjectCommands, TypedScalesBeyondAnyCanvasStopAtTheCoordinateEdge)
{
    // What the scale dialog passes for "1e300", "-1e300", "inf" or "nan":
    // every object drawn stays within the coordinate range, and undo gives
    // the layer back exactly.
    Add()->SetFrame({{30, 30}, {90, 30}, {90, 80}, {30, 80}}, 7);
    Add()->SetEllipse(40, 50, 30, 20);
    layer->objects.Get(0)->filler.AddGradient(15, 15, 0xFF000000, 55, 45, 0xFFFFFFFF, 0, 0, 0);
    const double inf = INFINITY, edge = kMaxObjectCoordinate;
    const double factors[][2] = {{1e298, 1e298}, {-1e298, 1e298}, {inf, -inf}, {NAN, NAN}};
    for (const auto& f : factors) {
        const TDocSnapshot before = Snapshot(doc);
        SelectAllObjects(doc);
        ASSERT_EQ(ScaleSelectedObjects(doc, undo, f[0], f[1], false), kObjectDone) << f[0];
        for (int32_t i = 0; i < layer->objects.count; ++i) {
            const CMangaVector& o = *layer->objects.Get(i);
            for (const auto& v : o.vertices) EXPECT_TRUE(std::fabs(v.x) <= edge && std::fabs(v.y) <= edge) << i;
            for (const auto& p : o.strokePoints) EXPECT_TRUE(std::fabs(p.x) <= edge && std::fabs(p.y) <= edge) << i;
            EXPECT_LE(std::abs(o.box.x) + std::abs(o.box.width), 2 * edge) << i;
            EXPECT_LE(std::abs(o.prop.lineWidth), edge) << i;
            for (int32_t k = 0; k < o.filler.entries.count; ++k) {
                const TFillerGradient& g = o.filler.entries.Get(k)->gradient;
                for (const auto& p : {g.p0, g.p1}) EXPECT_TRUE(std::fabs(p.x) <= edge && std::fabs(p.y) <= edge) << i;
            }
        }
        undo.Execute(kDirectionUndo, doc);
        ExpectSameDocument(Snapshot(doc), before);
    }
}

TEST_F(ObjectCommands, UndoOfAWholeLayerStepGivesBackTheCurrentObject)
{
    // Scale, mirror, several deletes, paste: undo gives the layer back from
    // a copy. The selected rectangle must be the current object again, or
    // Delete then removes the unselected polygon.
    Select({0});
    ASSERT_EQ(ScaleSelectedObjects(doc, undo, 2.0, 2.0, false), kObjectDone);
    undo.Execute(kDirectionUndo, doc);
    EXPECT_EQ(layer->objects.GetCurrentIndex(), 0);
    ASSERT_EQ(DeleteSelectedObjects(doc, undo), kObjectDone);
    ASSERT_EQ(layer->objects.count, 2);
    EXPECT_EQ(KindAt(0), kVectorStroke);
    EXPECT_EQ(KindAt(1), kVectorPolygon);
}

// A text of one line made aside, for AddTextObject.
std::unique_ptr<CMangaVector> MakeText()
{
    auto text = std::make_unique<CMangaVector>();
    text->MakeText("t");
    text->balloon.faceName = "ＭＳ ゴシック";
    text->balloon.pixelUnit = 1;
    text->balloon.size = 20;
    text->balloon.lines = {"あい"};
    text->prop.antialias = true;
    return text;
}

// Text is rendered anew when added, scaled, revised by its dialog (alone or
// with the other selected texts) and copied: running out of memory at allocation
// after allocation, each is refused whole, the document and the history as
// they were, or done whole.
TEST_F(ObjectCommands, TextWithoutMemoryForItsPictureIsNeitherAddedScaledRevisedNorCopied)
{
    const std::function<TObjectResult()> edits[] = {
        [&] { return AddTextObject(doc, undo, MakeText(), 30, 40); },
        [&] {
            SelectAllObjects(doc);
            return ScaleSelectedObjects(doc, undo, 2.0, 1.5, false);
        },
        [&] {
            return ReviseTextObjects(doc, undo, layerIndex, 3, false, "Vector Property", [](CMangaVector& text) {
                text.balloon.size = 26;
                text.balloon.lines = {"かきく"};
            });
        },
        [&] {
            SelectAllObjects(doc);
            return ReviseTextObjects(doc, undo, layerIndex, 3, true, "Vector Property",
                                     [](CMangaVector& text) { text.balloon.bold = true; });
        },
        [&] {
            layer->objects.SelectOnly(3);
            return DuplicateCurrentObject(doc, undo);
        },
    };
    for (const auto& edit : edits) {
        const TDocSnapshot before = Snapshot(doc);
        const int32_t steps = undo.count;
        // With memory, the state it reaches.
        ASSERT_EQ(edit(), kObjectDone);
        const TDocSnapshot reached = Snapshot(doc);
        undo.Execute(kDirectionUndo, doc);
        ExpectSameDocument(Snapshot(doc), before);
        for (int allowed = 0;; allowed += 1 + allowed / 8) {
            SCOPED_TRACE("allocations granted: " + std::to_string(allowed));
            TObjectResult result;
            {
                CFailingAllocation failing(allowed);
                result = edit();
            }
            if (result == kObjectDone) break;
            ASSERT_EQ(result, kObjectNoMemory);
            ExpectSameDocument(Snapshot(doc), before);
            ASSERT_EQ(undo.count + undo.redoOffset, steps);
        }
        ExpectSameDocument(Snapshot(doc), reached);
        EXPECT_EQ(undo.count, steps + 1);
    }
    const CMangaVector& text = *layer->objects.Get(3);
    EXPECT_EQ(text.prop.kind, kVectorText);
    EXPECT_EQ(text.box.x, 60);
    EXPECT_EQ(text.balloon.size, 26);
    EXPECT_TRUE(text.balloon.bold);
    EXPECT_EQ(TopLabel(), "Vector (Copy)");
    EXPECT_EQ(layer->objects.Get(4)->box, text.box);
    undo.Execute(kDirectionUndo, doc);
    EXPECT_EQ(TopLabel(), "Vector Property");
    undo.Execute(kDirectionUndo, doc);
    undo.Execute(kDirectionUndo, doc);
    EXPECT_EQ(layer->objects.Get(3)->balloon.size, 35);
    EXPECT_EQ(TopLabel(), "Transform Vector");
    undo.Execute(kDirectionUndo, doc);
    EXPECT_EQ(TopLabel(), "Vector (Add Text)");
    EXPECT_EQ(layer->objects.Get(3)->box.x, 30);
}

TEST_F(ObjectCommands, ImageObjectsArePlacedPixelForPixel)
{
    doc.dpi = 350;
    CImage32 picture(30, 20);
    picture.Fill(0xFF102030);
    ASSERT_EQ(AddImageObject(doc, undo, picture, "scan.png"), kObjectDone);
    EXPECT_EQ(TopLabel(), "Vector (Add)");
    const CMangaVector& image = *layer->objects.Get(3);
    EXPECT_EQ(image.prop.kind, kVectorImage);
    EXPECT_EQ(image.prop.dpi, 350);
    EXPECT_EQ(image.GetName(), "scan.png");
    EXPECT_EQ(image.GetBounds().width, 30);
    EXPECT_TRUE(doc.modified);
}

// Stroke to line to stroke loses the pressure; polygon to frame takes the
// tool's width, truncated; undo restores the object whole.
TEST_F(ObjectCommands, ConversionsKeepThePointsAndUndoRestoresExactly)
{
    const TDocSnapshot before = Snapshot(doc);
    const std::vector<CStrokePoint> stroke = layer->objects.Get(1)->strokePoints;
    layer->objects.SelectOnly(1);
    EXPECT_EQ(ConvertCurrentObject(doc, undo, kVectorFrame, 4), kObjectNothing);  // not for a stroke
    ASSERT_EQ(ConvertCurrentObject(doc, undo, kVectorLine, 4), kObjectDone);
    EXPECT_EQ(TopLabel(), "Vector Convert");
    const CMangaVector& line = *layer->objects.Get(1);
    EXPECT_EQ(line.prop.kind, kVectorLine);
    ASSERT_EQ(line.vertices.size(), 500u);
    EXPECT_EQ(line.vertices[7].x, stroke[7].x);
    EXPECT_EQ(line.prop.lineWidth, 3);
    ASSERT_EQ(ConvertCurrentObject(doc, undo, kVectorStroke, 4), kObjectDone);
    const CMangaVector& back = *layer->objects.Get(1);
    ASSERT_EQ(back.strokePoints.size(), 500u);
    for (const CStrokePoint& p : back.strokePoints) ASSERT_EQ(p.pressure, 1.0);
    EXPECT_EQ(back.prop.lineWidth, 3);

    layer->objects.SelectOnly(2);
    ASSERT_EQ(ConvertCurrentObject(doc, undo, kVectorFrame, 7.9), kObjectDone);
    EXPECT_EQ(layer->objects.Get(2)->prop.kind, kVectorFrame);
    EXPECT_EQ(layer->objects.Get(2)->prop.lineWidth, 7);
    ASSERT_EQ(ConvertCurrentObject(doc, undo, kVectorPolygon, 7.9), kObjectDone);
    EXPECT_FALSE(layer->objects.Get(2)->prop.round);
    ASSERT_EQ(ConvertCurrentObject(doc, undo, kVectorFrame, 2.0), kObjectDone);
    EXPECT_EQ(layer->objects.Get(2)->prop.lineWidth, 2);

    while (undo.CanUndo()) undo.Execute(kDirectionUndo, doc);
    ExpectSameDocument(Snapshot(doc), before);
    EXPECT_EQ(layer->objects.Get(1)->strokePoints[5].pressure, stroke[5].pressure);

    // Two selected objects convert nothing.
    Select({1, 2});
    EXPECT_EQ(ConvertCurrentObject(doc, undo, kVectorFrame, 2.0), kObjectNothing);

    // A tool width below zero gives no frame: its ring would draw nothing,
    // and the polygon would be gone from the page.
    layer->objects.SelectOnly(2);
    const int steps = undo.count;
    EXPECT_EQ(ConvertCurrentObject(doc, undo, kVectorFrame, -5), kObjectNothing);
    EXPECT_EQ(layer->objects.Get(2)->prop.kind, kVectorPolygon);
    EXPECT_EQ(undo.count, steps);
}

// Objects read from a vector layer file take the place of the layer's, and
// the number the file's reader counted them to with them: a layer that had
// named none would give the next object drawn "1 ...", a name one of the
// read objects already has.
TEST_F(ObjectCommands, ImportedObjectsBringTheCounterThatNamedThem)
{
    CMangaLayer read;
    read.kind = kLayerVector;
    for (const char* name : {"1 Rect", "2 Ellipse"}) {
        CMangaVector* object = read.objects.AddNew();
        read.objects.flags.AddNew();
        object->SetRect(5, 5, 20, 20);
        object->prop.name = name;
    }
    read.vectorCount = read.objects.count;  // as the file's reader leaves it
    ASSERT_EQ(layer->vectorCount, 0);
    ASSERT_EQ(ReplaceVectorLayerObjects(doc, undo, read), kObjectDone);
    EXPECT_EQ(layer->objects.count, 2);
    EXPECT_EQ(layer->objects.Get(1)->prop.name, "2 Ellipse");
    EXPECT_EQ(layer->vectorCount, 2);
    EXPECT_EQ(read.objects.count, 3);  // the old objects go to the reading layer
}

}  // namespace
}  // namespace vorn
