#include "layerpanels/layer_list.h"

#include <gtest/gtest.h>

#include "commands/edit_change.h"
#include "layer_fixture.h"

namespace vorn {
namespace {

constexpr TBpp32 kGrey = CMangaViewLayer::kBackground, kWhite = 0xFFFFFFFF;

// Rows from the top: Frames (3), Ink (2), Tone (1, active), Base (0).
TEST(LayerList, RowsShowTheStackFromTheTopWithTintEyesAndSwatches)
{
    TLayerRig rig;
    rig.doc.GetLayer(1)->prop.color = 0xFFFF0000;  // the 8-bit layer in red; the 1-bit one stays black
    rig.doc.GetLayer(0)->prop.visible = false;
    rig.list.Draw(nullptr, &rig.view);
    const CImage32& image = rig.list.Image();
    ASSERT_EQ(image.width, 205);
    const int w = image.width;
    EXPECT_EQ(image.GetPixel(100, 220), kGrey);           // below the last row
    EXPECT_EQ(image.GetPixel(150, 50 + 45), kWhite);      // Ink: plain
    const TBpp32 active = image.GetPixel(150, 100 + 45);  // Tone: the blue tint
    EXPECT_EQ(active & 0xFF, 0xFFu);
    EXPECT_LT((active >> 16) & 0xFF, 0xF0u);
    EXPECT_NE(image.GetPixel(10, 25), kWhite);       // Frames' eye
    EXPECT_EQ(image.GetPixel(10, 150 + 25), kWhite);  // Base is hidden: no eye
    EXPECT_EQ(image.GetPixel(w - 10, 100 + 40), 0xFFFF0000u);  // Tone's swatch
    EXPECT_EQ(image.GetPixel(w - 10, 50 + 40), kWhite);        // black ink: none
    EXPECT_EQ(image.GetPixel(w - 10, 0 + 40), kWhite);         // vector: none
}

TEST(LayerList, RowTextsTellKindModeOpacityNameAndSize)
{
    TLayerRig rig;
    rig.doc.GetLayer(1)->prop.alpha = 254;
    rig.doc.GetLayer(1)->prop.mode = kLayerMultiply;
    rig.doc.GetLayer(0)->image32.SetPixel(0, 0, 0xFF000000);  // one 32-bit tile
    rig.doc.GetLayer(0)->image32.SetPixel(199, 99, 0xFF000000);  // a second one
    rig.doc.GetLayer(2)->image1.SetPixel(0, 0, 1);
    EXPECT_EQ(LayerRowKindText(rig.doc, 1, "[Mul]"), "8bpp(60L) [Mul] 99% ");
    EXPECT_EQ(LayerRowKindText(rig.doc, 0, "[Normal]"), "32bpp [Normal] 100% ");
    EXPECT_EQ(LayerRowNameText(rig.doc, 0), "Base (128KB)");
    EXPECT_EQ(LayerRowNameText(rig.doc, 1), "Tone (0KB)");
    EXPECT_EQ(LayerRowNameText(rig.doc, 2), "Ink (2KB)");
    EXPECT_EQ(LayerRowNameText(rig.doc, 3), "Frames (0obj)");
}

// The longest kind texts of a halftoned 8-bit layer, in Japanese and in
// English, show whole in a row as wide as the layer window's: the columns
// before the row's right edge stay clear of ink on the text line.
TEST(LayerList, KindTextShowsWholeInTheRow)
{
    for (const char* mode : {"[通常]", "[Normal]", "[Inverse]"}) {
        SCOPED_TRACE(mode);
        TLayerRig rig;
        rig.list.SetTextSource([mode](uint8_t) { return std::string(mode); });
        rig.list.Resize(&rig.view, 219, 252);
        rig.doc.GetLayer(1)->prop.halftoneLine = 175;
        rig.doc.SetActiveLayer(0);
        rig.list.Draw(nullptr, &rig.view);
        const CImage32& image = rig.list.Image();
        const int tone = 100;  // Tone's row: the third from the top
        int ink = 0;
        for (int y = tone + 5; y < tone + 18; ++y) {
            for (int x = 94; x < image.width - 4; ++x) ink += image.GetPixel(x, y) != kWhite;
            for (int x = image.width - 4; x < image.width - 1; ++x)
                EXPECT_EQ(image.GetPixel(x, y), kWhite) << x << "," << y;
        }
        EXPECT_GT(ink, 100);
    }
}

// The drop row is taken 25 pixels towards the press point; the press is on
// Tone's row at y 110.
TEST(LayerList, RowAtAndDropIndexFollowThePointer)
{
    const struct {
        int y, scroll, row, drop;
    } cases[] = {
        {110, 0, 1, -1},   // still on the dragged row
        {95, 0, 2, -1},    // another row, but under 25 pixels away
        {60, 0, 2, 2},     // 50 up: onto Ink
        {80, 0, 2, 1},     // 30 up: back onto Tone's own place
        {10, 0, 3, 3},     // to the top row
        {180, 0, 0, 0},    // down onto Base
        {240, 0, -1, -1},  // the grey area below the rows
        {-5, 0, -1, -1},   // above the list
        {260, 0, -1, -1},  // below the list image
        {0, 30, 3, 2},     // scrolled by 30: y 0 lies in Frames' row; 80 up lands on Ink
        {25, 30, 2, 2},    // scrolled: y 25 lies in Ink's row
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        TLayerRig rig;
        rig.scroll.position = c.scroll;
        rig.list.MouseMove(&rig.view, 100, 110 - c.scroll);
        rig.list.MouseDown(nullptr, &rig.view, &rig.undo, 100, 110 - c.scroll, 0);
        rig.list.MouseMove(&rig.view, 100, c.y);
        EXPECT_EQ(rig.list.RowAt(&rig.view), c.row);
        EXPECT_EQ(rig.list.DropIndex(&rig.view), c.drop);
    }
}

TEST(LayerList, ADropMovesTheLayerAsOneUndoStep)
{
    TLayerRig rig;
    EXPECT_EQ(rig.Drag(100, 110, 90), 0u);  // the active row, 20 pixels: nothing moves
    EXPECT_EQ(rig.Names(), "Base,Tone,Ink,Frames");
    EXPECT_FALSE(rig.undo.CanUndo());

    EXPECT_EQ(rig.Drag(100, 110, 10), RefreshForChange(kChangeLayerList));
    EXPECT_EQ(rig.Names(), "Base,Ink,Frames,Tone");
    EXPECT_EQ(rig.doc.GetActiveLayer()->prop.name, "Tone");
    EXPECT_EQ(rig.TopLabel(), "Layer (Insert)");
    rig.Undo();
    EXPECT_EQ(rig.Names(), "Base,Tone,Ink,Frames");
}

TEST(LayerList, APressRightOfTheEyesActivatesTheLayer)
{
    TLayerRig rig;
    const uint32_t mask = rig.Drag(100, 60, 60);  // Ink's row
    EXPECT_EQ(mask, RefreshForChange(kChangeLayerList));
    EXPECT_EQ(rig.doc.GetActiveLayer()->prop.name, "Ink");
    EXPECT_FALSE(rig.undo.CanUndo());
    // The grey area and the right button do nothing.
    EXPECT_EQ(rig.Drag(100, 230, 230), 0u);
    EXPECT_EQ(rig.Drag(100, 10, 10, 1), 0u);
    EXPECT_EQ(rig.doc.GetActiveLayer()->prop.name, "Ink");
}

TEST(LayerList, EyeClicksToggleOneLayerOrWithCtrlAllTheOthers)
{
    TLayerRig rig;
    auto visibility = [&] {
        std::string out;
        for (int i = 0; i < rig.doc.layers.count; ++i) out += rig.doc.GetLayer(i)->prop.visible ? '1' : '0';
        return out;
    };
    EXPECT_EQ(rig.Drag(5, 110, 110), RefreshForChange(kChangeLayerList));
    EXPECT_EQ(visibility(), "1011");
    EXPECT_TRUE(rig.doc.modified);
    EXPECT_TRUE(rig.undo.IsChanged());  // closing asks to save the hidden layer
    rig.Drag(5, 110, 110);
    EXPECT_EQ(visibility(), "1111");

    rig.doc.modified = false;
    rig.undo.Clear();
    SetKeyDown(kVkControl, true);
    rig.Drag(5, 110, 110);
    EXPECT_EQ(visibility(), "0100");
    rig.Drag(5, 110, 110);
    EXPECT_EQ(visibility(), "1111");
    EXPECT_FALSE(rig.doc.modified);
    EXPECT_FALSE(rig.undo.CanUndo());
}

// A double click on a row names that layer and swallows the press after it;
// in the eye column it toggles once more, as a second click does.
TEST(LayerList, DoubleClicksOpenTheRowOrToggleTheEye)
{
    TLayerRig rig;
    rig.Drag(100, 60, 60);
    EXPECT_EQ(rig.list.DblClick(nullptr, &rig.view, &rig.undo), 2);
    EXPECT_EQ(rig.Drag(100, 10, 10), 0u);  // swallowed: Frames does not become active
    EXPECT_EQ(rig.doc.GetActiveLayer()->prop.name, "Ink");

    rig.Drag(5, 60, 60);
    EXPECT_FALSE(rig.doc.GetLayer(2)->prop.visible);
    EXPECT_EQ(rig.list.DblClick(nullptr, &rig.view, &rig.undo), -1);
    rig.Drag(5, 60, 60);
    EXPECT_TRUE(rig.doc.GetLayer(2)->prop.visible);  // each click of the double click toggles once
}

TEST(LayerList, WithoutADocumentTheListIsEmpty)
{
    TLayerRig rig;
    CMangaView none;
    rig.list.Resize(nullptr, 100, 80);
    rig.list.Draw(nullptr, nullptr);
    for (int y = 0; y < 80; y += 7)
        for (int x = 0; x < 100; x += 7) ASSERT_EQ(rig.list.Image().GetPixel(x, y), kGrey);
    EXPECT_EQ(rig.list.MouseDown(nullptr, &none, nullptr, 50, 10, 0), 0u);
    EXPECT_EQ(rig.list.MouseUp(nullptr, &none, nullptr, 50, 10, 0), 0u);
}

TEST(LayerList, ScrollRangeCoversTheRowsBeyondTheListHeight)
{
    TLayerRig rig;
    rig.list.Resize(&rig.view, 205, 120);
    EXPECT_EQ(rig.scroll.range, 4 * 50 - 120 - 1);
    rig.list.Resize(&rig.view, 205, 252);
    EXPECT_EQ(rig.scroll.range, 0);
}

}  // namespace
}  // namespace vorn
