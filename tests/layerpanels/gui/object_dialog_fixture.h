#pragma once
#include <sstream>
#include <string>

#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "layerpanels/gui/object_dialog_host.h"
#include "layerpanels/gui/object_property_edit.h"
#include "platform/modal_script.h"
#include "support/doc_fixture.h"

namespace vorn {

// A document with one vector layer (index 1 over a 32-bit layer) and its
// history, for driving the object dialogs.
struct TObjectDialogFixture {
    CMangaEngine doc;
    CMangaUndo undo;
    int layerIndex = 0;
    CMangaLayer* layer = nullptr;

    TObjectDialogFixture()
    {
        EXPECT_TRUE(doc.InitDocument(400, 300, kLayer32));
        layer = doc.AddLayerVector(&layerIndex);
    }
    ~TObjectDialogFixture()
    {
        ObjectDialogHost() = TObjectDialogHost();
        ClearModalAnswers();
    }

    // Every property, the text settings and the picture size of every object
    // of the layer: what a dialog may change.
    std::string Objects() const
    {
        std::ostringstream out;
        for (int32_t i = 0; i < layer->objects.count; ++i) {
            const CMangaVector& o = *layer->objects.Get(i);
            const TMangaVectorProp& p = o.prop;
            const CTextBalloon& b = o.balloon;
            out << int(p.kind) << ' ' << p.name << ' ' << p.color << ' ' << int(p.alpha) << ' ' << p.antialias << ' '
                << p.lineWidth << ' ' << p.round << ' ' << p.roundRate << ' ' << p.dpi << ' ' << p.zoomx << ' '
                << p.zoomy << ' ' << p.comic.innerWidth << ' ' << p.comic.innerHeight << ' ' << p.comic.outerWidth
                << ' ' << p.comic.outerHeight << ' ' << p.comic.cutSize << " | " << b.faceName << ' ' << int(b.bold)
                << int(b.italic) << int(b.underline) << int(b.strikeOut) << int(b.vertical) << int(b.pixelUnit) << ' '
                << b.size << ' ' << b.charSpacing << ' ' << b.lineSpacing << ' ' << int(b.alignment) << ' '
                << o.box.width << 'x' << o.box.height << " |";
            for (const std::string& line : b.lines) out << ' ' << line;
            out << '\n';
        }
        return out.str();
    }

    CMangaVector& Add() { return *doc.AddVectorObject(layer, layer->objects.count); }

    TObjectEditTarget Target(int index) { return {doc, undo, layerIndex, index}; }

    // Answers the next showing of the form: runs `action` on it, then `result`.
    static void Answer(const std::string& form, int result, std::function<void()> action = {})
    {
        TModalAnswer a;
        a.target = form;
        a.result = result;
        a.action = std::move(action);
        PushModalAnswer(a);
    }
};

}  // namespace vorn
