/*
 * Draws the object list into an off-screen image and turns mouse events into selection, visibility
 * and reordering of objects. The mouse methods store pointer, keys and drag source in the view
 * object, and Draw reads that state to paint either one row per object or a raster layer's
 * information page. Rows run from the last object at the top to the first at the bottom, so RowAt
 * and DropIndex convert between rows and indices. A drag starts in MouseDown, is shown by Draw and
 * is carried out in MouseUp.
 */
#include "layerpanels/object_list_view.h"

#include <cstdlib>

#include "commands/edit_change.h"
#include "commands/object_list_edits.h"
#include "document/manga_engine.h"
#include "foundation/blit_desc.h"
#include "foundation/image8.h"
#include "foundation/ui_text_id.h"
#include "vector/text_render.h"
#include "view/manga_view.h"

namespace vorn {

namespace {

constexpr TBpp32 kBackground = 0xFF808080;
constexpr TBpp32 kWhite = 0xFFFFFFFF;
constexpr TBpp32 kBlack = 0xFF000000;
constexpr TBpp32 kBlue = 0xFF0000FF;
constexpr TBpp32 kRed = 0xFFFF0000;
constexpr int kFrameOpacity = 128;
// Pixels by which the rows between source and target move aside during a drag.
constexpr int kDragShift = 10;
// Opacity of the dragged row left in the list. kCutFade is the same for rows marked as cut.
constexpr int kDragFade = 64;
constexpr int kCutFade = 196;
constexpr const char* kListFont = "ＭＳ Ｐゴシック";

// What follows the kind's name in its text.
enum TFigures : uint8_t {
    kNoFigures,
    kVertexCount,           // " (n Vertex)"
    kWidthAndVertices,      // " (Width w px n Vertex)"
    kWidthAndStrokePoints,  // the same over the stroke's points
    kImageDepth,            // " (d bpp)"
};

// What the list shows for one kind of object. The icon slot is used as an index without a check,
// so it must stay within the icon array.
struct TKindRow {
    int8_t kind;
    uint8_t text;
    uint8_t iconSlot;
    TFigures figures;
    bool showsAntialias;
};

const TKindRow kKindRows[] = {
    {kVectorRect, kTextRect, 1, kNoFigures, false},
    {kVectorEllipse, kTextEllipse, 3, kNoFigures, true},
    {kVectorPolygon, kTextPolygon, 2, kVertexCount, true},
    {kVectorFrame, kTextFrame, 6, kWidthAndVertices, true},
    {kVectorImage, kTextImage, 4, kImageDepth, false},
    {kVectorComicGuide, kTextComicGuide, 8, kNoFigures, false},
    {kVectorText, kTextText, 0, kNoFigures, false},  // the AA form is a text of its own
    {kVectorStroke, kTextStroke, 5, kWidthAndStrokePoints, true},
    {kVectorLine, kTextLine, 7, kWidthAndVertices, true},
};

// Searches by kind, so the order of the table is free. An unknown kind gives null: KindText then
// returns an empty text and DrawRow leaves the icon out.
const TKindRow* FindKindRow(int8_t kind)
{
    for (const TKindRow& row : kKindRows) {
        if (row.kind == kind) return &row;
    }
    return nullptr;
}

// A disc of pixels whose centres lie within r of (cx, cy), blended.
void BlendDisc(CImage32& image, double cx, double cy, double r, TBpp32 colour, int opacity)
{
    // The scanned box is a pixel wider than the radius on each side to make up for truncation, and
    // the distance test decides. Radius 2.5 around (10, 20) fills the pixels 8 to 11 by 18 to 21.
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y) {
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy <= r * r) image.BlendFillRect(x, y, 1, 1, colour, opacity);
        }
    }
}

// The selection from the current object to `index`, in either direction.
void SelectRange(TObjectList& objects, int index)
{
    const int current = objects.GetCurrentIndex();
    const int from = current < index ? current : index, to = current < index ? index : current;
    // Flags are only added, so objects selected earlier outside the range stay selected. With
    // current object 5 and a click on 2, objects 2 to 5 are flagged.
    for (int i = from; i <= to; ++i) objects.flags.SetAt(i, true);
    // The clicked object becomes current, so the next range starts from it.
    objects.SetCurrent(index);
    objects.ValidateSelection();
}

