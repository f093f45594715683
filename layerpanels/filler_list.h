#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "brush/fill_style.h"
#include "foundation/image_view.h"

namespace vorn {

class CMangaEngine;
class CMangaUndo;
class CMangaVector;
class CMangaView;

using TFillerEntries = class_array<CFillerInfo, CFiller::kMaxEntries>;

// The document a fill list works on: the active document, its view and undo
// history, each null when absent.
struct TFillerTarget {
    CMangaEngine* document = nullptr;
    CMangaView* view = nullptr;
    CMangaUndo* undo = nullptr;

    // The current object of the active layer when that is a vector layer
    // holding objects; null otherwise.
    CMangaVector* Object() const;
    // Its fill entries, or null.
    TFillerEntries* Fills() const;
    // Whether the entries may change: the layer holding them is not locked.
    bool Editable() const;
    // After an edit of the object's fill: the view renders the document
    // again.
    void RenderView() const;
};

// The owner-drawn list of the fill entries of one vector object: the last
// entry on the top row, 40 pixels a row, a 20-pixel left column that turns
// an entry on and off; a press makes an entry current and a drag moves it.
// On a locked layer a press only makes the entry current.
// It paints into its own image; its owner copies that to the window and
// keeps the scroll offset.
class CMangaViewFiller {
public:
    static constexpr int32_t kRowHeight = 40;
    static constexpr int32_t kLeftColumn = 20;

    int32_t pointerX = 0, pointerY = 0;
    int32_t pressX = 0, pressY = 0;
    int32_t pressed = -1;          // entry pressed with the left button
    bool doubleClickPending = false;
    int32_t scroll = 0;            // the owner's scroll position, in pixels
    CImageView listImage;
    CImageView dragImage;
    // Interface texts by id (gradient and wrap names); empty gives "".
    std::function<std::string(uint8_t id)> uiText;

    // A list image of the size; the owner sets up its scroll bar for
    // `fills` (count rows of kRowHeight) and paints.
    void Resize(int32_t width, int32_t height);
    // Paints the rows into the list image.
    void Draw(const TFillerEntries* fills);
    // The entry index under the pointer: the top row shows the last entry;
    // -1 beyond the entries or without fills.
    int32_t RowAt(const TFillerEntries* fills) const;
    // Makes the pressed entry current; a left press in the left column also
    // turns it on or off. Returns the refresh mask.
    uint32_t MouseDown(const TFillerTarget& target, int32_t x, int32_t y, bool left);
    uint32_t MouseMove(const TFillerEntries* fills, int32_t x, int32_t y);
    // A release over another entry's row moves the pressed entry there as
    // one undo step. Returns the refresh mask.
    uint32_t MouseUp(const TFillerTarget& target, int32_t x, int32_t y, bool left);
    // The entry under the pointer outside the left column (-1 otherwise);
    // the press that follows a double click is swallowed.
    int32_t DblClick(const TFillerEntries* fills);

private:
    void DrawRow(const CFillerInfo& entry, bool current, bool hovered, CImage32& row) const;
    std::string Text(uint8_t id) const { return uiText ? uiText(id) : std::string(); }
};

}  // namespace vorn
