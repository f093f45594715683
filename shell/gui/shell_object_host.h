#pragma once
#include "layerpanels/object_window_host.h"

namespace vorn {

// The object window's way to the document windows, the main window and the
// shell's dialogs (move, scale, open with preview, scanner).
class CShellObjectHost : public CObjectWindowHost {
public:
    CMangaEvent* GetActiveDocument() override;
    TClipDocument GetActiveClipDocument() override;
    TClipDocuments GetOpenDocuments() override;
    void UpdateWindows(uint32_t mask) override;
    void ResizeDocument() override;
    void RedrawDocument() override;
    void ZoomDocument(bool zoomIn) override;
    void ForwardKeyDown(uint16_t key) override;
    void ForwardKeyUp(uint16_t key) override;
    bool ConfirmPendingTransform() override;
    std::string GetUIText(uint8_t id) override;
    int ShowMessage(const std::string& text, int icon, int buttons) override;
    CConfigFile* GetConfig() override;
    const CFontList* GetFontList() override;
    void GetDefaultPlace(int width, int height, int& left, int& top) override;
    TAskResult AskMove(int dpi, double& x, double& y) override;
    TAskResult AskZoom(const std::string& caption, std::string& x, std::string& y) override;
    bool AskImageFile(std::string& path) override;
    bool AskVectorLayerFile(std::string& path) override;
    bool AskVectorLayerSavePath(std::string& path) override;
    bool AcquireScan(CImage32& image32, CImage8& image8, CImage1& image1, int32_t& depth, int32_t& dpi) override;
    void ShowLevels() override;
    void EditLayerHalftone(int layerIndex) override;
};

}  // namespace vorn