CMangaEngine* DocumentOf(CMangaView* view)
{
    return view ? view->engine : nullptr;
}

TObjectList* VectorsOf(CMangaView* view)
{
    CMangaEngine* document = DocumentOf(view);
    return document ? document->GetActiveVectors() : nullptr;
}

}  // namespace

void DrawListText(CImage32& image, const std::string& text, int x, int y, int size, bool bold, TBpp32 colour)
{
    CTextRender render;
    render.SetFont(kListFont, 128);
    render.SetSize(size);
    render.SetBold(bold);
    render.SetAntialias(true);
    render.SetColor(colour, kWhite);
    NRECT box;
    render.DrawText(TTextTarget{&image, nullptr}, text.c_str(), x, y, box, true);
}

CMangaViewObject::CMangaViewObject()
{
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(image.Create(1, 1));
}

void CMangaViewObject::SetKindIcon(const CImage32* icon, int slot)
{
    // Only the pointer is kept, so the icon must outlive this object. A slot out of range is
    // ignored.
    if (slot >= 0 && slot < kKindIcons) icons_[slot] = icon;
}

void CMangaViewObject::Resize(int width, int height)
{
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(image.Create(width, height));
}

std::string CMangaViewObject::Text(uint8_t id) const
{
    // Without a text source labels come out empty, and the rest of the list still draws.
    return uiText ? uiText(id) : std::string();
}

// Builds the kind's name, then its figures, then the antialias mark, for example "Frame (Width 3
// px 4 Vertex) (AA)" with English texts. Text objects leave early, because their antialiased form
// has a name of its own.
std::string CMangaViewObject::KindText(const CMangaVector& object) const
{
    const TMangaVectorProp& p = object.prop;
    const TKindRow* row = FindKindRow(p.kind);
    if (!row) return std::string();
    if (p.kind == kVectorText) return Text(p.antialias ? kTextTextAA : kTextText);
    std::string text = Text(row->text);
    // Ends with a space, so the vertex count can follow directly.
    const std::string width = Text(kTextWidth) + " " + std::to_string(p.lineWidth) + " px ";
    switch (row->figures) {
    case kVertexCount: text += " (" + std::to_string(object.vertices.size()) + " " + Text(kTextVertex) + ")"; break;
    case kWidthAndVertices:
        text += " (" + width + std::to_string(object.vertices.size()) + " " + Text(kTextVertex) + ")";
        break;
    case kWidthAndStrokePoints:
        text += " (" + width + std::to_string(object.strokePoints.size()) + " " + Text(kTextVertex) + ")";
        break;
    case kImageDepth: text += " (" + std::to_string(object.depth) + "bpp)"; break;
    case kNoFigures: break;
    }
    if (row->showsAntialias && p.antialias) text += " (AA)";
    return text;
}

// Gives the object under the pointer, or -1 outside the image or below the last row. With 5
// objects the top row is index 4, the fifth row is index 0 and a sixth would be -1.
int CMangaViewObject::RowAt(const TObjectList& objects) const
{
    if (pointerY < 0 || pointerY >= image.height) return -1;
    const int r = (scroll + pointerY) / kRowHeight;
    return r >= 0 && r < objects.count ? objects.count - 1 - r : -1;
}

// Gives the index a dragged row would land on, or -1. The result can be 0 or more without a drag
// in progress, so callers test the source as well.
int CMangaViewObject::DropIndex(const TObjectList& objects) const
{
    // A pointer still over the source row, or too close to the press height, counts as a click and
    // not a drag. Sideways movement is not considered.
    if (RowAt(objects) == source || std::abs(pointerY - pressY) < kDragThreshold) return -1;
    if (pointerY < 0 || pointerY >= image.height) return -1;
    // Half a row of slack towards the press point: the drop lands on a row
    // only once the pointer passed its middle.
    const int d = scroll + pointerY + (pointerY < pressY ? kRowHeight / 2 : -kRowHeight / 2);
    const int r = d / kRowHeight;
    return r >= 0 && r < objects.count ? objects.count - 1 - r : -1;
}

