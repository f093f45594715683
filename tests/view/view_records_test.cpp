/*
 * Checks the small records behind a view: zoom table and stepping, rotation and scroll, snap and
 * grid values, paste position and file extensions. Most tests build one record, call its setters
 * and read its public fields back. The last goes through the controller rig, which takes documents
 * by pointer where CMangaSystem takes a number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "controller_fixture.h"
#include "foundation/numeric.h"
#include "view/manga_system.h"
#include "view/snap_settings.h"
#include "view/view_info.h"

namespace vorn {
namespace {

TEST(CMangaViewInfo, StepTable)
{
    CMangaViewInfo v;
    ASSERT_EQ(v.zoomSteps.size(), 22u);
    EXPECT_EQ(v.zoomSteps.front(), 1.0 / 64);
    EXPECT_EQ(v.zoomSteps[1], 1.33 / 64);
    EXPECT_EQ(v.zoomSteps.back(), 64.0);
    EXPECT_FALSE(v.IsTransformed());
    // Passing true moves the bottom of the table from 1/64 to 1/1024 and makes it four entries
    // longer.
    v.BuildZoomSteps(true);
    EXPECT_EQ(v.zoomSteps.size(), 26u);
    EXPECT_EQ(v.zoomSteps.front(), 1.0 / 1024);
}

TEST(CMangaViewInfo, ZoomStepping)
{
    struct Case {
        double from, in, out;
    };
    // A zoom between two entries steps as if from the entry below it. 0.7 counts as 1.33 / 2 =
    // 0.665, so out gives 0.5, not 0.665. The last two rows show that stepping stops at either
    // end.
    const Case cases[] = {
        {0.7, 1.0, 0.5},
        {1.25, 1.5, 1.33 / 2},
        {64, 64, 32},
        {1.0 / 64, 1.33 / 64, 1.0 / 64},
    };
    for (const Case& c : cases) {
        CMangaViewInfo v;
        v.SetZoom(c.from);
        v.ZoomInStep();
        EXPECT_EQ(v.zoom, c.in) << c.from;
        v.SetZoom(c.from);
        v.ZoomOutStep();
        EXPECT_EQ(v.zoom, c.out) << c.from;
    }
    CMangaViewInfo v;
    // SetZoom limits the value to the ends of the table but does not snap it to an entry, so 0.7
    // stays 0.7.
    v.SetZoom(100);
    EXPECT_EQ(v.zoom, 64);
    v.SetZoom(0.001);
    EXPECT_EQ(v.zoom, 1.0 / 64);
    v.SetZoom(0.7);
    EXPECT_EQ(v.zoom, 0.7);
}

TEST(CMangaViewInfo, RotationScrollAndCanvasMaps)
{
    CMangaViewInfo v;
    // Angles are brought into one turn, with a full turn stored as 0.
    v.SetRotation(-kPi / 2);
    EXPECT_DOUBLE_EQ(v.angle, 3 * kPi / 2);
    v.SetRotation(2 * kPi);
    EXPECT_EQ(v.angle, 0);

    // At zoom 0.5 the scroll loses its fraction toward zero, so -10.7 becomes -10, not -11. At
    // zoom 1 it keeps the fraction.
    v.zoom = 0.5;
    v.SetScroll(-10.7, 3.9);
    v.RoundScroll();
    EXPECT_EQ(v.scrollX, -10);
    EXPECT_EQ(v.scrollY, 3);
    v.zoom = 1;
    v.SetScroll(-10.7, 3.9);
    v.RoundScroll();
    EXPECT_EQ(v.scrollX, -10.7);

    CMangaViewInfo r;
    r.SetRotation(kPi / 2);
    r.ScrollByRotated(10, 0);
    // The cosine of kPi / 2 is not exactly 0 in floating point, hence the tolerance.
    EXPECT_NEAR(r.scrollX, 0, 1e-12);
    EXPECT_NEAR(r.scrollY, 10, 1e-12);
    CMangaViewInfo m;
    m.flipX = -1;
    m.ScrollByRotated(10, 0);
    EXPECT_EQ(m.scrollX, -10);

    CMangaViewInfo c;
    c.zoom = 2;
    double x, y;
    c.ImageToCanvasAt(-100, 20, 10, 10, x, y);
    EXPECT_EQ(x, -80);
    EXPECT_EQ(y, 20);
}

TEST(TSnapSettings, FreshRecord)
{
    TSnapSettings s;
    EXPECT_EQ(s.brushSnap, kBrushSnapOff);
    EXPECT_EQ(s.shapeSnap, kShapeSnapOff);
    EXPECT_EQ(s.centerX, 10);
    EXPECT_EQ(s.centerY, 10);
    EXPECT_EQ(s.radius, 10);
    EXPECT_DOUBLE_EQ(s.direction, kPi / 4);
    EXPECT_EQ(s.directionOriginX, 0);
    EXPECT_FALSE(s.picking);
}

TEST(CMangaSystem, DefaultsCopyFieldsAndGrid)
{
    CMangaSystem sys;
    EXPECT_EQ(sys.selectionDisplay, kSelectionAnts);
    EXPECT_EQ(sys.maskColor, 0xFF0000FFu);
    EXPECT_EQ(sys.maskOpacity, 96);
    EXPECT_EQ(sys.grid.unit, kGridPixels);
    EXPECT_EQ(sys.grid.pixelX, 100);
    EXPECT_EQ(sys.grid.emphasisInterval, 8);
    sys.SetCopyDpi(0);
    EXPECT_EQ(sys.copyDpi, 150);
    sys.SetCopyDpi(72);
    EXPECT_EQ(sys.copyDpi, 72);

    sys.pasteX = 40;
    sys.pasteY = 25;
    int32_t x, y;
    sys.GetPastePosition(x, y, 0);  // no copy yet
    EXPECT_EQ(x, 0);
    // The stored corner is given only for the number held in copySource. For another one both
    // outputs are set to 0, not left as they were.
    sys.copySource = 7;
    sys.GetPastePosition(x, y, 7);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 25);
    sys.GetPastePosition(x, y, 8);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    // Each axis is limited separately to 5 to 1000 pixels.
    sys.grid.SetPixelSize(3, 2000);
    EXPECT_EQ(sys.grid.pixelX, 5);
    EXPECT_EQ(sys.grid.pixelY, 1000);
    sys.grid.SetCmSize(1, 250);
    EXPECT_EQ(sys.grid.cmY, 100.0);
    EXPECT_EQ(sys.grid.unit, kGridCentimetres);
}

TEST(CMangaSystem, ExtensionsAndFilters)
{
    EXPECT_TRUE(CMangaSystem::IsOpenExtension(".kelmob"));
    EXPECT_FALSE(CMangaSystem::IsSaveExtension(".kelmob"));
    EXPECT_TRUE(CMangaSystem::IsOpenExtension(".rvl"));
    EXPECT_FALSE(CMangaSystem::IsSaveExtension(".rvl"));
    // Matching is exact: case is not folded, the dot is required and a trailing space is not
    // trimmed.
    for (const char* bad : {".PNG", "png", ".png ", ".jpe", ".kelbin"}) {
        EXPECT_FALSE(CMangaSystem::IsOpenExtension(bad)) << bad;
        EXPECT_FALSE(CMangaSystem::IsSaveExtension(bad)) << bad;
    }
    const std::string open = CMangaSystem::GetOpenFilter("Image files");
    EXPECT_EQ(open.rfind("Image files|*.bmp;", 0), 0u);
    // Each choice is a label and a pattern, all joined by bars, so n choices hold 2n - 1 of them.
    EXPECT_EQ(std::count(open.begin(), open.end(), '|'), 19);  // ten choices
    const std::string image = CMangaSystem::GetImageFilter("画像ファイル");
    EXPECT_EQ(std::count(image.begin(), image.end(), '|'), 11);  // six choices
}

// A document opened after the copy's source was closed may be given the
// same address; it is another document all the same, and a paste into it
// lands at (0, 0).
TEST(CMangaEvent, APasteLandsAtTheCopysCornerOnlyInTheDocumentCopiedFrom)
{
    TControllerRig rig;
    // The optional keeps its storage across reset and emplace, which puts the second document at
    // the first one's address.
    std::optional<CMangaEngine> document(std::in_place);
    rig.event.SetCopySource(&*document);
    rig.event.SetCopyPosition(100, 200);
    int32_t x = -1, y = -1;
    rig.event.GetPastePosition(&*document, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    rig.event.GetPastePosition(&rig.doc, x, y);
    EXPECT_EQ(x, 0);

    const CMangaEngine* closed = &*document;
    document.reset();
    document.emplace();
    // Without equal addresses the checks below would pass even if documents were told apart by
    // pointer alone.
    ASSERT_EQ(&*document, closed);
    rig.event.GetPastePosition(&*document, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

}  // namespace
}  // namespace vorn
