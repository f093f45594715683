#pragma once
#include <cstdint>
#include <functional>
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
class TLabel;
class TMenuItem;
class TPaintBox;
class TPanel;

// What the texture page asks of the program around it; every callback may
// stay empty.
struct TTexturePageHost {
    std::string programFolder;  // ending in "/"
    std::function<std::string(uint8_t id)> uiText;
    // The active document's input controller (its view, undo and commands),
    // null without a document window; its file path ("" without one).
    std::function<CMangaEvent*()> activeController;
    std::function<std::string()> activeDocumentPath;
    // Repaints the active document window; after a paste it also lays out
    // the document and navigator windows again.
    std::function<void()> redrawDocument;
    std::function<void()> afterPaste;
    // Lays out and repaints the window that holds the page.
    std::function<void()> redrawOwner;
    // Keeps the windows painted while a scan builds caches.
    std::function<void()> pumpMessages;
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
    CTexturePage(TForm* owner, TPanel* panel, TMenuItem* menu, const TTexturePageHost& host);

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
    std::string Text(uint8_t id) const { return host_.uiText ? host_.uiText(id) : std::string(); }
    void Scan(int set);
    // Adds a read texture file; a duplicate or a failed write is told.
    void AddTexture(const CImage32& image, const std::string& path);
    void OnViewEvent(const TListViewResult& result);
    void RedrawOwner();
    void PaintStrip();
    void UpdateCursor();

    TForm* owner_;
    TTexturePageHost host_;
    int32_t listTop_ = 0;
    std::string problem_;  // the last failure, for the status bar
};

// The English texts of the page's controls.
void UseEnglishTexturePageCaptions(CTexturePage& page);

}  // namespace vorn