TObjectPage CMangaViewObject::Draw(CMangaView* view)
{
    // Comes first because everything drawn below relies on the source index being valid.
    EndDragIfLost(VectorsOf(view));
    if (!image.pixels) return kPageNone;
    image.Fill(kBackground);
    CMangaEngine* document = DocumentOf(view);
    if (!document) return kPageNone;
    CMangaLayer* layer = document->GetActiveLayer();
    // Reported as the information page although only the background has been painted.
    if (!layer) return kPageInfo;
    if (layer->kind == kLayerVector) {
        DrawRows(layer->objects);
        return kPageObjects;
    }
    // DrawInfoPage takes a const layer and reads its histograms, so they have to be brought up to
    // date here.
    layer->EnsureHistogram();
    DrawInfoPage(*layer);
    return kPageInfo;
}

// The list may have changed since the press, and the same index may now hold another object.
// Comparing the identity stored by MouseDown notices that and drops the drag.
void CMangaViewObject::EndDragIfLost(const TObjectList* objects)
{
    if (source < 0) return;
    const CMangaVector* pressed = objects ? objects->Get(source) : nullptr;
    if (!pressed || pressed->identity != sourceIdentity) source = -1;
}

void CMangaViewObject::DrawRows(const TObjectList& objects)
{
    const int hoverRow = RowAt(objects);
    const int drop = DropIndex(objects);
    // 0 is away from the eye column, 1 over it, and 2 over it with Ctrl held.
    const int eyeState = pointerX >= 0 && pointerX < kEyeWidth ? (keys.ctrl ? 2 : 1) : 0;
    // Rows move aside only for a drag with a target other than the current object.
    const bool dragLive = source != -1 && drop != -1 && drop != objects.GetCurrentIndex();
    // The row buffer, like the window one, stays 0 x 0 without memory.
    static_cast<void>(row_.Create(image.width, kRowHeight));
    for (int i = 0; i < objects.count; ++i) {
        const int top = kRowHeight * i - scroll;
        // Skips rows wholly outside the image. A row cut by its edge is still drawn.
        if (top + kRowHeight <= 0 || top >= image.height) continue;
        DrawRow(objects, objects.count - 1 - i, top, drop, dragLive, eyeState, hoverRow);
    }
    // Painted after the rows so that it floats above them. It follows the pointer, shifted right
    // by 50 pixels and measured from where the press began.
    if (dragLive && drag_.pixels) CopyImage32At(image, pointerX - pressX + 50, pointerY - 20, drag_);
}

