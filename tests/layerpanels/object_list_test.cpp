#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "commands/edit_change.h"
#include "document/undo_direction.h"
#include "layerpanels/halftone_ramp.h"
#include "layerpanels/object_list_view.h"
#include "view/controller_fixture.h"

namespace vorn {
namespace {

std::string EnglishText(uint8_t id)
{
    static const std::map<int, const char*> texts = {
        {23, "Rect"},  {24, "Ellipse"},   {25, "Polygon"},        {26, "Line"},  {28, "Stroke"},
        {29, "Image"}, {30, "Frame"},     {31, "Comic Template"}, {95, "Width"}, {96, "Vertex"},
        {97, "Text"},  {98, "Text (AA)"}, {99, "Dither"}};
    auto it = texts.find(id);
    return it == texts.end() ? "?" : it->second;
}

// A vector layer of five rectangles (x = 0, 10, .. 40) in a list 200 wide
// and 400 high: the top row shows object 4.
class ObjectList : public ::testing::Test {
protected:
    TControllerRig rig{300, 300};
    CMangaViewObject list;
    CMangaLayer* layer = nullptr;

    void SetUp() override
    {
        int32_t index;
        layer = rig.doc.AddLayerVector(&index);
        for (int i = 0; i < 5; ++i) rig.doc.AddVectorObject(layer, i)->SetRect(10 * i, 0, 5, 5);
        list.uiText = EnglishText;
        list.Resize(200, 400);
    }
    // The object at the top of row r.
    int RowY(int r) const { return r * CMangaViewObject::kRowHeight + 5; }
    uint32_t Press(int x, int y, TListKeys keys = {})
    {
        list.MouseMove(&rig.view, x, y, keys);
        return list.MouseDown(&rig.view, &rig.undo, x, y, keys);
    }
    int X(int i) const { return layer->objects.Get(i)->box.x; }
};

TEST_F(ObjectList, KindTextsNameTheFiguresAndAntialiasing)
{
    CMangaVector o;
    struct TCase {
        void (*setUp)(CMangaVector&);
        bool aa;
        const char* text;
    };
    const TCase cases[] = {
        {[](CMangaVector& v) { v.SetRect(0, 0, 4, 4); }, true, "Rect"},
        {[](CMangaVector& v) { v.SetEllipse(0, 0, 4, 4); }, true, "Ellipse (AA)"},
        {[](CMangaVector& v) {
             v.SetPolygon({{0, 0}, {4, 0}, {0, 4}}, false, 1);
         },
         false, "Polygon (3 Vertex)"},
        {[](CMangaVector& v) {
             v.SetFrame({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 5);
         },
         true, "Frame (Width 5 px 4 Vertex) (AA)"},
        {[](CMangaVector& v) {
             v.SetLine({{0, 0}, {4, 4}}, false, 1, 2);
         },
         false, "Line (Width 2 px 2 Vertex)"},
        {[](CMangaVector& v) {
             v.SetStroke({{0, 0, 1}, {1, 1, 1}, {2, 2, 1}}, 3, 0, true);
         },
         true, "Stroke (Width 3 px 3 Vertex) (AA)"},
        {[](CMangaVector& v) { v.SetImage8(CImage8(2, 2), kVectorImage); }, true, "Image (8bpp)"},
        {[](CMangaVector& v) { v.MakeComicGuide("B4"); }, true, "Comic Template"},
        {[](CMangaVector& v) { v.MakeText("t"); }, false, "Text"},
        {[](CMangaVector& v) { v.MakeText("t"); }, true, "Text (AA)"},
    };
    for (const TCase& c : cases) {
        c.setUp(o);
        o.prop.antialias = c.aa;
        EXPECT_EQ(list.KindText(o), c.text);
    }
    o.prop.kind = 7;
    EXPECT_EQ(list.KindText(o), "");
}

TEST_F(ObjectList, PlainCtrlAndShiftPressesSelect)
{
    // Row 0 shows the last object.
    EXPECT_EQ(Press(50, RowY(0)), RefreshForChange(kChangeObjectPick));
    list.MouseUp(&rig.view, &rig.undo);
    EXPECT_EQ(layer->objects.GetCurrentIndex(), 4);
    EXPECT_EQ(layer->objects.CountSelected(), 1);
    Press(50, RowY(3), {true, false});  // Ctrl adds object 1 and makes it current
    list.MouseUp(&rig.view, &rig.undo);
    EXPECT_TRUE(layer->objects.IsSelected(1) && layer->objects.IsSelected(4));
    EXPECT_EQ(layer->objects.GetCurrentIndex(), 1);
    Press(50, RowY(0), {false, true});  // Shift: from the current one to object 4
    list.MouseUp(&rig.view, &rig.undo);
    EXPECT_EQ(layer->objects.CountSelected(), 4);
    // Ctrl on the only selected object clears it, and validation keeps the
    // current one selected.
    layer->objects.SelectOnly(2);
    Press(50, RowY(2), {true, false});
    EXPECT_EQ(layer->objects.CountSelected(), 1);
    EXPECT_TRUE(layer->objects.IsSelected(2));
    EXPECT_FALSE(rig.undo.CanUndo());
}

TEST_F(ObjectList, EyePressesToggleVisibility)
{
    EXPECT_EQ(Press(5, RowY(0)), RefreshForChange(kChangeObjects));
    EXPECT_FALSE(layer->objects.Get(4)->prop.visible);
    Press(5, RowY(0), {true, false});  // Ctrl: every other object
    for (int i = 0; i < 5; ++i) EXPECT_EQ(layer->objects.Get(i)->prop.visible, false) << i;
    EXPECT_FALSE(rig.undo.CanUndo());
    EXPECT_TRUE(rig.undo.IsChanged());  // no step, yet closing asks to save
}

TEST_F(ObjectList, ADragMovesTheObjectAsOneStep)
{
    // A drag of less than 20 pixels moves nothing.
    Press(50, RowY(0));
    list.MouseMove(&rig.view, 50, RowY(0) + 19, {});
    EXPECT_EQ(list.MouseUp(&rig.view, &rig.undo), 0u);
    EXPECT_FALSE(rig.undo.CanUndo());

    // Object 4 (row 0) dropped on row 2 becomes object 2.
    Press(50, RowY(0));
    list.MouseMove(&rig.view, 50, RowY(2) + 20, {});
    EXPECT_EQ(list.MouseUp(&rig.view, &rig.undo), RefreshForChange(kChangeObjects));
    EXPECT_EQ(rig.TopLabel(), "Vector (Insert)");
    const int moved[] = {0, 10, 40, 20, 30};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(X(i), moved[i]);
    EXPECT_EQ(layer->objects.GetCurrentIndex(), 2);
    rig.undo.Execute(kDirectionUndo, rig.doc);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(X(i), 10 * i);

    // On a locked layer a press selects but never drags.
    layer->prop.locked = true;
    Press(50, RowY(0));
    list.MouseMove(&rig.view, 50, RowY(3), {});
    EXPECT_EQ(list.MouseUp(&rig.view, &rig.undo), 0u);
    EXPECT_EQ(layer->objects.GetCurrentIndex(), 4);
}

// The boxes' left edges of a layer's objects, in list order.
std::vector<int> Lefts(const CMangaLayer& layer)
{
    std::vector<int> lefts;
    for (int i = 0; i < layer.objects.count; ++i) lefts.push_back(layer.objects.Get(i)->box.x);
    return lefts;
}

// A drag holds the object pressed: when the list comes to show other
// objects before the release (another layer made active, or the pressed
// object taken elsewhere by a command), the release moves nothing, neither
// on the layer in front nor on the one pressed.
TEST_F(ObjectList, ADragEndsWhenItsObjectLeavesTheRow)
{
    const int first = rig.doc.layers.GetCurrentIndex();
    int32_t second;
    CMangaLayer* other = rig.doc.AddLayerVector(&second);
    for (int i = 0; i < 5; ++i) rig.doc.AddVectorObject(other, i)->SetRect(100 + 10 * i, 0, 5, 5);
    const struct {
        const char* way;
        std::function<void()> change;
    } cases[] = {
        {"another layer in front", [&] { rig.doc.SetActiveLayer(second); }},
        {"the object taken to the bottom",
         [&] {
             layer->objects.flags.MoveItem(0, 4);
             layer->objects.MoveItem(0, 4);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        rig.doc.SetActiveLayer(first);
        Press(50, RowY(0));  // object 4
        c.change();
        const std::vector<int> pressed = Lefts(*layer), front = Lefts(*other);
        list.MouseMove(&rig.view, 50, RowY(2) + 20, {});
        EXPECT_EQ(list.MouseUp(&rig.view, &rig.undo), 0u);
        EXPECT_FALSE(rig.undo.CanUndo());
        EXPECT_EQ(Lefts(*layer), pressed);
        EXPECT_EQ(Lefts(*other), front);
    }
}

TEST_F(ObjectList, ADoubleClickSwallowsThePressThatFollows)
{
    layer->objects.SelectOnly(0);
    list.MouseMove(&rig.view, 50, RowY(1), {});
    EXPECT_EQ(list.DblClick(&rig.view, &rig.undo), 3);
    EXPECT_EQ(list.MouseDown(&rig.view, &rig.undo, 50, RowY(1), {}), 0u);
    EXPECT_EQ(layer->objects.GetCurrentIndex(), 0);
    list.MouseMove(&rig.view, 5, RowY(1), {});
    EXPECT_EQ(list.DblClick(&rig.view, &rig.undo), -1);  // the eye column
}

TEST_F(ObjectList, RowsShowSelectionAndCutObjectsFaded)
{
    layer->objects.SelectOnly(3);
    layer->objects.Get(0)->prop.cutMark = true;
    EXPECT_EQ(list.Draw(&rig.view), kPageObjects);
    // Inside a row right of the thumbnail, below the name.
    const TBpp32 plain = list.image.GetPixel(150, RowY(2) + 30);
    const TBpp32 current = list.image.GetPixel(150, RowY(1) + 30);
    const TBpp32 cut = list.image.GetPixel(150, RowY(4) + 30);
    EXPECT_EQ(plain, 0xFFFFFFFFu);
    EXPECT_GT(current & 0xFF, (current >> 16) & 0xFF);  // tinted blue
    // White mixed at 196 over the list's grey.
    EXPECT_NEAR(static_cast<int>(cut & 0xFF), 0x80 + (0xFF - 0x80) * 196 / 255, 2);
    // Below the last row the list's grey shows.
    EXPECT_EQ(list.image.GetPixel(100, 5 * 40 + 10), 0xFF808080u);
}

TEST_F(ObjectList, RasterLayersShowTheirInformationPage)
{
    rig.doc.SetActiveLayer(0);  // the 32-bit layer
    EXPECT_EQ(list.Draw(&rig.view), kPageInfo);
    EXPECT_EQ(Press(50, 20), 0u);
    EXPECT_EQ(list.image.GetPixel(100, 150), 0xFF808080u);  // below the two bands
    EXPECT_NE(list.image.GetPixel(100, 100), 0xFF808080u);

    // An 8-bit layer: a plain ramp without a screen, a screened one with it.
    int32_t index;
    CMangaLayer* eight = rig.doc.AddLayer8(&index);
    rig.doc.SetActiveLayer(index);
    list.Draw(&rig.view);
    EXPECT_GT(list.image.GetPixel(2, 120) & 0xFF, 0xF8u);
    EXPECT_LT(list.image.GetPixel(196, 120) & 0xFF, 0x10u);
    eight->SetHalftone(kHalftoneCircle, 60);
    list.Draw(&rig.view);
    int black = 0, white = 0;
    for (int x = 1; x < 199; ++x) {  // inside the band's frame
        const TBpp32 p = list.image.GetPixel(x, 120);
        black += p == 0xFF000000u;
        white += p == 0xFFFFFFFFu;
    }
    EXPECT_EQ(black + white, 198);  // screened to pure ink and paper
    EXPECT_GT(black, 40);

    // A 1-bit layer: one band; the hover frames it in red.
    CMangaLayer* one = rig.doc.AddLayer1(&index);
    (void)one;
    rig.doc.SetActiveLayer(index);
    list.MouseMove(&rig.view, 50, 30, {});
    EXPECT_EQ(list.band1, 0);
    EXPECT_EQ(list.image.GetPixel(100, 100), 0xFF808080u);
    EXPECT_GT((list.image.GetPixel(0, 30) >> 16) & 0xFF, 0x80u);
}

// The object window can be dragged down to a sliver: every page still
// draws, the dither ramp of a 1-bit layer included, whose levels run over
// the list's inner width (none at two pixels).
TEST_F(ObjectList, PagesDrawInAListSqueezedToAFewPixels)
{
    int32_t index;
    rig.doc.AddLayer8(&index)->SetHalftone(kHalftoneCircle, 60);
    ASSERT_NE(rig.doc.AddLayer1(&index), nullptr);
    for (int layerIndex : {0, 1, index - 1, index}) {
        rig.doc.SetActiveLayer(layerIndex);
        for (int width : {1, 2, 3, 12}) {
            SCOPED_TRACE(testing::Message() << "layer " << layerIndex << " width " << width);
            list.Resize(width, 100);
            list.MouseMove(&rig.view, 0, 10, {});
            EXPECT_NE(list.Draw(&rig.view), kPageNone);
        }
    }
}

// A layer opened from a file counts its histograms when the page first
// shows them: the page equals that of histograms counted at once.
TEST_F(ObjectList, InformationPageCountsAHistogramLeftToItsReader)
{
    rig.doc.SetActiveLayer(0);
    CMangaLayer& colour = *rig.doc.GetLayer(0);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) colour.image32.SetPixel(x, y, y < 60 ? 0xFF3060C0u : 0x80FF2000u | x);
    colour.UpdateHistogram();
    list.Draw(&rig.view);
    const std::vector<TBpp32> counted(list.image.pixels, list.image.pixels + list.image.width * list.image.height);
    colour.RefreshLoaded();
    ASSERT_TRUE(colour.histogramStale);
    list.Draw(&rig.view);
    EXPECT_FALSE(colour.histogramStale);
    EXPECT_TRUE(std::equal(counted.begin(), counted.end(), list.image.pixels));
}

TEST(HalftoneRamp, RunsFromWhiteToBlackAcrossTheRectangle)
{
    CMangaLayer layer;
    layer.kind = kLayer8;
    // The end point's y is the height: with y equal to it the ramp is level.
    CImage32 image(100, 60);
    DrawHalftoneRamp(image, 0, 30, 100, 30, layer);
    for (int y : {30, 59}) {
        EXPECT_GT(image.GetPixel(0, y) & 0xFF, 0xFCu);
        EXPECT_LT(image.GetPixel(99, y) & 0xFF, 0x04u);
        EXPECT_NEAR(static_cast<int>(image.GetPixel(50, y) & 0xFF), 128, 4);
    }
}

}  // namespace
}  // namespace vorn
