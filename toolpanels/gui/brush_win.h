#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/form.h"
#include "toolpanels/brush_picker.h"
#include "toolpanels/gui/texture_page.h"

namespace vorn {

class TComboBox;
class TLabel;
class TMainMenu;
class TMenuItem;
class TPaintBox;
class TPanel;
class TScrollBar;
class TStatusBar;

// The brush window: the brush page with six brush sets, whose selected brush
// is the one the program paints with, and the texture page (see
// ITexturePage). Both pages share the list area and its scroll bar.
class TFormBrush : public TForm {
public:
    enum : int { kBrushPage = 0, kTexturePage = 1 };

    TFormBrush();
    ~TFormBrush() override;

    TStatusBar* StatusBar;
    TPanel* PanelBrush;
    TLabel* LabelBrushName;
    TComboBox* ComboBoxBrush;
    TPaintBox* PaintBoxBrush;
    TPanel* PanelTexture;
    TScrollBar* ScrollBarY;
    TMainMenu* MainMenuBrush;
    TMenuItem *BrushItem, *BrushAddItem, *BrushCopyItem, *BrushDeleteItem, *BrushPropertyItem;
    TMenuItem* TextureItem;

    int page = kBrushPage;
    bool wantVisible = true;
    bool pointerInside = false;
    bool rightButton = false;
    std::unique_ptr<CBrushPicker> picker;
    // Files named in the start-up message: they are left as they are.
    std::vector<std::string> damagedSets;

    // The texture library's page; until it is set the texture page is empty.
    void SetTexturePage(std::unique_ptr<ITexturePage> page);
    ITexturePage* TexturePage() const { return texturePage_.get(); }

    void FormCreate(TObject* Sender);
    void ResetPlacement();
    // The least outer height the default layout leaves the window: its
    // panels, one row of brushes and its status bar inside its frame and
    // menu.
    int MinimumLayoutHeight() const;
    void SavePlacement();
    // Writes the six sets at exit; a file that cannot be written is named
    // in a message.
    void SaveBrushSets();
    bool TrackHover();
    void SyncPageWithTool();
    void ShowPage(int newPage);
    // Titles the window after the page it shows, in the interface language.
    void TitlePage();
    void FormResize(TObject* Sender);
    // Draws the visible page into the window.
    void Redraw();
    void UpdateNameLabels();
    void ApplySelectedBrush();
    void SelectPreviousBrush();
    void SelectNextBrush();
    void PasteSelectedTexture();
    CBrushInfo* GetSelectedBrush() const { return picker->GetSelectedBrush(); }
    // The design dialog over the selected brush; true on OK.
    bool EditSelectedBrush();
    void UpdateBrushCursor();

    void BrushItemClick(TObject* Sender);
    void BrushAddItemClick(TObject* Sender);
    void BrushCopyItemClick(TObject* Sender);
    void BrushDeleteItemClick(TObject* Sender);
    void ComboBoxBrushSelect(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormDblClick(TObject* Sender);

private:
    // The top of the list area: the visible page's panel height.
    int ListTop() const;
    bool BrushListDimmed() const;
    // What an exposure of the window shows: the brush list and preview as
    // last drawn, the texture page drawn anew.
    void ShowDrawnPage();
    void OnBrushViewEvent(const TListViewResult& result);

    std::unique_ptr<ITexturePage> texturePage_;
    bool brushListDrawn_ = false;
};

extern TFormBrush* FormBrush;

}  // namespace vorn
