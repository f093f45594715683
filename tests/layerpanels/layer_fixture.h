#pragma once
#include <gtest/gtest.h>

#include <string>

#include "document/manga_engine.h"
#include "document/undo_direction.h"
#include "document/undo_history.h"
#include "layerpanels/layer_list.h"
#include "platform/key_state.h"
#include "view/manga_system.h"
#include "view/manga_view.h"
#include "view/snap_settings.h"

namespace vorn {

// A scroll bar as the layer window's: the range of the rows beyond the
// visible height, the position pulled back into it.
class CFakeScroll : public CListScroll {
public:
    int32_t position = 0, range = 0;
    int32_t GetPosition() const override { return position; }
    void Setup(int32_t count, int32_t step, int32_t visible) override
    {
        range = count * step > visible ? count * step - visible - 1 : 0;
        if (position > range) position = range;
    }
};

// A 200 x 100 document of four layers, bottom to top a 32-bit "Base", an
// 8-bit "Tone" screened at 60 lines, a 1-bit "Ink" and a vector "Frames",
// the 8-bit one active; a view on it, an undo history, and the layer list
// 222 pixels wide in a list area of 324 - 53 - 19 pixels.
struct TLayerRig {
    CMangaEngine doc;
    CMangaSystem system;
    TSnapSettings snap;
    CMangaView view;
    CMangaUndo undo;
    CFakeScroll scroll;
    CMangaViewLayer list;

    TLayerRig()
    {
        ReleaseAllKeys();
        EXPECT_TRUE(doc.InitDocument(200, 100, kLayer32));
        doc.GetLayer(0)->SetName("Base");
        int32_t index = 0;
        doc.AddLayer8(&index)->SetName("Tone");
        doc.AddLayer1(&index)->SetName("Ink");
        doc.AddLayerVector(&index)->SetName("Frames");
        doc.GetLayer(1)->SetHalftone(kHalftoneCircle, 60);
        doc.SetActiveLayer(1);
        view.Attach(&doc, &snap, &system);
        view.ResizeViewport(200, 100);
        list.Attach(&scroll, 53);
        list.SetTextSource([](uint8_t id) { return "[" + std::to_string(id) + "]"; });
        list.Resize(&view, 205, 252);
    }
    ~TLayerRig() { ReleaseAllKeys(); }

    std::string Names() const
    {
        std::string out;
        for (int i = 0; i < doc.layers.count; ++i) out += (i ? "," : "") + doc.GetLayer(i)->prop.name;
        return out;
    }
    std::string TopLabel() const
    {
        const TUndoData* r = undo.GetUndoRecord();
        return r ? r->label : std::string();
    }
    void Undo() { undo.Execute(kDirectionUndo, doc); }
    // A press, moves and a release on the list, as the layer window passes them.
    uint32_t Drag(int x, int y0, int y1, int button = 0)
    {
        list.MouseMove(&view, x, y0);
        uint32_t mask = list.MouseDown(nullptr, &view, &undo, x, y0, button);
        list.MouseMove(&view, x, y1);
        return mask | list.MouseUp(nullptr, &view, &undo, x, y1, button);
    }
};

}  // namespace vorn
