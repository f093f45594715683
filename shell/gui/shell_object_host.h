#pragma once
#include "layerpanels/object_window_host.h"

namespace vorn {

// The object window's way to the open documents, message boxes and the
// shell's dialogs (move, scale, open with preview, scanner).
class CShellObjectHost : public IObjectWindowHost {
public:
    TClipDocument GetActiveClipDocument() override;
    TClipDocuments GetOpenDocuments() override;
    int ShowMessage(const std::string& text, int icon, int buttons) override;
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
