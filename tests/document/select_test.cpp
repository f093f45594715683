#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "document/manga_engine.h"

namespace vorn {
namespace {

using TEdges = std::vector<TAntsData>;
using TEdgeSet = std::set<std::tuple<int, int, bool>>;

TEdgeSet AsSet(const TEdges& edges)
{
    TEdgeSet s;
    for (const TAntsData& e : edges) s.insert({e.x, e.y, e.vertical});
    return s;
}

// The border edges of a rectangle, as a set.
TEdgeSet RectEdges(int x, int y, int w, int h)
{
    TEdgeSet s;
    for (int i = x; i < x + w; ++i) {
        s.insert({i, y, false});
        s.insert({i, y + h, false});
    }
    for (int j = y; j < y + h; ++j) {
        s.insert({x, j, true});
        s.insert({x + w, j, true});
    }
    return s;
}

TEST(AntsOutline, RectangleOrder)
{
    CImageTile8 mask;
    EXPECT_TRUE(mask.Resize(10, 10));
    CAnts ants;
    ants.BuildRect(mask, 0, 0, 3, 2);
    const TEdges expected = {{0, 0, false}, {0, 2, false}, {1, 0, false}, {1, 2, false}, {2, 0, false},
                             {2, 2, false}, {0, 0, true},  {3, 0, true},  {0, 1, true},  {3, 1, true}};
    EXPECT_EQ(ants.segments, expected);
    EXPECT_EQ(ants.maskWidth, 10);

    CImageTile8 pixel;
    EXPECT_TRUE(pixel.Resize(1, 1));
    ants.BuildRect(pixel, 0, 0, 1, 1);
    const TEdges one = {{0, 0, false}, {0, 1, false}, {0, 0, true}, {1, 0, true}};
    EXPECT_EQ(ants.segments, one);
    ants.BuildRect(pixel, 0, 0, 0, 0);
    EXPECT_TRUE(ants.segments.empty());
}

TEST(AntsOutline, BuiltFromTheMask)
{
    CImageTile8 mask;
    EXPECT_TRUE(mask.Resize(300, 300));
    CAnts ants;
    ants.Build(mask);
    EXPECT_TRUE(ants.segments.empty());

    mask.SetPixel(10, 20, 1);  // partly selected counts as selected
    ants.Build(mask);
    EXPECT_EQ(AsSet(ants.segments), RectEdges(10, 20, 1, 1));
    EXPECT_EQ(ants.segments.size(), 4u);

    // A block crossing a tile border, outlined once.
    mask.FreeAllTiles();
    for (int y = 100; y < 140; ++y)
        for (int x = 120; x < 200; ++x) mask.SetPixel(x, y, 255);
    ants.Build(mask);
    EXPECT_EQ(AsSet(ants.segments), RectEdges(120, 100, 80, 40));
    EXPECT_EQ(ants.segments.size(), 2u * (80 + 40));
}

TEST(AntsOutline, CanvasBorders)
{
    // Everything selected, tiles full past the canvas edge: exactly the border.
    CImageTile8 mask;
    EXPECT_TRUE(mask.Resize(200, 150));
    mask.Fill(255);
    CAnts ants;
    ants.Build(mask);
    EXPECT_EQ(AsSet(ants.segments), RectEdges(0, 0, 200, 150));

    // Touching the top-left border: those edges come from both passes.
    mask.FreeAllTiles();
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) mask.SetPixel(x, y, 255);
    ants.Build(mask);
    EXPECT_EQ(AsSet(ants.segments), RectEdges(0, 0, 5, 5));
    EXPECT_EQ(std::count(ants.segments.begin(), ants.segments.end(), TAntsData{0, 0, false}), 2);
}

namespace {

// Every edge between a selected and an unselected canvas pixel, and the
// canvas border beside every selected one; nothing else.
TEdgeSet EdgesOfTheCanvasPixels(const CImageTile8& mask)
{
    auto selected = [&mask](int x, int y) {
        return x >= 0 && y >= 0 && x < mask.width && y < mask.height && mask.GetPixel(x, y) != 0;
    };
    TEdgeSet s;
    for (int y = 0; y <= mask.height; ++y)
        for (int x = 0; x <= mask.width; ++x) {
            if (y < mask.height && selected(x, y) != selected(x - 1, y)) s.insert({x, y, true});
            if (x < mask.width && selected(x, y) != selected(x, y - 1)) s.insert({x, y, false});
        }
    return s;
}

}  // namespace

// A whole-canvas selection fills its border tiles past the canvas edge
// too; an unselected part on the right or bottom border is not outlined
// along the border as if what lies past the edge were selected.
TEST(AntsOutline, WhatLiesPastTheCanvasEdgeIsNotOutlined)
{
    const struct {
        int width, height;
        NRECT cleared;
    } cases[] = {
        {200, 150, NRECT(150, 20, 50, 30)},   // on the right border
        {200, 150, NRECT(20, 120, 30, 30)},   // on the bottom border
        {200, 150, NRECT(170, 130, 30, 20)},  // in the corner
        {256, 256, NRECT(200, 20, 56, 30)},   // whole tiles: nothing past the edge
    };
    for (const auto& t : cases) {
        CImageTile8 mask;
        ASSERT_TRUE(mask.Resize(t.width, t.height));
        mask.Fill(255);
        TSpanOp clear;
        clear.value = 0;
        mask.SpanFillRect(clear, t.cleared.x, t.cleared.y, t.cleared.width, t.cleared.height);
        CAnts ants;
        ants.Build(mask);
        EXPECT_EQ(AsSet(ants.segments), EdgesOfTheCanvasPixels(mask)) << t.cleared.x << "," << t.cleared.y;
    }
}

TEST(AntsOutline, TileAlignedHole)
{
    CImageTile8 mask;
    EXPECT_TRUE(mask.Resize(384, 384));
    mask.Fill(255);
    for (int y = 128; y < 256; ++y)
        for (int x = 128; x < 256; ++x) mask.SetPixel(x, y, 0);  // present and all 0
    CAnts ants;
    ants.Build(mask);
    TEdgeSet expected = RectEdges(0, 0, 384, 384);
    TEdgeSet hole = RectEdges(128, 128, 128, 128);
    expected.insert(hole.begin(), hole.end());
    EXPECT_EQ(AsSet(ants.segments), expected);
}

TEST(Selection, NewDocumentAndClear)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(256, 256, kLayer32));
    CMangaSelect* s = doc.GetActiveSelection();
    EXPECT_EQ(s->mask.width, 256);
    EXPECT_EQ(s->mask.CountTiles(), 0);
    EXPECT_EQ(s->state, kSelectNone);
    EXPECT_FALSE(s->IsPresent());
    EXPECT_EQ(s->preview.width, 50);
    EXPECT_EQ(s->GetMemorySize(), 0);

    // Select all, as the command does it.
    s->mask.Fill(255);
    s->ants.BuildRect(s->mask, 0, 0, 256, 256);
    s->state = kSelectAll;
    s->FillCaches();
    EXPECT_TRUE(s->IsPresent());
    EXPECT_EQ(s->GetMemorySize(), 16384 * 11);
    EXPECT_EQ(s->preview.GetPixel(49, 49), 255);

    s->Clear();
    EXPECT_EQ(s->mask.width, 256);
    EXPECT_EQ(s->state, kSelectNone);
    EXPECT_FALSE(s->IsPresent());
    EXPECT_EQ(s->GetMemorySize(), 0);
}

