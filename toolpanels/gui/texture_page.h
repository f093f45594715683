#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

class CWindowSurface;

// The texture page of the brush window. The window owns the page's top
// panel (`TFormBrush::PanelTexture`) and menu (`TFormBrush::TextureItem`)
// and shows them on that page; the texture library fills them and gives the
// page's grid through this interface. Coordinates are the window's client
// coordinates; `mode` is kListModeSelect or kListModeReorder.
class ITexturePage {
public:
    virtual ~ITexturePage() = default;
    // The list area's new size and its top in the window.
    virtual void Resize(int32_t listWidth, int32_t listHeight, int32_t top) = 0;
    // The shared scroll bar's position, before every draw and pointer event.
    virtual void SetScroll(int32_t position) = 0;
    // Rows of 50 pixels the grid holds, for the shared scroll bar.
    virtual int32_t Rows() const = 0;
    // Paints the grid into the window at (0, top) and the page's preview.
    virtual void Draw(CWindowSurface* window) = 0;
    virtual void MouseDown(int32_t x, int32_t y, int32_t mode) = 0;
    virtual void MouseMove(int32_t x, int32_t y) = 0;
    virtual void MouseUp() = 0;
    // The pointer left the list area: no texture is hovered.
    virtual void LeaveList() = 0;
    // The page's label renewed; the hovered texture's name for the status bar.
    virtual std::string UpdateLabels() = 0;
    // Files dropped on the page.
    virtual void DropFiles(const std::vector<std::string>& files) = 0;
    // The main window's texture paste.
    virtual void PasteSelected() = 0;
};

}  // namespace vorn
