/*
 * Drives a controller through simulated pointer and key input and compares the status line text it
 * leaves behind. The tests share one pattern: set up the tool, layer, view or language on a rig,
 * send a mouse or key event, then read `rig.event.statusText`. The text is built while an event is
 * handled, so a changed setting shows only after another event, and several tests repeat a move to
 * the same point for that reason. Drags run as move, press, move, release, and the range is read
 * before the release.
 */
#include "controller_fixture.h"
#include "document/manga_layer.h"
#include "foundation/numeric.h"

namespace vorn {
namespace {

// Places the pointer at a window point without a button.
void Point(TControllerRig& rig, double x, double y) { rig.event.MouseMove(nullptr, kButtonLeft, x, y); }

TEST(ControllerStatus, ToolHintInBothLanguagesAndTheLockedOverride)
{
    TControllerRig rig;
    Point(rig, 120.4, 44.6);
    // The position is rounded to the nearest pixel: 120.4 reads 120 and 44.6 reads 45.
    EXPECT_EQ(rig.event.statusText, "位置 ( 120, 45 ) : Shift＋クリックで直線描画、Ctrl＋Alt＋ドラッグでブラシサイズ変更");

    rig.host.english = true;
    rig.tools.category = kToolSelect;
    rig.Show(1.0, 100, 80, kPi / 2);
    double wx, wy;
    // With the view turned a quarter, the window point can't be written down directly, so it is
    // derived from image pixel (3, 7). The hint must map it back to the same pixel, and the turned
    // view adds the closing part about the key that undoes the rotation.
    rig.view.ImageToScreen(3, 7, wx, wy);
    Point(rig, wx, wy);
    EXPECT_EQ(rig.event.statusText, "Position ( 3, 7 ) : +Shift is Add、+Ctrl is Delete : 無変換キーで回転表示の解除");

    rig.tools.category = kToolBrush;
    // The lock notice replaces the whole hint, position included.
    rig.Layer().prop.locked = true;
    Point(rig, wx, wy);
    EXPECT_EQ(rig.event.statusText, "Layer is Locked");
    rig.host.english = false;
    Point(rig, wx, wy);
    EXPECT_EQ(rig.event.statusText, "レイヤーがロックされているので編集できません");
}

TEST(ControllerStatus, RangeOfADraggedBox)
{
    TControllerRig rig;
    rig.tools.category = kToolFill;
    rig.event.MouseMove(nullptr, kButtonLeft, 10.7, 5.2);
    rig.event.MouseDown(nullptr, kButtonLeft, 10.7, 5.2);
    rig.event.MouseMove(nullptr, kButtonLeft, 3.1, 9.9);
    // The corners keep the order of the drag, press point first, while the size is unsigned: from
    // 11 to 3 reads 8, not -8.
    EXPECT_EQ(rig.event.statusText, "範囲 ( 11, 5 ) - ( 3, 10 )  サイズ ( 8, 5 )");
    rig.host.english = true;
    rig.event.MouseMove(nullptr, kButtonLeft, 3.1, 9.9);
    EXPECT_EQ(rig.event.statusText, "Range ( 11, 5 ) - ( 3, 10 )  Size ( 8, 5 )");
    rig.event.MouseUp(nullptr, kButtonLeft, 3.1, 9.9);

    // With the aspect held, the longer side sets both: the drag spans 30 by 10 and reads 30 by 30.
    // The range is dropped and only the size is shown.
    rig.control.fillAspect = 1;
    rig.event.MouseMove(nullptr, kButtonLeft, 50, 50);
    rig.event.MouseDown(nullptr, kButtonLeft, 50, 50);
    rig.event.MouseMove(nullptr, kButtonLeft, 80, 40);
    EXPECT_EQ(rig.event.statusText, "Size ( 30, 30 )");
    // The press point now counts as the centre, so the 30 pixels reach out both ways and the size
    // doubles to 60. The option takes effect in the middle of the drag, at the next move.
    rig.control.fillCenter = 1;
    rig.event.MouseMove(nullptr, kButtonLeft, 80, 40);
    EXPECT_EQ(rig.event.statusText, "Size ( 60, 60 )");
}

// Every box dragged out, the object tool's rubber band among them, reads
// its range while it is dragged.
TEST(ControllerStatus, EveryBoxToolShowsTheRangeItSpans)
{
    const struct {
        uint8_t category, sub;
        bool vectorLayer;
        const char* name;
    } tools[] = {{kToolFill, 0, false, "fill rectangle"}, {kToolFill, 1, false, "fill ellipse"},
                 {kToolSelect, 0, false, "select rectangle"}, {kToolSelect, 1, false, "select ellipse"},
                 {kToolObject, 0, true, "object rubber band"}};
    for (const auto& tool : tools) {
        TControllerRig rig;
        // The rubber band case runs on a vector layer, which has to be made active before the
        // drag.
        if (tool.vectorLayer) {
            int32_t index = 0;
            ASSERT_NE(rig.doc.AddLayerVector(&index), nullptr);
            rig.doc.SetActiveLayer(index);
        }
        rig.tools.category = tool.category;
        rig.tools.SetSubTool(tool.sub);
        rig.event.MouseMove(nullptr, kButtonLeft, 10.7, 5.2);
        rig.event.MouseDown(nullptr, kButtonLeft, 10.7, 5.2);
        rig.event.MouseMove(nullptr, kButtonLeft, 3.1, 9.9);
        EXPECT_EQ(rig.event.statusText, "範囲 ( 11, 5 ) - ( 3, 10 )  サイズ ( 8, 5 )") << tool.name;
        rig.event.MouseUp(nullptr, kButtonLeft, 3.1, 9.9);
    }
}

TEST(ControllerStatus, RulerAt600DpiAndItsAngles)
{
    TControllerRig rig;
    rig.doc.dpi = 600;
    rig.tools.category = kToolView;
    rig.tools.subView = 5;
    // Centimetres are pixels / dpi * 2.54, cut to two decimals and not rounded: 30 / 600 * 2.54 =
    // 0.127 reads 0.12. Angles run counter-clockwise although y grows downwards, so a drag up
    // reads 90 and one down reads 270. A drag of no length reads angle 0.
    const struct {
        double x, y;
        const char* text;
    } cases[] = {
        {110, 20, "範囲 ( 10, 20 ) - ( 110, 20 )  距離 ( 100 pixel / 0.42 cm )  角度 ( 0 度 )"},
        {10, 0, "範囲 ( 10, 20 ) - ( 10, 0 )  距離 ( 20 pixel / 0.08 cm )  角度 ( 90 度 )"},
        {10, 50, "範囲 ( 10, 20 ) - ( 10, 50 )  距離 ( 30 pixel / 0.12 cm )  角度 ( 270 度 )"},
        {10, 20, "範囲 ( 10, 20 ) - ( 10, 20 )  距離 ( 0 pixel / 0 cm )  角度 ( 0 度 )"},
    };
    for (const auto& c : cases) {
        rig.event.MouseMove(nullptr, kButtonLeft, 10, 20);
        rig.event.MouseDown(nullptr, kButtonLeft, 10, 20);
        rig.event.MouseMove(nullptr, kButtonLeft, c.x, c.y);
        EXPECT_EQ(rig.event.statusText, c.text);
        rig.event.MouseUp(nullptr, kButtonLeft, c.x, c.y);
        EXPECT_EQ(rig.event.statusText, c.text) << "the measurement stays after the release";
    }
    rig.host.english = true;
    rig.event.MouseMove(nullptr, kButtonLeft, 10, 20);
    rig.event.MouseDown(nullptr, kButtonLeft, 10, 20);
    rig.event.MouseMove(nullptr, kButtonLeft, 110, 20);
    EXPECT_EQ(rig.event.statusText, "Range ( 10, 20 ) - ( 110, 20 )  Distance ( 100 pixel / 0.42 cm )  Angle ( 0 deg )");
}

// A length of whole hundredths of a centimetre reads as those hundredths,
// not one less.
TEST(ControllerStatus, RulerOfWholeHundredthsOfACentimetre)
{
    // 540 / 72 * 2.54 is 19.05, which binary floating point can't hold exactly, so plain cutting
    // could give 19.04. The last case guards the other side: 0.635 must still read 0.63. At zoom
    // 0.25 the window points 10 and 145 are image points 40 and 580.
    const struct {
        int dpi;
        double zoom, x;
        const char* text;
    } cases[] = {
        {72, 0.25, 145, "範囲 ( 40, 80 ) - ( 580, 80 )  距離 ( 540 pixel / 19.05 cm )  角度 ( 0 度 )"},
        {10, 1, 75, "範囲 ( 10, 20 ) - ( 75, 20 )  距離 ( 65 pixel / 16.51 cm )  角度 ( 0 度 )"},
        {600, 1, 160, "範囲 ( 10, 20 ) - ( 160, 20 )  距離 ( 150 pixel / 0.63 cm )  角度 ( 0 度 )"},
    };
    for (const auto& c : cases) {
        TControllerRig rig;
        rig.doc.dpi = c.dpi;
        rig.Show(c.zoom, 0, 0);
        rig.tools.category = kToolView;
        rig.tools.subView = 5;
        rig.event.MouseMove(nullptr, kButtonLeft, 10, 20);
        rig.event.MouseDown(nullptr, kButtonLeft, 10, 20);
        rig.event.MouseMove(nullptr, kButtonLeft, c.x, 20);
        EXPECT_EQ(rig.event.statusText, c.text) << c.dpi << " dpi";
        rig.event.MouseUp(nullptr, kButtonLeft, c.x, 20);
    }
}

TEST(ControllerStatus, ColourUnderThePointerByLayerKind)
{
    TControllerRig rig;
    rig.tools.category = kToolView;
    rig.tools.subView = 2;
    Point(rig, 5, 5);
    EXPECT_EQ(rig.event.statusText, "統合色RGB ( 255, 255, 255 )   32bppレイヤー RGB/A ( 0, 0, 0 / 0 )");
    // The value is ARGB: alpha 0x80 is 128, and 0x10, 0x20, 0x30 are 16, 32, 48.
    rig.Layer().image32.SetPixel(5, 5, 0x80102030);
    // Writing a pixel directly leaves the cached composite as it was, so it is dropped before the
    // combined colour is read again.
    rig.doc.ClearCompositeCache();
    rig.host.english = true;
    // The colour is read from the pixel that holds the point, so 5.9 means pixel 5, where the
    // position hint would round to 6.
    Point(rig, 5.9, 5.2);
    EXPECT_NE(rig.event.statusText.find("   32bpp Layer RGB/A ( 16, 32, 48 / 128 )"), std::string::npos)
        << rig.event.statusText;

    int32_t index = 0;
    ASSERT_NE(rig.doc.AddLayer1(&index), nullptr);
    rig.doc.SetActiveLayer(index);
    Point(rig, 7, 7);
    EXPECT_EQ(rig.event.statusText, "Combined RGB ( 255, 255, 255 )   1bpp Layer Color ( 0 )");
    ASSERT_NE(rig.doc.AddLayer8(&index), nullptr);
    rig.doc.SetActiveLayer(index);
    rig.Layer().image8.SetPixel(7, 7, 200);
    Point(rig, 7, 7);
    EXPECT_NE(rig.event.statusText.find("   8bpp Layer Color ( 200 )"), std::string::npos) << rig.event.statusText;
}

// Just beside the page the eyedropper reads what it reads further out, not
// the pixel at the page's edge: a click there picks no colour either.
TEST(ControllerStatus, ColourBesideThePageIsNotTheEdgePixels)
{
    TControllerRig rig;
    rig.tools.category = kToolView;
    rig.tools.subView = 2;
    rig.Layer().image32.SetPixel(0, 0, 0xFF102030);
    rig.doc.ClearCompositeCache();
    rig.Show(4.0, 40, 40);  // pixel (0, 0) shows at window (40..44, 40..44)
    Point(rig, 20, 20);
    const std::string outside = rig.event.statusText;
    // Window 38 is image (38 - 40) / 4 = -0.5. Cutting towards zero would make that pixel 0, the
    // inked one; it has to count as outside.
    for (const auto& [x, y] : {std::pair{38.0, 41.0}, std::pair{41.0, 38.0}}) {
        Point(rig, x, y);
        EXPECT_EQ(rig.event.statusText, outside) << x << "," << y;
    }
    Point(rig, 41, 41);
    EXPECT_NE(rig.event.statusText, outside);
}

TEST(ControllerStatus, LayerPickNamesTheLayersWithInkAndEndsWithASpace)
{
    TControllerRig rig;
    rig.Layer().SetName("背景");
    rig.Layer().image32.SetPixel(20, 20, 0xFF000000);
    int32_t index = 0;
    CMangaLayer* upper = rig.doc.AddLayer32(&index);
    upper->SetName("レイヤー1");
    upper->image32.SetPixel(20, 20, 0xFF00FF00);
    Point(rig, 20, 20);
    // The key press alone rebuilds the text, for the pointer's last position. Names are listed
    // from the bottom layer up.
    rig.Press('A');
    EXPECT_EQ(rig.event.statusText, "画素をクリックでレイヤー選択 [背景] [レイヤー1] ");
    Point(rig, 500, 20);
    EXPECT_EQ(rig.event.statusText, "画素をクリックでレイヤー選択 [ ]");
    Point(rig, 20, 20);
    // Starting from the bottom layer makes the click's choice visible, since the topmost inked
    // layer is the other one.
    rig.doc.SetActiveLayer(0);
    rig.event.MouseDown(nullptr, kButtonLeft, 20, 20);
    EXPECT_EQ(rig.doc.layers.GetCurrentIndex(), index) << "the click takes the topmost layer with ink";
    rig.event.MouseUp(nullptr, kButtonLeft, 20, 20);
}

// Beside the page, even within the width of a pixel of the zoomed view, no
// layer is under the pointer: neither the hint nor the click names the one
// inked at the page's edge.
TEST(ControllerStatus, LayerPickBesideThePageFindsNoLayer)
{
    TControllerRig rig;
    int32_t upper = 0;
    CMangaLayer* layer = rig.doc.AddLayer32(&upper);
    layer->image32.SetPixel(0, 0, 0xFF00FF00);
    layer->Update();
    rig.Show(4.0, 40, 40);  // pixel (0, 0) shows at window (40..44, 40..44)
    const struct {
        double x, y;
    } beside[] = {{38, 41}, {41, 38}};
    for (const auto& b : beside) {
        // The inked layer is the upper one, so a wrong pick would move the active index away from
        // 0.
        rig.doc.SetActiveLayer(0);
        Point(rig, b.x, b.y);
        rig.Press('A');
        EXPECT_EQ(rig.event.statusText, "画素をクリックでレイヤー選択 [ ]") << b.x << "," << b.y;
        rig.event.MouseDown(nullptr, kButtonLeft, b.x, b.y);
        rig.event.MouseUp(nullptr, kButtonLeft, b.x, b.y);
        rig.Release('A');
        EXPECT_EQ(rig.doc.layers.GetCurrentIndex(), 0) << b.x << "," << b.y;
    }
}

TEST(ControllerStatus, MoveOffsetOfASelectionDrag)
{
    TControllerRig rig;
    rig.tools.category = kToolSelect;
    // This drag makes the selection; the next press, at (50, 50), lands inside it and moves it
    // instead of starting a new one.
    rig.Drag({{20, 20}, {80, 80}});
    rig.event.MouseMove(nullptr, kButtonLeft, 50, 50);
    rig.event.MouseDown(nullptr, kButtonLeft, 50, 50);
    rig.event.MouseMove(nullptr, kButtonLeft, 38, 80.5);
    // The offset is signed, unlike a box's size: 38 - 50 = -12, and 80.5 - 50 = 30.5 reads 31.
    EXPECT_EQ(rig.event.statusText, "移動量 ( -12, 31 )");
    rig.event.MouseUp(nullptr, kButtonLeft, 38, 80.5);
    Point(rig, 38, 80);
    // `rfind` with start 0 matches only at the beginning, so this checks that the position hint is
    // back after the release.
    EXPECT_EQ(rig.event.statusText.rfind("位置", 0), 0u);
}

}  // namespace
}  // namespace vorn
