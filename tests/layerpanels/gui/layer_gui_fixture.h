#pragma once
#include <gtest/gtest.h>

#include <functional>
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
#include "view/program_host.h"
#include "view/tablet.h"
#include "view/tool_state.h"

namespace vorn {

// The program around the layer windows: the interface texts in Japanese,
// the active document window (null for none), the settings store, a main
// window place, the refresh masks sent, and answers for the size dialogs.
// Installed while it lives.
class CLayerProgram : public IControllerHost, public IProgramHost, public ILayerWindowHost {
public:
    CMangaEvent* active = nullptr;
    CConfigFile config;
    uint32_t masks = 0;
    std::function<bool(int dpi, double& width, double& height)> askLayerSize;
    std::function<bool(uint8_t captionText, int32_t& pixels)> askAreaRadius;

    CLayerProgram()
    {
        SetProgramHost(this);
        SetLayerWindowHost(this);
    }
    ~CLayerProgram() override
    {
        SetLayerWindowHost(nullptr);
        SetProgramHost(nullptr);
    }

    // IControllerHost.
    void BeginProgress(bool) override {}
    void LockProgressCancel() override {}
    void EndProgress() override {}
    TProgressProc GetProgressCallback() override { return TProgressProc(); }

    // IProgramHost.
    CMangaEvent* ActiveController() override { return active; }
    std::string UiText(uint8_t id) override
    {
        switch (id) {
        case kTextEnlargeQuestion: return "拡大処理をしますが宜しいですか？";
        case kTextNoMemory: return "メモリが足りません";
        default: return "[" + std::to_string(id) + "]";
        }
    }
    CConfigFile* Config() override { return &config; }
    void UpdateWindows(uint32_t mask) override { masks |= mask; }
    NRECT MainWindowPlace() override { return NRECT(100, 50, 800, 600); }
    int MainStatusBarHeight() override { return 20; }

    // ILayerWindowHost.
    void ResizeDocumentWindows() override {}
    void CenterDocumentOn(double, double) override {}
    bool AskLayerSize(int dpi, double& width, double& height) override
    {
        return askLayerSize && askLayerSize(dpi, width, height);
    }
    bool AskAreaRadius(uint8_t captionText, int32_t& pixels) override
    {
        return askAreaRadius && askAreaRadius(captionText, pixels);
    }
    bool LongOperationRuns() override { return false; }
};

// The four-layer document of TLayerRig behind an input controller, installed
// as the program's active document, with the layer window and its two
// dialogs made as the program makes them. Refresh masks sent to the program
// are collected.
struct TLayerWindowRig : TLayerRig {
    TMangaToolState tools;
    CMangaControl control;
    CStrokeAnalyzer analyzer;
    CTabletInput pen;
    CTablet tablet{&pen};
    CLayerProgram program;
    CMangaEvent event;
    CConfigFile& config = program.config;
    uint32_t& masks = program.masks;
    TFormLayerProperty property;
    TFormLayerHalftone halftone;
    std::unique_ptr<TFormLayer> window;

    TLayerWindowRig()
    {
        ClearModalAnswers();
        event.Attach(&view, &tools, &undo, &control, &tablet, &analyzer, &program);
        program.active = &event;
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
