#pragma once
#include <cmath>
#include <memory>

#include "document/manga_engine.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/snap_settings.h"

namespace vorn {

// A small fixed document: a 32-bit layer with a red square, an 8-bit blue
// ink layer under a halftone screen, a 1-bit layer of strokes, a vector
// layer with a green rectangle, and a lasso-shaped selection (a diamond).
inline void BuildFixedDocument(CMangaEngine& doc, int w = 160, int h = 120)
{
    if (!doc.Reset(w, h)) return;  // without memory the document stays empty
    int32_t at = 0;
    CMangaLayer* red = doc.AddLayer32(&at);
    for (int y = 20; y < 60; ++y)
        for (int x = 20; x < 60; ++x) red->image32.SetPixel(x, y, 0xFFE02020);
    red->Update();

    CMangaLayer* ink = doc.AddLayer8(&at);
    ink->prop.color = 0xFF2040FF;
    for (int y = 40; y < 100; ++y)
        for (int x = 50; x < 130; ++x) ink->image8.SetPixel(x, y, static_cast<uint8_t>(60 + (x - 50) * 2));
    ink->SetHalftone(kHalftoneCircle, 30);
    ink->Update();
    ink->UpdateHalftone();

    CMangaLayer* mono = doc.AddLayer1(&at);
    for (int i = 0; i < 100; ++i) {
        mono->image1.SetPixel(10 + i, 100 - i / 2, 1);
        mono->image1.SetPixel(10 + i, 101 - i / 2, 1);
    }
    mono->Update();

    CMangaLayer* vec = doc.AddLayerVector(&at);
    CMangaVector* rect = doc.AddVectorObject(vec, 0);
    rect->prop.kind = kVectorRect;
    rect->prop.color = 0xFF20A040;
    rect->prop.alpha = 160;
    rect->box = NRECT(90, 10, 50, 30);

    CMangaSelect* sel = doc.GetActiveSelection();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (std::abs(x - 80) + std::abs(y - 60) < 45) sel->mask.SetPixel(x, y, 255);
    sel->UpdateCaches();
    sel->ants.Build(sel->mask);
    doc.SetActiveLayer(0);
}

// A view of the fixed document in a client area, with its own settings.
struct TViewRig {
    CMangaEngine doc;
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView view;

    explicit TViewRig(int clientW = 200, int clientH = 160, int docW = 160, int docH = 120)
    {
        BuildFixedDocument(doc, docW, docH);
        system.grid.visible = false;
        view.Attach(&doc, &snap, &system);
        view.ResizeViewport(clientW, clientH);
    }

    // Zoom, scroll so that the canvas sits at (sx, sy), turn, mirror, render.
    void Show(double zoom, double sx, double sy, double angle = 0, double flipX = 1)
    {
        view.info.SetZoom(zoom);
        view.info.flipX = flipX;
        view.info.SetRotation(angle);
        view.ResizeBuffers(view.GetClientWidth(), view.GetClientHeight());
        view.info.SetScroll(sx, sy);
        view.UpdateViewport(true, false, -1);
        view.Render(nullptr, true, false, false);
    }
};

}  // namespace vorn