// The row is composed in row_ and blended into the list in one step, so fading applies to the
// complete row, text and thumbnail included.
void CMangaViewObject::DrawRow(const TObjectList& objects, int index, int top, int drop, bool dragLive, int eyeState,
                               int hoverRow)
{
    const CMangaVector& object = *objects.Get(index);
    const int w = row_.width;
    const bool current = index == objects.GetCurrentIndex();
    row_.Fill(kWhite);
    if (objects.IsSelected(index)) row_.BlendFillRect(kEyeWidth, 0, w, kRowHeight, kBlue, 32);
    // Adds to the tint above, which makes a current and selected row darker than one that is
    // merely selected.
    if (current) row_.BlendFillRect(kEyeWidth, 0, w, kRowHeight, kBlue, 18);
    // Hover is not shown during a drag or over the eyes, where a click would not pick the row.
    if (hover == index && source == -1 && eyeState == 0) row_.BlendFillRect(kEyeWidth, 0, w, kRowHeight, kRed, 12);
    DrawRectOutline32(row_, 0, 0, kEyeWidth, kRowHeight, kBlack, kFrameOpacity);
    if (object.prop.visible) {
        BlendDisc(row_, 10, 20, 5.0, kBlack, 64);
        BlendDisc(row_, 10, 20, 2.5, kWhite, 96);
    }
    // Ctrl over the eyes toggles every other object: those rows light up.
    if ((eyeState == 1 && index == hoverRow) || (eyeState == 2 && index != hoverRow))
        row_.BlendFillRect(0, 0, kEyeWidth, kRowHeight, kRed, 12);
    DrawThumbnail(object);
    const TKindRow* kind = FindKindRow(object.prop.kind);
    if (kind && icons_[kind->iconSlot]) CopyImage32At(row_, 76, 4, *icons_[kind->iconSlot]);
    DrawListText(row_, KindText(object), 91, 4, 10, false, kBlack);
    DrawListText(row_, object.GetName(), 76, 20, 12, current, kBlack);
    DrawRectOutline32(row_, 0, 0, w, kRowHeight, kBlack, 255);

    TBltDesc desc;
    if (index == source && dragLive) {
        // Without memory the dragged row is not drawn (no pixels).
        static_cast<void>(drag_.CopyFrom(row_));
        desc.mode = kBlitMix;
        desc.opacity = kDragFade;
    }
    // Comes after the drag setting and replaces its opacity, so a cut row being dragged appears at
    // 196 and not at 64.
    if (object.prop.cutMark) {
        desc.mode = kBlitMix;
        desc.opacity = kCutFade;
    }
    int shift = 0;
    // Dragging object 4 onto 2 goes down the list, and rows 4, 3 and 2 move 10 pixels up. Dragging
    // 2 onto 4 moves the same rows down.
    if (dragLive && source < drop && source <= index && index <= drop) shift = kDragShift;
    if (dragLive && source > drop && drop <= index && index <= source) shift = -kDragShift;
    // Images and comic guides get no colour swatch at the right edge.
    if (object.prop.kind != kVectorImage && object.prop.kind != kVectorComicGuide) {
        row_.FillRect(w - 14, 26, 10, 10, kBackground);
        row_.FillRect(w - 13, 27, 8, 8, object.prop.color);
    }
    BlendImage32(image, desc, 0, top + shift, row_);
}

void CMangaViewObject::DrawThumbnail(const CMangaVector& object)
{
    const bool eight = object.GetThumbnailDepth() == 8;
    const int w = eight ? object.thumb8.width : object.thumb32.width;
    const int h = eight ? object.thumb8.height : object.thumb32.height;
    // Without a usable thumbnail its place stays empty, frame included.
    if ((eight ? !object.thumb8.pixels : !object.thumb32.pixels) || w < 1 || h < 1) return;
    // Centred on (42, 20), so a thumbnail of 32 x 30 starts at (26, 5).
    const int x0 = 42 - w / 2, y0 = 20 - h / 2;
    // The checker pattern shows through where the thumbnail is transparent.
    row_.FillCheckerRect(x0, y0, w, h, kWhite, 0xFFE0E0E0, 8, x0, y0);
    TBltDesc desc;
    if (eight) {
        desc.mode = kBlitMix;
        // An 8-bit thumbnail holds no colour of its own and is painted in the object's.
        desc.paintColor = object.prop.color;
        BlendImage8Into32(row_, desc, x0, y0, object.thumb8);
    } else {
        desc.mode = kBlitMixByAlpha;
        BlendImage32(row_, desc, x0, y0, object.thumb32);
    }
    DrawRectOutline32(row_, x0, y0, w, h, kBlack, kFrameOpacity);
}

