#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/image_view.h"

namespace vorn {

class CImage32;
class CMangaEngine;
class CMangaUndo;
class CMangaView;
class CWindowSurface;

// The scroll bar beside an owner-drawn list, as the list reads and sets it.
class CListScroll {
public:
    virtual ~CListScroll() = default;
    // The scroll offset of the list in pixels.
    virtual int32_t GetPosition() const = 0;
    // A list of `count` rows `step` pixels apart shown in `visible` pixels:
    // a range of count x step when that passes the visible height, else the
    // bar off at 0; the position is then pulled back into the range.
    virtual void Setup(int32_t count, int32_t step, int32_t visible) = 0;
};

// The interface text of an id in the current language.
using TUITextSource = std::function<std::string(uint8_t id)>;

// The owner-drawn list of the active document's layers in the layer window:
// one 50-pixel row per layer, the top layer in the top row, each with an eye
// column, thumbnail, kind, blend mode, opacity, name and memory use. A press
// toggles visibility or activates a layer, a drag moves it in the stack as
// one undo step. It keeps only pointer and drag state; the document is the
// one of the view passed to every call (null: no document, no layers).
// Coordinates are list coordinates (y from the list's top edge).
class CMangaViewLayer {
public:
    static constexpr int kRowHeight = 50;
    static constexpr int kEyeWidth = 20;
    static constexpr int kDragThreshold = 25;
    static constexpr int kIconSlots = 4;
    static constexpr TBpp32 kBackground = 0xFF808080;

    // Where the list lies in its window: the scroll bar it reads and sets,
    // and the y of its top edge (the height of the panel above it).
    void Attach(CListScroll* scrollBar, int32_t top);
    // The kind icon of a slot (0 32-bit, 1 8-bit, 2 1-bit, 3 vector; not
    // owned); other slots are ignored. Returns the slot.
    int SetKindIcon(const CImage32* image, int slot);
    void SetTextSource(TUITextSource source) { uiText_ = std::move(source); }

    // Recreates the list image at width x height and sets up the scroll bar;
    // does not repaint.
    void Resize(CMangaView* view, int width, int height);
    // Paints the list and copies it onto the window (when given) at (0, top).
    void Draw(CWindowSurface* window, CMangaView* view);
    // button: 0 left, 1 right, 2 middle. Each returns a refresh mask.
    // `undo`: the document's history, told of a layer shown or hidden.
    uint32_t MouseDown(CWindowSurface* window, CMangaView* view, CMangaUndo* undo, int x, int y, int button);
    // Keeps the pointer and the row under it; does not repaint.
    uint32_t MouseMove(CMangaView* view, int x, int y);
    // Drops a dragged layer where the last MouseMove left the pointer.
    uint32_t MouseUp(CWindowSurface* window, CMangaView* view, CMangaUndo* undo, int x, int y, int button);
    // The layer whose property dialog a double click opens, or -1 in the eye
    // column (where the double click toggles the eye once more).
    int DblClick(CWindowSurface* window, CMangaView* view, CMangaUndo* undo);
    // The layer under the pointer, or -1.
    int RowAt(const CMangaView* view) const;
    // Where the dragged layer would land, or -1.
    int DropIndex(const CMangaView* view) const;
    int32_t GetScroll() const { return scrollBar_ ? scrollBar_->GetPosition() : 0; }
    // Ends a press whose release went elsewhere, dropping nothing: no drag
    // is left to follow the bare pointer or to land at a later release.
    void EndLostPress();

    bool IsPressed() const { return pressed_; }
    int Top() const { return top_; }
    const CImageView& Image() const { return image_; }

private:
    void DrawRow(CImage32& row, const CMangaEngine& document, int index, int eyeState, int hoverRow) const;
    void DrawRowTexts(CImage32& row, const CMangaEngine& document, int index) const;
    std::string ModeText(int mode) const;

    CListScroll* scrollBar_ = nullptr;
    int32_t top_ = 0;
    CImageView image_;
    bool pressed_ = false;
    int32_t pointerX_ = -1, pointerY_ = -1;
    int32_t pressX_ = 0, pressY_ = 0;
    int32_t source_ = -1;
    bool dblClickPending_ = false;
    int32_t hover_ = -1;
    const CImage32* icons_[kIconSlots] = {};
    TUITextSource uiText_;
};

// The texts of the first and second line of a layer's row: kind (with the
// halftone lines of a screened 8-bit layer), mode, opacity; name and memory
// use in kilobytes or the object count.
std::string LayerRowKindText(const CMangaEngine& document, int index, const std::string& modeText);
std::string LayerRowNameText(const CMangaEngine& document, int index);

}  // namespace vorn
