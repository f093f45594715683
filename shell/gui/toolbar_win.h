#pragma once
#include <memory>

#include "foundation/image_view.h"
#include "platform/gui/form.h"
#include "shell/tool_buttons.h"

namespace vorn {

class TMenuItem;
class TPopupMenu;
class TStatusBar;

// The tool palette: 26 tool buttons in two columns; the current tool's
// button is bright, every other one darkened by a quarter. It derives the
// button from the program's current-tool record, whoever changed it.
class TFormToolbar : public TForm {
public:
    static constexpr int kIconSlots = 32;
    static constexpr int kDimAlpha = 64;

    TFormToolbar();
    ~TFormToolbar() override;

    TStatusBar* StatusBar;
    TPopupMenu* PopupMenu;
    TMenuItem* CustomizeItem;

    bool wantVisible = true;
    int buttonCount = 0;
    int columns = kToolButtonColumns;
    std::unique_ptr<CImageView> backBuffer;
    CImageView toolIcon;
    CImageView icons[kIconSlots];

    void FormCreate(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void AddButton(const CImage32& picture);
    void LayoutButtons();
    void ResetPlacement();
    void SavePlacement();
    int CurrentButton() const;
    void PaintButtons();
    void SetToolIcon(int index);
    void SelectButton(int index);
    void SelectCurrentTool();
    // The tool-option window's label names the current tool.
    void UpdateToolLabel();
};

extern TFormToolbar* FormToolbar;

}  // namespace vorn