TEST(Selection, CachesFollowTheMask)
{
    CMangaEngine doc;
    EXPECT_TRUE(doc.InitDocument(500, 500, kLayer32));
    CMangaSelect* s = doc.GetActiveSelection();
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 250; ++x) s->mask.SetPixel(x, y, 255);
    s->UpdateCachesRect(0, 0, 250, 250);
    EXPECT_EQ(s->mipmap.levels[1]->GetPixel(10, 10), 255);
    EXPECT_EQ(s->preview.GetPixel(10, 10), 255);
    EXPECT_EQ(s->preview.GetPixel(40, 40), 0);

    s->ClearCaches();
    EXPECT_EQ(s->mipmap.levels[1]->CountTiles(), 0);
    EXPECT_EQ(s->preview.GetPixel(10, 10), 0);
    s->UpdateCaches();
    EXPECT_EQ(s->mipmap.levels[3]->GetPixel(5, 5), 255);
    EXPECT_EQ(s->preview.GetPixel(10, 10), 255);
}

TEST(Selection, CanvasChangesMoveTheMask)
{
    CMangaSelect s;
    EXPECT_TRUE(s.mask.Resize(100, 80));
    EXPECT_TRUE(s.mipmap.Resize());
    s.mask.SetPixel(0, 0, 255);
    s.mask.SetPixel(99, 79, 200);
    EXPECT_TRUE(s.ResizeCanvas(NRECT(-10, -10, 120, 100)));
    EXPECT_EQ(s.mask.width, 120);
    EXPECT_EQ(s.mask.GetPixel(10, 10), 255);
    EXPECT_EQ(s.mask.GetPixel(109, 89), 200);
    EXPECT_EQ(s.mask.GetPixel(0, 0), 0);
    EXPECT_TRUE(s.IsPresent());
    EXPECT_EQ(s.mipmap.levels[1]->width, 60);

    CMangaSelect empty;
    EXPECT_TRUE(empty.mask.Resize(100, 80));
    EXPECT_TRUE(empty.ResizeCanvas(NRECT(5, 5, 50, 40)));
    EXPECT_EQ(empty.mask.width, 50);
    EXPECT_FALSE(empty.IsPresent());
    EXPECT_EQ(empty.mipmap.levels[1]->CountTiles(), 0);

    EXPECT_TRUE(s.ResizeScaled(240, 200, nullptr));
    EXPECT_EQ(s.mask.width, 240);
    EXPECT_EQ(s.mask.GetPixel(21, 21), 255);
    EXPECT_EQ(s.mask.GetPixel(0, 0), 0);

    // Content ending on a tile edge keeps the scaled pixel that reads part of
    // it: 384 x 0.3 = 115.2.
    CMangaSelect edge;
    EXPECT_TRUE(edge.mask.Resize(1000, 800));
    edge.mask.SetPixel(383, 383, 255);
    EXPECT_TRUE(edge.ResizeScaled(300, 240, nullptr));
    EXPECT_NE(edge.mask.GetPixel(115, 115), 0);
    EXPECT_EQ(edge.mask.GetPixel(116, 115), 0);
}

