#pragma once
#include <gtest/gtest.h>

#include <string>

#include "brush/manga_control.h"
#include "brush/stroke_analyzer.h"
#include "foundation/config_file.h"
#include "foundation/ui_text_id.h"
#include "layer_fixture.h"
#include "layerpanels/gui/layer_halftone_win.h"
#include "layerpanels/gui/layer_property_win.h"
#include "layerpanels/gui/layer_win.h"
#include "layerpanels/gui/layer_window_host.h"
#include "platform/modal_script.h"
#include "platform/system_hooks.h"
#include "platform/tablet_input.h"
#include "view/controller_host.h"
#include "view/manga_event.h"
#include "view/tablet.h"
#include "view/tool_state.h"

namespace vorn {

// The interface texts the layer windows ask for, in Japanese.
class CLayerTextHost : public CControllerHost {
public:
    std::string GetUIText(uint8_t id) override
    {
        switch (id) {
        case kTextEnlargeQuestion: return "拡大処理をしますが宜しいですか？";
        case kTextNoMemory: return "メモリが足りません";
        default: return "[" + std::to_string(id) + "]";
        }
    }
    void BeginProgress(bool) override {}
    void LockProgressCancel() override {}
    void EndProgress() override {}
    TProgressProc GetProgressCallback() override { return TProgressProc(); }
};

// The four-layer document of TLayerRig behind an input controller, installed
// as the layer window host's active document, with the layer window and its
// two dialogs made as the program makes them. Refresh masks sent to the
// host are collected.
struct TLayerWindowRig : TLayerRig {
    TMangaToolState tools;
    CMangaControl control;
    CStrokeAnalyzer analyzer;
    CTabletInput pen;
    CTablet tablet{&pen};
    CLayerTextHost texts;
    CMangaEvent event;
    CConfigFile config;
    uint32_t masks = 0;
    TFormLayerProperty property;
    TFormLayerHalftone halftone;
    std::unique_ptr<TFormLayer> window;

    TLayerWindowRig()
    {
        ClearModalAnswers();
        event.Attach(&view, &tools, &undo, &control, &tablet, &analyzer, &texts);
        TLayerWindowHost& host = LayerWindowHost();
        host = TLayerWindowHost();
        host.activeDocument = [this] { return &event; };
        host.updateWindows = [this](uint32_t mask) { masks |= mask; };
        host.config = [this] { return &config; };
        host.uiText = [this](uint8_t id) { return texts.GetUIText(id); };
        host.mainWindowPlace = [] {
            TMainWindowPlace place;
            place.left = 100;
            place.top = 50;
            place.width = 800;
            place.height = 600;
            place.statusBarHeight = 20;
            return place;
        };
        FormLayerProperty = &property;
        FormLayerHalftone = &halftone;
        property.DoCreate();
        halftone.DoCreate();
    }
    ~TLayerWindowRig()
    {
        window.reset();
        FormLayerProperty = nullptr;
        FormLayerHalftone = nullptr;
        LayerWindowHost() = TLayerWindowHost();
        ClearModalAnswers();
    }
    TFormLayer& Window()
    {
        if (!window) {
            window = std::make_unique<TFormLayer>();
            window->DoCreate();
        }
        return *window;
    }
    CMangaLayer& Active() { return *doc.GetActiveLayer(); }
    // The next dialog of that name answers with a result after an action.
    static void Answer(const char* form, int result, std::function<void()> action = nullptr)
    {
        TModalAnswer answer;
        answer.target = form;
        answer.result = result;
        answer.action = std::move(action);
        PushModalAnswer(answer);
    }
    static void AnswerMessage(int answer)
    {
        TModalAnswer a;
        a.kind = TModalKind::MessageBox;
        a.result = answer;
        PushModalAnswer(a);
    }
    int UndoSteps() const { return undo.count; }
};

}  // namespace vorn