// Returns the refresh mask for the caller's windows, 0 when nothing changed. The eye column
// toggles visibility and the rest of a row picks objects. Only a plain press on an unlocked layer
// starts a drag.
uint32_t CMangaViewObject::MouseDown(CMangaView* view, CMangaUndo* undo, int x, int y, TListKeys held)
{
    pressX = x;
    pressY = y;
    keys = held;
    pressed = true;
    // DblClick sets this flag, and the next call ends here without picking, toggling or starting a
    // drag.
    if (doubleClickPending) {
        doubleClickPending = false;
        pressed = false;
        return 0;
    }
    CMangaEngine* document = DocumentOf(view);
    CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    if (!layer || layer->kind != kLayerVector) return 0;
    TObjectList& objects = layer->objects;
    const int index = RowAt(objects);
    // A press below the last row redraws the list and keeps the selection.
    if (index < 0) {
        Draw(view);
        return 0;
    }
    uint32_t mask = 0;
    if (x >= kEyeWidth) {
        if (held.ctrl) {
            objects.SelectOrToggle(index, false);
        } else if (held.shift) {
            SelectRange(objects, index);
        } else {
            // Pressing the current object while no others are selected skips the call, as there is
            // nothing to change.
            if (index != objects.GetCurrentIndex() || objects.CountSelected() > 1) objects.SelectOnly(index);
            if (!layer->prop.locked) {
                source = index;
                // Stored along with the index so that EndDragIfLost can tell whether the index
                // still means this object.
                sourceIdentity = objects.Get(index)->identity;
            }
        }
        mask |= RefreshForChange(kChangeObjectPick);
    } else {
        mask |= RefreshForChange(ToggleObjectShown(*document, undo, index, held.ctrl));
        // Showing or hiding an object changes the picture, so the vector layers are rendered
        // again. A mere pick skips this.
        view->RenderVectorLayers(false, -1);
    }
    Draw(view);
    return mask;
}

uint32_t CMangaViewObject::MouseMove(CMangaView* view, int x, int y, TListKeys held)
{
    // The pointer must be stored before RowAt is called, since RowAt reads it from here.
    pointerX = x;
    pointerY = y;
    keys = held;
    // All hover marks are cleared first, so a change of layer kind leaves none behind from the
    // kind before.
    hover = band32 = band8 = band1 = -1;
    CMangaEngine* document = DocumentOf(view);
    const CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    if (layer && layer->kind == kLayerVector) hover = RowAt(layer->objects);
    if (layer && layer->kind != kLayerVector && x >= 0 && x < image.width) {
        // 0 is the first band, 1 the second and -1 neither. A 1-bit layer has just the first, so a
        // 1 becomes -1 for it below.
        const int band = y >= 0 && y < kBandHeight ? 0 : (y >= kBandHeight && y < 2 * kBandHeight ? 1 : -1);
        if (layer->kind == kLayer32)
            band32 = band;
        else if (layer->kind == kLayer8)
            band8 = band;
        else
            band1 = band == 0 ? 0 : -1;
    }
    Draw(view);
    return 0;
}

// Ends the drag and reorders when there is a valid target. Without an undo history nothing is
// moved.
uint32_t CMangaViewObject::MouseUp(CMangaView* view, CMangaUndo* undo)
{
    pressed = false;
    CMangaEngine* document = DocumentOf(view);
    TObjectList* objects = VectorsOf(view);
    EndDragIfLost(objects);
    // Has to be worked out before source is cleared, because DropIndex compares the row under the
    // pointer with it.
    const int drop = objects ? DropIndex(*objects) : -1;
    const int dragged = source;
    // Cleared before the redraw below, so the list is painted without the floating row and the
    // shifted rows.
    source = -1;
    if (drop == -1 || dragged == -1 || dragged == drop || !undo) return 0;
    const uint32_t change = MoveObject(*document, undo, dragged, drop);
    Draw(view);
    view->UpdateViewport(true, false, -1);
    return RefreshForChange(change);
}

// Returns the index of the object under the pointer, or -1 over the eye column, below the rows or
// without a vector layer. The position is the one the last MouseMove stored.
int CMangaViewObject::DblClick(CMangaView* view, CMangaUndo* undo)
{
    doubleClickPending = true;
    if (pointerX < kEyeWidth) {
        MouseDown(view, undo, pointerX, pointerY, keys);
        return -1;
    }
    const TObjectList* objects = VectorsOf(view);
    return objects ? RowAt(*objects) : -1;
}

}  // namespace vorn
