#pragma once
#include "foundation/image_view.h"
#include "toolpanels/palette_file.h"

namespace vorn {

class CDeviceContext;

// What a pointer event in the swatch grid asks of its window.
struct TPaletteViewAction {
    enum TKind { kNothing = 0, kForeground = 1, kBackground = 2 };
    int kind = kNothing;
    int index = -1;            // the swatch that becomes the foreground colour
    int backgroundIndex = -1;  // the swatch that becomes the background colour
};

// The swatch grid of the palette window: 14-pixel cells in reading order on
// a checkerboard, the hovered and selected swatches outlined in red. A left
// press picks a swatch; a right press and release on one swatch picks the
// background colour, a right drag onto another moves the swatch there.
class CMangaPaletteView {
public:
    static constexpr int kCell = 14;
    static constexpr TBpp32 kCheckerLight = 0xFFFFFFFF, kCheckerDark = 0xFFE8E8E8;

    int scrollOffset = 0;  // the window's scroll bar position, in pixels
    int topOffset = 0;     // window y of the grid's top edge
    CImageView image;
    bool dragging = false;
    int pressedIndex = -1, hoverIndex = -1, selectedIndex = -1;
    int columns = 0, rows = 0;  // found by the latest paint

    // Binds the view to a palette (not owned); the indices are kept.
    void Attach(int top, TPaletteList* palette);
    TPaletteList* Palette() const { return palette_; }
    // Sizes the grid area and lays the grid out for it.
    void SetSize(int width, int height);
    // Draws the grid and copies it to the window at (0, top offset).
    void Paint(CDeviceContext* window);
    // The swatch at a window point of the grid area, or -1.
    int HitTest(int x, int y) const;
    TPaletteViewAction MouseDown(int x, int y, bool rightButton);
    TPaletteViewAction MouseMove(int x, int y);
    TPaletteViewAction MouseUp();

    void SetSelected(int index);
    void SetHover(int index);
    void ClearHoverAndSelection() { hoverIndex = selectedIndex = -1; }
    // The first swatch of exactly that colour; the selection stays without one.
    void SelectColor(TBpp32 colour);
    bool HasSelection() const;
    const CMangaPalette& GetSelectedEntry() const { return (*palette_)[selectedIndex]; }
    void DeleteSelected();
    // Columns and rows for the palette's present count: after entries were
    // added or removed, before the rows size anything.
    void Layout();

private:
    int Count() const { return palette_ ? static_cast<int>(palette_->size()) : 0; }
    // Cell i's top-left corner in the grid image.
    void CellOrigin(int index, int& x, int& y) const;
    void DrawCell(int x, int y, TBpp32 colour);

    TPaletteList* palette_ = nullptr;
};

}  // namespace vorn
