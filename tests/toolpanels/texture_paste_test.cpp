/*
 * Covers pasting a texture over a layer, from the typed or dragged settings to the preview in the
 * view. TTexturePasteSettings clamps its values and turns them into the parameters of the paste.
 * CTexturePasteSource loads a file and keeps halved copies of it, from which DrawPreview draws at
 * the view's zoom without changing the layer. A load that fails must leave the former texture
 * usable as a whole. In the preview tests the zoom is set first, then UpdateViewport is called,
 * then DrawPreview.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/manga_engine.h"
#include "foundation/image_tile.h"
#include "foundation/numeric.h"
#include "imageio/png_file.h"
#include "support/failing_allocation.h"
#include "support/temp_folder.h"
#include "toolpanels/texture_paste_settings.h"
#include "toolpanels/texture_paste_source.h"
#include "view/manga_view.h"

namespace vorn {
namespace {

TEST(TexturePasteSettings, DensityRoundsAndTypedTextsClampOrChangeNothing)
{
    TTexturePasteSettings s;
    EXPECT_EQ(s.Density255(), 255);
    s.density = 50;
    // 50 % of 255 is 127.5, which rounds up.
    EXPECT_EQ(s.Density255(), 128);
    s.density = 0;
    EXPECT_EQ(s.Density255(), 0);

    const struct {
        const char* text;
        bool taken;
        int32_t step;
        double bar;
    } densities[] = {{"40", true, 40, 40}, {"0", true, 1, 0}, {"250", true, 100, 100}, {"4x", false, 100, 100},
                     {"", false, 100, 100}};
    for (const auto& d : densities) {
        TTexturePasteSettings t;
        EXPECT_EQ(t.TypeDensity(d.text), d.taken) << d.text;
        EXPECT_EQ(t.densityStep, d.step) << d.text;
        EXPECT_EQ(t.density, d.bar) << d.text;
    }
    // Clamped at 180, not wrapped round to -110.
    EXPECT_TRUE(s.TypeAngle("250"));
    EXPECT_EQ(s.angle, 180);
    EXPECT_EQ(s.angleStep, 180);
    EXPECT_FALSE(s.TypeAngle("ten"));
    EXPECT_EQ(s.angle, 180);
    EXPECT_TRUE(s.TypeScale("5000"));
    EXPECT_EQ(s.scale, 1024);
    EXPECT_TRUE(s.TypeScale("-3"));
    EXPECT_EQ(s.scale, 1);
}

TEST(TexturePasteSettings, DragTurnsWithTheAngleAndDividesByTheZoom)
{
    TTexturePasteSettings s;
    s.DragOffset(10, 0, 1.0);
    EXPECT_EQ(s.LabelX(), "X : 10");
    EXPECT_EQ(s.LabelY(), "Y : 0");
    s.ResetAll();
    s.angle = 90;
    // The drag is turned back by the angle: x = 10 * cos 90 + 0 * sin 90 = 0 and y = -10 * sin 90
    // + 0 * cos 90 = -10.
    s.DragOffset(10, 0, 1.0);
    EXPECT_EQ(s.LabelX(), "X : 0");
    EXPECT_EQ(s.LabelY(), "Y : -10");
    s.ResetAll();
    s.DragOffset(10, 0, 0.5);  // at half zoom a drag covers twice the pixels
    EXPECT_EQ(s.LabelX(), "X : 20");
    // Offsets add up: the 20 from the line before plus an undivided 10 make 30.
    s.DragOffset(10, 0, 0.0);  // no document: no division
    EXPECT_EQ(s.LabelX(), "X : 30");

    s.angle = 45;
    s.scale = 3;
    s.hue = 20;
    // Angle and offset are kept here; ResetAll clears those as well.
    s.ResetDensityHueScale();
    EXPECT_EQ(s.angle, 45);
    EXPECT_EQ(s.LabelX(), "X : 30");
    EXPECT_EQ(s.scale, 1);
    EXPECT_EQ(s.hue, 0);
    s.ResetAll();
    EXPECT_EQ(s.LabelX(), "X : 0");
    EXPECT_EQ(s.angle, 0);

    s.angle = 90;
    // The offset is cut towards zero, giving -7 where rounding down would give -8. The angle goes
    // from degrees to radians.
    s.offsetX = -7.9;
    const TTexturePasteParam p = s.Param(true);
    EXPECT_NEAR(p.angle, kPi / 2, 1e-12);
    EXPECT_EQ(p.offsetX, -7);
    EXPECT_EQ(p.bilinear, 1);
}

TEST(TexturePasteSettings, LargePasteIsAskedFromFourMegapixels)
{
    // 2048 * 2047 is 4192256, just below the limit of 2048 * 2048 = 4194304, which itself already
    // counts as large.
    EXPECT_FALSE(IsLargePaste(2048, 2047));
    EXPECT_TRUE(IsLargePaste(2048, 2048));
    EXPECT_TRUE(IsLargePaste(4000, 4000));
    EXPECT_EQ(LargePasteQuestion(4000, 4000), "広範囲に貼り付けますが宜しいですか？\n\n4000 * 4000 pixel");
}

class TexturePasteSourceTest : public TempFolderTest {
protected:
    void WriteTexture(const std::string& name, TBpp32 colour)
    {
        CImageTile32 tiles;
        ASSERT_TRUE(tiles.Resize(64, 64));
        CImage32 image(64, 64);
        image.Fill(colour);
        ASSERT_TRUE(tiles.CopyFromImage(image));
        ASSERT_TRUE(SavePngTile32Rgba(dir + name, tiles, nullptr));
    }
    CTexturePasteSource source;
};

TEST_F(TexturePasteSourceTest, AFileThatDoesNotReadKeepsTheLoadedTexture)
{
    EXPECT_FALSE(source.Loaded());
    Write("bad.png", "no picture");
    EXPECT_FALSE(source.Load(dir + "bad.png"));
    EXPECT_FALSE(source.Loaded());

    WriteTexture("red.png", 0xFFFF0000);
    ASSERT_TRUE(source.Load(dir + "red.png"));
    EXPECT_EQ(source.tiled.GetPixel(10, 10), 0xFFFF0000u);
    // Level k is halved k times: 64 / 4 = 16.
    EXPECT_EQ(source.levels.levels[2]->width, 16);
    EXPECT_EQ(source.picture.GetPixel(100, 100), 0xFFFF0000u);
    EXPECT_FALSE(source.Load(dir + "bad.png"));
    EXPECT_EQ(source.path, dir + "red.png");
    EXPECT_EQ(source.tiled.GetPixel(10, 10), 0xFFFF0000u);
}

TEST_F(TexturePasteSourceTest, ALoadThatRunsOutOfMemoryKeepsTheLoadedTextureWhole)
{
    WriteTexture("red.png", 0xFFFF0000);
    WriteTexture("blue.png", 0xFF0000FF);
    ASSERT_TRUE(source.Load(dir + "red.png"));
    // Memory runs out at every step of the load in turn.
    bool loaded = false;
    // Each round lets one more allocation succeed. The same source is used throughout, so a failed
    // load must also leave it fit for the next attempt. The bound of 1000 ends the loop if no load
    // succeeds, and the assertion after it reports that.
    for (int allowed = 0; !loaded && allowed < 1000; ++allowed) {
        SCOPED_TRACE(allowed);
        {
            // Lives only in the inner block, so that the checks below can allocate as usual.
            CFailingAllocation failing(allowed);
            loaded = source.Load(dir + "blue.png");
        }
        if (loaded) break;
        EXPECT_EQ(source.path, dir + "red.png");
        EXPECT_EQ(source.image.GetPixel(5, 5), 0xFFFF0000u);
        EXPECT_EQ(source.tiled.GetPixel(5, 5), 0xFFFF0000u);
        // The levels are checked one by one because a half-finished load could leave blue in some
        // and red in others.
        for (int k = 1; k <= 7; ++k) EXPECT_EQ(source.levels.levels[k]->GetPixel(0, 0), 0xFFFF0000u) << "level " << k;
    }
    ASSERT_TRUE(loaded);
    EXPECT_EQ(source.tiled.GetPixel(5, 5), 0xFF0000FFu);
}

TEST_F(TexturePasteSourceTest, PreviewDrawsAtTheLevelOfTheZoomOrNotAtAll)
{
    CMangaEngine doc;
    ASSERT_TRUE(doc.InitDocument(256, 256, kLayer32));
    CMangaView view;
    view.Attach(&doc, nullptr, nullptr);
    view.ResizeBuffers(200, 200);
    TTexturePasteSettings settings;
    EXPECT_FALSE(source.DrawPreview(view, settings, true));  // nothing loaded yet

    WriteTexture("green.png", 0xFF00FF00);
    ASSERT_TRUE(source.Load(dir + "green.png"));
    view.info.zoom = 0.25;
    // The zoom was written directly into info, so the viewport has to be brought up to date before
    // drawing.
    view.UpdateViewport(false, false, -1);
    ASSERT_TRUE(source.DrawPreview(view, settings, false));
    EXPECT_EQ(view.previewScale, 0.25);
    // 0.25 is two halvings, so the preview has the size of the layer's level 2.
    EXPECT_EQ(view.preview32.width, doc.GetActiveLayer()->mipmap32.levels[2]->width);
    EXPECT_EQ(view.preview32.GetPixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(doc.GetActiveLayer()->image32.GetPixel(5, 5) & 0xFF000000u, 0u);  // the layer untouched
    view.EndFilterPreview();

    // Smaller than 1 / 128, the scale of level 7, so there is no level to draw from and the call
    // returns false.
    view.info.zoom = 1.0 / 200;
    EXPECT_FALSE(source.DrawPreview(view, settings, false));
}

// OK sets or clears a 1-bit layer's bits by the texture's ink. Zoomed out
// the view shows a 1-bit layer through 8-bit levels, and the preview shows
// those bits there as full ink or none, not the texture's grey.
TEST_F(TexturePasteSourceTest, OneBitPreviewZoomedOutShowsTheBitsOkSets)
{
    const struct {
        TBpp32 colour;
        int shown;
    } cases[] = {{0xFF606060u, 255}, {0xFFC0C0C0u, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        WriteTexture("grey.png", c.colour);
        // Both cases write to the same path, so the source is told that the contents changed
        // before it loads the file again.
        source.FileReplaced(dir + "grey.png");
        ASSERT_TRUE(source.Load(dir + "grey.png"));
        CMangaEngine doc;
        ASSERT_TRUE(doc.InitDocument(256, 256, kLayer1));
        CImageTile1& bits = doc.GetActiveLayer()->image1;
        // Starting from full ink makes clearing visible: the dark grey 0x60 leaves the bits set,
        // the light 0xC0 has to turn them off.
        for (int y = 0; y < bits.height; ++y)
            for (int x = 0; x < bits.width; ++x) bits.SetPixel(x, y, 1);
        CMangaView view;
        view.Attach(&doc, nullptr, nullptr);
        view.ResizeBuffers(200, 200);
        view.info.zoom = 0.25;
        view.UpdateViewport(false, false, -1);
        ASSERT_TRUE(source.DrawPreview(view, TTexturePasteSettings(), false));
        EXPECT_EQ(view.preview8.GetPixel(5, 5), c.shown);
    }
}

// Zoomed out, the preview draws from halved copies of the texture, which
// must repeat as the texture does: a 1 x 1 colour still shows, and a
// 6-pixel pattern keeps its 6 pixels (3 at 50 %) instead of the 4 that
// halving without the odd middle pixel would give.
TEST_F(TexturePasteSourceTest, SmallTexturesPreviewWithTheirOwnPeriodWhenZoomedOut)
{
    constexpr TBpp32 kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
    const struct {
        std::vector<TBpp32> texture;  // one row
        int height;
        double zoom;
        std::vector<TBpp32> row;  // the preview's first pixels of row 0
    } cases[] = {
        {{kRed}, 1, 0.25, {kRed, kRed, kRed}},
        {{kBlack, kBlack, kWhite, kWhite, kBlack, kBlack}, 4, 0.5, {kBlack, kWhite, kBlack, kBlack, kWhite, kBlack}},
        {{kGreen, kGreen, kGreen, kGreen, kGreen}, 5, 1.0 / 64, {kGreen, kGreen, kGreen}},
    };
    int n = 0;
    for (const auto& c : cases) {
        const int width = static_cast<int>(c.texture.size());
        CImage32 image(width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < width; ++x) image.SetPixel(x, y, c.texture[x]);
        CImageTile32 tiles;
        ASSERT_TRUE(tiles.Resize(width, c.height));
        ASSERT_TRUE(tiles.CopyFromImage(image));
        // A new name for each case, so Load does not meet a path it has already read.
        const std::string name = "t" + std::to_string(n++) + ".png";
        ASSERT_TRUE(SavePngTile32Rgba(dir + name, tiles, nullptr));
        ASSERT_TRUE(source.Load(dir + name));

        CMangaEngine doc;
        ASSERT_TRUE(doc.InitDocument(512, 512, kLayer32));
        CMangaView view;
        view.Attach(&doc, nullptr, nullptr);
        view.ResizeBuffers(200, 200);
        view.info.zoom = c.zoom;
        view.UpdateViewport(false, false, -1);
        ASSERT_TRUE(source.DrawPreview(view, TTexturePasteSettings(), true)) << name;
        for (size_t x = 0; x < c.row.size(); ++x)
            EXPECT_EQ(view.preview32.GetPixel(static_cast<int>(x), 0), c.row[x]) << name << " x " << x;
    }
}

TEST(TexturePasteArea, SelectionBoundsOrTheLayer)
{
    CMangaEngine doc;
    ASSERT_TRUE(doc.InitDocument(300, 200, kLayer8));
    // Nothing has been selected in this new document, so the area is the whole layer.
    const NRECT area = TexturePasteArea(doc);
    EXPECT_EQ(area.width, 300);
    EXPECT_EQ(area.height, 200);
}

}  // namespace
}  // namespace vorn
