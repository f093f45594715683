#pragma once
// Layers of each depth with their pre-stroke copies and masks, bound to a
// renderer, and strokes built from point lists.
#include <initializer_list>

#include "brush/manga_brush.h"
#include "platform/tick_clock.h"

namespace vorn {

struct TBrushTarget {
    CImageTile32 layer32, copy32, work32;
    CImageTile8 layer8, copy8;
    CImageTile1 layer1, copy1;
    CImageTile8 maskA, maskB;

    TBrushTarget(int w, int h)
    {
        for (auto* t : {&layer32, &copy32, &work32}) EXPECT_TRUE(t->Resize(w, h));
        for (auto* t : {&layer8, &copy8, &maskA, &maskB}) EXPECT_TRUE(t->Resize(w, h));
        for (auto* t : {&layer1, &copy1}) EXPECT_TRUE(t->Resize(w, h));
    }
    // Binds the renderer to the layer of a depth, after the pre-stroke copy
    // has been taken and the masks emptied.
    void Bind(CMangaBrush& r, int depth, CImageTile8* selection = nullptr)
    {
        maskA.FreeAllTiles();
        maskB.FreeAllTiles();
        ASSERT_TRUE(copy32.CopyFrom(layer32));
        ASSERT_TRUE(copy8.CopyFrom(layer8));
        ASSERT_TRUE(copy1.CopyFrom(layer1));
        if (depth == 32) r.SetTarget32(&layer32, &copy32, &maskA, &maskB, &work32, selection);
        if (depth == 8) r.SetTarget8(&layer8, &copy8, &maskA, &maskB, selection);
        if (depth == 1) r.SetTarget1(&layer1, &copy1, &maskA, &maskB, selection);
    }
};

struct TPoint3 {
    double x, y, pressure;
};

inline void AddPoints(CBrushStroke& s, std::initializer_list<TPoint3> points)
{
    for (const TPoint3& q : points) {
        TStrokePoint p;
        p.x = q.x;
        p.y = q.y;
        p.pressure = q.pressure;
        s.AddPoint(p, 1.0, true, false);
    }
}

// A stroke of straight spans through the points, drawn with the brush.
inline void StraightStroke(CBrushStroke& s, CBrushInfo& brush, std::initializer_list<TPoint3> points)
{
    s.SetBrushInfo(&brush);
    s.curveInterpolation = 0;
    AddPoints(s, points);
}

}  // namespace vorn
