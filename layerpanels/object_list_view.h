#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "document/manga_layer.h"
#include "foundation/image_view.h"

namespace vorn {

class CMangaUndo;
class CMangaView;

using TObjectList = class_array2<CMangaVector, kMaxVectorObjects>;

// The interface text of an id in the current language.
using TUIText = std::function<std::string(uint8_t id)>;

// What the list shows, as Draw reports it.
enum TObjectPage : int8_t {
    kPageNone = -1,    // no document
    kPageInfo = 0,     // the information page of a raster layer
    kPageObjects = 1,  // the objects of a vector layer
};

// Modifier keys of a pointer event.
struct TListKeys {
    bool ctrl = false;
    bool shift = false;
};

// The object window's owner-drawn list. On a vector layer it lists the
// layer's objects, one 40-pixel row each, the last object in the top row:
// visibility, thumbnail, kind with its figures, name and colour. Plain,
// Ctrl and Shift presses select; a drag moves an object in the layer's
// order. On a raster layer it shows the layer's histograms and its halftone
// or dither. Everything is painted into `image`, which the window shows;
// the list keeps only pointer and drag state (the selection belongs to the
// layer). Every mouse call returns a refresh mask.
class CMangaViewObject {
public:
    static constexpr int kRowHeight = 40;
    static constexpr int kEyeWidth = 20;
    static constexpr int kDragThreshold = 20;
    static constexpr int kBandHeight = 70;
    static constexpr int kKindIcons = 9;

    bool pressed = false;
    int32_t pointerX = -1, pointerY = -1;
    int32_t pressX = 0, pressY = 0;
    int32_t source = -1;  // the object being dragged
    uint64_t sourceIdentity = 0;  // which object that was at the press
    bool doubleClickPending = false;
    int32_t hover = -1;
    int32_t band32 = -1, band8 = -1, band1 = -1;  // hovered band of each raster page
    TListKeys keys;                               // held at the last pointer event
    int32_t scroll = 0;                           // the scroll bar's position, pixels
    CImageView image;                             // the list as painted
    TUIText uiText;

    CMangaViewObject();

    // Icon slots: 0 text, 1 rectangle, 2 polygon, 3 ellipse, 4 image,
    // 5 stroke, 6 frame, 7 line, 8 comic page guide (not owned); other slots
    // are ignored.
    void SetKindIcon(const CImage32* icon, int slot);
    // Sizes the list image (at least 1 x 1).
    void Resize(int width, int height);
    // Paints the list for the view's document and tells what it shows.
    TObjectPage Draw(CMangaView* view);

    // `undo`: the document's history, told of an object shown or hidden.
    uint32_t MouseDown(CMangaView* view, CMangaUndo* undo, int x, int y, TListKeys held);
    uint32_t MouseMove(CMangaView* view, int x, int y, TListKeys held);
    // The drop follows the last pointer position MouseMove recorded.
    uint32_t MouseUp(CMangaView* view, CMangaUndo* undo);
    // The object under the pointer (-1 in the eye column or off the rows);
    // the press that follows is swallowed.
    int DblClick(CMangaView* view, CMangaUndo* undo);

    // The object whose row lies under the pointer, or -1.
    int RowAt(const TObjectList& objects) const;
    // Where a drag released now would put the source, or -1.
    int DropIndex(const TObjectList& objects) const;
    int GetScroll() const { return scroll; }

    // The kind text of an object: its kind with its figures, " (AA)" where
    // the kind shows antialiasing.
    std::string KindText(const CMangaVector& object) const;

private:
    const CImage32* icons_[kKindIcons] = {};
    CImage32 row_;   // one row while it is painted
    CImage32 drag_;  // the dragged row following the pointer

    // A drag holds the object pressed: when `objects` (the list shown now,
    // null for none) no longer has it at its place, because another layer
    // or document came in front or a command took or moved it, the drag
    // ends and drops nothing.
    void EndDragIfLost(const TObjectList* objects);
    void DrawRows(const TObjectList& objects);
    void DrawRow(const TObjectList& objects, int index, int top, int drop, bool dragLive, int eyeState, int hoverRow);
    void DrawThumbnail(const CMangaVector& object);
    void DrawInfoPage(const CMangaLayer& layer);
    std::string Text(uint8_t id) const;
};

// Text in the list's face, `size` pixels high, antialiased.
void DrawListText(CImage32& image, const std::string& text, int x, int y, int size, bool bold, TBpp32 colour);


}  // namespace vorn