// The whole-canvas kind tells the undo history and the menus that every
// pixel is selected; a canvas grown past the old one leaves new pixels out.
TEST(Selection, WholeCanvasKindHoldsOnlyWhileTheMaskCoversTheCanvas)
{
    const struct {
        NRECT rect;
        uint8_t kind;
    } cases[] = {
        {NRECT(-10, -10, 120, 100), kSelectShape},  // grown on every side
        {NRECT(0, 0, 101, 80), kSelectShape},       // one column more
        {NRECT(0, 0, 100, 80), kSelectAll},         // the same canvas
        {NRECT(5, 5, 50, 40), kSelectAll},          // cut within it
    };
    for (const auto& t : cases) {
        CMangaSelect s;
        ASSERT_TRUE(s.mask.Resize(100, 80));
        ASSERT_TRUE(s.mipmap.Resize());
        s.mask.Fill(255);
        s.ants.BuildRect(s.mask, 0, 0, 100, 80);
        s.state = kSelectAll;
        EXPECT_TRUE(s.ResizeCanvas(t.rect));
        EXPECT_EQ(s.state, t.kind) << t.rect.x << "," << t.rect.width;
    }
}

TEST(Selection, AssignCopiesTheOutlineAsItStands)
{
    CMangaSelect source;
    EXPECT_TRUE(source.mask.Resize(64, 64));
    source.mask.SetPixel(3, 3, 255);
    source.ants.Build(source.mask);
    source.state = kSelectShape;
    CMangaSelect copy;
    EXPECT_TRUE(copy.mask.Resize(10, 10));
    copy.ants.maskWidth = 10;
    copy.MarkChanged();
    EXPECT_TRUE(copy.Assign(source));
    EXPECT_EQ(copy.ants.segments, source.ants.segments);
    EXPECT_EQ(copy.ants.maskWidth, 10);  // the drawing fields stay
    EXPECT_EQ(copy.mask.GetPixel(3, 3), 255);
    EXPECT_EQ(copy.state, kSelectShape);
    EXPECT_TRUE(copy.IsChanged());
}

}  // namespace
}  // namespace vorn
