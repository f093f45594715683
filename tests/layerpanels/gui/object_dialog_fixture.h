#pragma once
#include <sstream>
#include <string>

#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "layerpanels/gui/object_property_edit.h"
#include "platform/modal_script.h"
#include "support/doc_fixture.h"
#include "vector/font_list.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"

namespace vorn {

// The program around the object dialogs: its fonts, numbered texts, a
// count of the document window's layouts, and (once `zoomed`) a document
// window at `zoom`. Installed while it lives.
class CObjectDialogProgram : public IProgramHost {
public:
    CFontList fonts;
    int layOuts = 0;
    bool zoomed = false;

    CObjectDialogProgram()
    {
        controller.view = &view;
        SetProgramHost(this);
    }
    ~CObjectDialogProgram() override { SetProgramHost(nullptr); }
    void SetZoom(double zoom)
    {
        view.info.zoom = zoom;
        zoomed = true;
    }

    CMangaEvent* ActiveController() override { return zoomed ? &controller : nullptr; }
    void LayOutDocument() override { ++layOuts; }
    std::string UiText(uint8_t id) override { return "text " + std::to_string(id); }
    const CFontList& FontList() override { return fonts; }

private:
    CMangaView view;
    CMangaEvent controller;
};

// A document with one vector layer (index 1 over a 32-bit layer) and its
// history, for driving the object dialogs.
struct TObjectDialogFixture {
    CObjectDialogProgram program;
    CMangaEngine doc;
    CMangaUndo undo;
    int layerIndex = 0;
    CMangaLayer* layer = nullptr;

    TObjectDialogFixture()
    {
        EXPECT_TRUE(doc.InitDocument(400, 300, kLayer32));
        layer = doc.AddLayerVector(&layerIndex);
    }
    ~TObjectDialogFixture() { ClearModalAnswers(); }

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
