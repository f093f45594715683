#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolpanels/gui/texture_page.h"
#include "toolpanels/texture_library.h"
#include "toolpanels/texture_list_view.h"

namespace vorn {

class CMangaEvent;
class CWindowSurface;
class TComboBox;
class TForm;
class TFormTextureProperty;
class TLabel;
class TMenuItem;
class TPaintBox;
class TPanel;

// What the texture page asks of the window that holds it beyond the shared
// questions of IProgramHost (view/program_host.h).
class ITexturePageHost {
public:
    virtual ~ITexturePageHost() = default;
    // Lays out and repaints the window that holds the page.
    virtual void RedrawOwner() = 0;
    // Keeps the windows painted while a scan builds caches.
    virtual void PumpMessages() = 0;
};

// The texture page of the brush window: a set chooser, the name and strip
// of the selected texture on the page's panel, the texture menu (add a
// file, add the active document's file, delete), the grid of thumbnails,
// dropped files, and the texture paste with its dialog and live preview.
class CTexturePage : public ITexturePage {
public:
    static constexpr int32_t kStripLeft = 4, kStripTop = 54, kStripHeight = 40;

    // Fills the window's panel and menu item; makes the set folders and
    // lists set 0.
    CTexturePage(TForm* owner, TPanel* panel, TMenuItem* menu, ITexturePageHost& host);

    TComboBox* ComboBoxTexture;
    TLabel* LabelTextureName;
    TPaintBox* PaintBoxTexture;
    TMenuItem *TextureAddFileItem, *TextureAddDocumentItem, *TextureDeleteItem;

    CTextureLibrary library;
    CMangaTextureView view{library};

    // ITexturePage.
    void Resize(int32_t listWidth, int32_t listHeight, int32_t top) override;
    void SetScroll(int32_t position) override { view.grid.scrollPos = position; }
    int32_t Rows() const override;
    void Draw(CWindowSurface* window) override;
    void MouseDown(int32_t x, int32_t y, int32_t mode) override;
    void MouseMove(int32_t x, int32_t y) override;
    void MouseUp() override;
    void LeaveList() override { view.grid.SetHover(-1, view.Count()); }
    std::string UpdateLabels() override;
    void DropFiles(const std::vector<std::string>& files) override;
    void PasteSelected() override;

    // Menu commands and the set chooser.
    void TextureItemClick();
    void TextureAddFileItemClick();
    void TextureAddDocumentItemClick();
    void TextureDeleteItemClick();
    void ComboBoxTextureSelect();
    // Draws the paste into the active document's view.
    void PreviewTexturePaste(bool quick);

private:
    static std::string Text(uint8_t id);
    void Scan(int set);
    // Adds a read texture file; a duplicate or a failed write is told.
    void AddTexture(const CImage32& image, const std::string& path);
    void OnViewEvent(const TListViewResult& result);
    // Whether the paste dialog holds the selected texture.
    bool HoldsSelected(const TFormTextureProperty& dialog) const;
    void RedrawOwner();
    void PaintStrip();
    void UpdateCursor();

    TForm* owner_;
    ITexturePageHost& host_;
    int32_t listTop_ = 0;
    std::string problem_;  // the last failure, for the status bar
};

// The English texts of the page's controls.
void UseEnglishTexturePageCaptions(CTexturePage& page);

}  // namespace vorn
