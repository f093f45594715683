#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "document/manga_engine.h"

namespace vorn {

// Everything a user can see of a document, for comparing two states: the
// exact part as text, the object coordinates as numbers compared within a
// rounding tolerance. Layer and object selections and the active layer are
// left out: steps do not record them.
struct TDocSnapshot {
    std::string exact;
    std::vector<double> reals;
};

template <class TTiled>
void DescribeTiles(std::ostringstream& out, const TTiled& image)
{
    out << image.width << 'x' << image.height << '[';
    for (int32_t i = 0; i < image.tileCount; ++i) {
        const auto* tile = image.tiles[i].get();
        if (!tile) continue;
        const uint8_t* bytes = TTiled::TileRow(tile, 0);
        uint64_t hash = 1469598103934665603ull;
        bool any = false;
        for (int k = 0; k < TTiled::kTileBytes; ++k) {
            any |= bytes[k] != 0;
            hash = (hash ^ bytes[k]) * 1099511628211ull;
        }
        if (any) out << i << ':' << hash << ' ';  // all-zero tiles read as absent ones
    }
    out << ']';
}

inline TDocSnapshot Snapshot(const CMangaEngine& e)
{
    TDocSnapshot s;
    std::ostringstream out;
    out << e.width << 'x' << e.height << " dpi " << e.dpi << " layers " << e.layers.count << '\n';
    for (int32_t i = 0; i < e.layers.count; ++i) {
        const CMangaLayer& l = *e.layers.Get(i);
        const TMangaLayerProp& p = l.prop;
        out << "layer " << int(l.kind) << ' ' << p.name << " mode " << int(p.mode) << " vis " << p.visible << " alpha "
            << int(p.alpha) << " colour " << p.color << " lock " << p.locked << p.protectAlpha << " ofs " << p.ofsx
            << ',' << p.ofsy << " ht " << int(p.halftoneType) << '/' << p.halftoneLine << " aa " << int(p.aa);
        switch (l.kind) {
        case kLayer32: DescribeTiles(out, l.image32); break;
        case kLayer8:
            DescribeTiles(out, l.image8);
            out << " halftone " << l.image1.width << 'x' << l.image1.height;
            break;
        case kLayer1: DescribeTiles(out, l.image1); break;
        default: out << " vector " << l.vectorWidth << 'x' << l.vectorHeight; break;
        }
        out << '\n';
        for (int32_t k = 0; k < l.objects.count; ++k) {
            const CMangaVector& o = *l.objects.Get(k);
            out << "  object " << int(o.prop.kind) << ' ' << o.prop.name << ' ' << o.prop.color << ' ' << o.prop.visible
                << " box " << o.box.x << ',' << o.box.y << ',' << o.box.width << ',' << o.box.height << " points "
                << o.vertices.size() << " fill " << o.filler.baseColor << '/' << o.filler.entries.count << '\n';
            for (const auto& pt : o.vertices) {
                s.reals.push_back(pt.x);
                s.reals.push_back(pt.y);
            }
            s.reals.push_back(o.rotation);
            s.reals.push_back(o.pointRotation);
            for (int32_t f = 0; f < o.filler.entries.count; ++f) {
                const TFillerGradient& g = o.filler.entries.Get(f)->gradient;
                out << "   entry " << int(g.shape) << ' ' << g.c0 << ' ' << g.c1 << '\n';
                s.reals.insert(s.reals.end(), {g.p0.x, g.p0.y, g.p1.x, g.p1.y});
            }
        }
    }
    for (int32_t i = 0; i < e.selections.count; ++i) {
        const CMangaSelect& sel = *e.selections.Get(i);
        out << "selection " << int(sel.state) << " ants " << sel.ants.segments.size() << ' ';
        DescribeTiles(out, sel.mask);
        out << '\n';
    }
    s.exact = out.str();
    return s;
}

// The snapshot without the selections, which native files do not keep.
inline TDocSnapshot SnapshotWithoutSelections(const CMangaEngine& e)
{
    TDocSnapshot s = Snapshot(e);
    s.exact = s.exact.substr(0, s.exact.find("selection "));
    return s;
}

inline void ExpectSameDocument(const TDocSnapshot& a, const TDocSnapshot& b)
{
    EXPECT_EQ(a.exact, b.exact);
    ASSERT_EQ(a.reals.size(), b.reals.size());
    for (size_t i = 0; i < a.reals.size(); ++i) EXPECT_NEAR(a.reals[i], b.reals[i], 1e-6) << i;
}

// A small document with a layer of every kind and a selection: 32-bit
// colours, 8-bit ink under a halftone screen, 1-bit ink, a vector layer with
// a rectangle, a polygon and a gradient fill; content in several tiles, the
// canvas on no tile boundary.
inline void BuildSampleDocument(CMangaEngine& e, int width = 300, int height = 200)
{
    EXPECT_TRUE(e.Reset(width, height));
    CMangaLayer* l32 = e.AddLayer32(nullptr);
    CMangaLayer* l8 = e.AddLayer8(nullptr);
    CMangaLayer* l1 = e.AddLayer1(nullptr);
    for (int y = 0; y < height; y += 3) {
        for (int x = (y * 7) % 5; x < width; x += 5) {
            if ((x + y) % 4 == 0) l32->image32.SetPixel(x, y, 0xFF000000u | static_cast<uint32_t>(x * 977 + y));
            if ((x * y) % 7 < 3) l8->image8.SetPixel(x, y, static_cast<uint8_t>(1 + (x + 3 * y) % 255));
            if (x % 3 == y % 2) l1->image1.SetPixel(x, y, 1);
        }
    }
    e.dpi = 150;  // a small halftone cell keeps the screen quick to build
    l8->SetHalftone(kHalftoneCircle, 60);
    l32->Update();
    l8->Update();
    l1->Update();
    CMangaLayer* vec = e.AddLayerVector(nullptr);
    CMangaVector* box = e.AddVectorObject(vec, 0);
    box->prop.kind = kVectorRect;
    box->prop.name = "box";
    box->box.Set(20, 30, 50, 40);
    CMangaVector* poly = e.AddVectorObject(vec, 1);
    poly->prop.kind = kVectorPolygon;
    poly->prop.name = "poly";
    poly->vertices = {{10.5, 12}, {140, 20.25}, {90, 150}};
    poly->filler.AddGradient(5, 6, 0xFF0000FFu, 70, 80, 0xFFFF0000u, 0, 0, 0);
    vec->Update();
    CMangaSelect* sel = e.selections.Get(0);
    for (int y = 40; y < 170; ++y) {
        for (int x = 100 + y % 9; x < 260; ++x) sel->mask.SetPixel(x, y, static_cast<uint8_t>(x ^ y) | 1);
    }
    sel->state = kSelectShape;
    sel->ants.Build(sel->mask);
    sel->UpdateCaches();
    e.SetActiveLayer(1);
}

}  // namespace vorn
