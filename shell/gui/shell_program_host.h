#pragma once
#include "view/program_host.h"

namespace vorn {

// The shared questions of the windows below the shell, answered from the
// main window and its active document window.
class CShellProgramHost : public IProgramHost {
public:
    CMangaEvent* ActiveController() override;
    void RedrawDocument() override;
    void LayOutDocument() override;
    void ZoomDocument(bool zoomIn) override;
    bool ConfirmPendingTransform() override;
    std::string UiText(uint8_t id) override;
    CConfigFile* Config() override;
    const CFontList& FontList() override;
    std::string ProgramFolder() override;
    void UpdateWindows(uint32_t mask) override;
    void ForwardKeyDown(uint16_t key) override;
    void ForwardKeyUp(uint16_t key) override;
    NRECT MainWindowPlace() override;
    int MainStatusBarHeight() override;
    int ClampToolWindowTop(int y) override;
    CMangaControl* ToolSettings() override;
    TMangaToolState* ToolState() override;
};

}  // namespace vorn
