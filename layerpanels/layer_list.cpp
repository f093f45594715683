/*
 * Shows a layer stack as rows and turns pointer input into edits of it. Layer 0 is the bottom row,
 * so row numbers and layer indexes run in opposite directions. RowAt and DropIndex work from the
 * pointer that the last MouseMove stored, not from the coordinates of a press or release, so a
 * move has to be reported before either. MouseDown picks up a layer in source_, Draw previews the
 * drop from that state, and MouseUp performs the move and clears it. A null view counts as zero
 * layers, which keeps the later uses of the document from being reached.
 */
#include "layerpanels/layer_list.h"

#include "brush/dab_color_info.h"
#include "brush/dab_disc.h"
#include "commands/edit_change.h"
#include "commands/layer_list_edits.h"
#include "document/manga_engine.h"
#include "foundation/image8.h"
#include "foundation/ui_text_id.h"
#include "platform/key_state.h"
#include "platform/system_hooks.h"
#include "vector/text_render.h"
#include "view/manga_view.h"

namespace vorn {

namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kBlue = 0xFF0000FFu, kRed = 0xFFFF0000u;
constexpr TBpp32 kCheckerGrey = 0xFFE0E0E0u;
constexpr int kActiveTint = 48, kHoverTint = 12, kFrameOpacity = 128, kDragOpacity = 64, kDragShift = 10;
constexpr int kThumbCentreX = 47, kThumbCentreY = 25;
constexpr int kIconX = 78, kIconY = 5, kKindTextX = 94, kKindTextY = 5, kNameTextX = 78, kNameTextY = 24;
constexpr int kKindTextHeight = 12, kNameTextHeight = 14;
// Texts too wide for the row are set smaller, down to this height, and keep
// this much room before the row's right edge.
constexpr int kMinTextHeight = 9, kTextRightMargin = 3;

// Eye states of the painting: the pointer outside the eye column, inside it,
// inside it with Ctrl held (every other row's eye would turn).
enum : int { kEyeOutside = 0, kEyeOver = 1, kEyeOthers = 2 };

// Icon slot and kind text of each layer kind (1-bit, 8-bit, 32-bit, vector).
constexpr int kIconSlotOfKind[] = {2, 1, 0, 3};
constexpr const char* kKindText[] = {"1bpp", "8bpp", "32bpp", "Vector"};
// Interface texts of the blend modes normal, multiply, add, inverse.
constexpr uint8_t kModeTextId[] = {kTextModeTagNormal, kTextModeTagMultiply, kTextModeTagAdd, kTextModeTagInverse};

CMangaEngine* DocumentOf(const CMangaView* view) { return view ? view->engine : nullptr; }

int LayerCount(const CMangaView* view)
{
    const CMangaEngine* document = DocumentOf(view);
    return document ? document->layers.count : 0;
}

// The tile count is widened to 64 bits before the multiplication, so the product is not limited to
// the range of int. Vector layers would fall into the 1-bit case, but LayerRowNameText returns
// their object count before it gets here.
int64_t LayerTileBytes(const CMangaLayer& layer)
{
    switch (layer.kind) {
    case kLayer32: return int64_t{layer.image32.CountTiles()} * CImageTile32::kTileBytes;
    case kLayer8: return int64_t{layer.image8.CountTiles()} * CImageTile8::kTileBytes;
    default: return int64_t{layer.image1.CountTiles()} * CImageTile1::kTileBytes;
    }
}

// Draws the text at (x, y) at the given height, or smaller when it would
// run past the row's right edge, so that it shows whole where it can.
void DrawText(CImage32& row, const std::string& text, int x, int y, int height, bool bold)
{
    CTextRender render;
    render.SetBold(bold);
    NRECT box;
    // Each round only measures, with an empty target, and shrinks the text by one until its right
    // edge fits; in a row 200 wide it must end by x 197. At kMinTextHeight the loop stops even if
    // the text is still too wide.
    for (;; --height) {
        render.SetSize(height);
        render.DrawText(TTextTarget{}, text.c_str(), x, y, box, false);
        if (height <= kMinTextHeight || box.x + box.width <= row.width - kTextRightMargin) break;
    }
    TTextTarget target;
    target.image32 = &row;
    render.DrawText(target, text.c_str(), x, y, box, true);
}

void DrawDisc(CImage32& row, double radius, TBpp32 colour, uint8_t opacity)
{
    TDabColorInfo info;
    info.color = colour;
    info.opacity = opacity;
    DrawDot32(row, CMangaViewLayer::kEyeWidth / 2, kThumbCentreY, radius, info);
}

// The layer's thumbnail over a checkerboard, framed, centred in the row's
// thumbnail box.
void DrawThumbnail(CImage32& row, const CMangaLayer& layer)
{
    // The size of thumbnail32 also places the checkerboard and frame for layers that draw
    // thumbnail8. A thumbnail 40 wide starts at 47 - 20 = 27.
    const int w = layer.thumbnail32.width, h = layer.thumbnail32.height;
    const int x0 = kThumbCentreX - w / 2, y0 = kThumbCentreY - h / 2;
    row.FillCheckerRect(x0, y0, w, h, kWhite, kCheckerGrey, 8, 0, 0);
    TBltDesc desc;
    desc.mode = kBlitMixByAlpha;
    // These two kinds are drawn from the 8-bit thumbnail in the layer's own paint colour; the
    // others bring their colours with them.
    if (layer.kind == kLayer1 || layer.kind == kLayer8) {
        desc.paintColor = layer.prop.color;
        BlendImage8Into32(row, desc, x0, y0, layer.thumbnail8);
    } else {
        BlendImage32(row, desc, x0, y0, layer.thumbnail32);
    }
    DrawRectOutline32(row, x0, y0, w, h, kBlack, kFrameOpacity);
}

}  // namespace

// The index must name an existing layer, because the result of GetLayer is used without a test;
// the same holds for LayerRowNameText.
std::string LayerRowKindText(const CMangaEngine& document, int index, const std::string& modeText)
{
    const CMangaLayer& layer = *document.GetLayer(index);
    // The mask keeps the lookup inside the four-entry table whatever the kind holds.
    std::string text = kKindText[layer.kind & 3];
    if (layer.kind == kLayer8 && layer.prop.halftoneType != kHalftoneNone)
        text += "(" + std::to_string(layer.prop.halftoneLine) + "L)";
    text += " " + modeText + " ";
    text += std::to_string(layer.prop.alpha * 100 / 255) + "% ";
    return text;
}

std::string LayerRowNameText(const CMangaEngine& document, int index)
{
    const CMangaLayer& layer = *document.GetLayer(index);
    if (layer.kind == kLayerVector) return layer.prop.name + " (" + std::to_string(layer.objects.count) + "obj)";
    // Whole kilobytes, truncated, so a layer with less than 1024 bytes of tiles shows 0KB.
    return layer.prop.name + " (" + std::to_string(LayerTileBytes(layer) / 1024) + "KB)";
}

// The bar is kept by pointer and read at each GetScroll, so it must outlive its use by the list.
// Without one the list stays at scroll 0.
void CMangaViewLayer::Attach(CListScroll* scrollBar, int32_t top)
{
    scrollBar_ = scrollBar;
    top_ = top;
}

int CMangaViewLayer::SetKindIcon(const CImage32* image, int slot)
{
    // Only the pointer is kept, so the image must stay alive as long as rows are drawn with it.
    if (slot >= 0 && slot < kIconSlots) icons_[slot] = image;
    return slot;
}

void CMangaViewLayer::Resize(CMangaView* view, int width, int height)
{
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(image_.Create(width, height));
    // The list passes its layer count to the bar only here, so Resize has to run again after
    // layers are added or removed, or the scroll range goes stale.
    if (scrollBar_) scrollBar_->Setup(LayerCount(view), kRowHeight, height);
}

int CMangaViewLayer::RowAt(const CMangaView* view) const
{
    if (pointerY_ < 0 || pointerY_ >= image_.height) return -1;
    const int count = LayerCount(view);
    // With 4 layers, scroll 60 and the pointer at y 50, the row is 110 / 50 = 2 and the layer is 4
    // - 1 - 2 = 1.
    const int r = (GetScroll() + pointerY_) / kRowHeight;
    return r < 0 || r >= count ? -1 : count - 1 - r;
}

// Nothing lands while the pointer is still on the source row, has moved less than kDragThreshold
// vertically or is outside the list. The result can be a row even when no drag is running, so
// callers must test source_ as well.
int CMangaViewLayer::DropIndex(const CMangaView* view) const
{
    if (RowAt(view) == source_) return -1;
    const int distance = pointerY_ - pressY_;
    if (distance < kDragThreshold && distance > -kDragThreshold) return -1;
    if (pointerY_ < 0 || pointerY_ >= image_.height) return -1;
    // The drop row is taken half a row towards the press point, so that a
    // layer lands beside the row it was dragged onto, not past it.
    int d = GetScroll() + pointerY_;
    // A press at y 75 dragged down to 160, without scroll, gives 135 and so row 2, although the
    // pointer is over row 3. Dragged up from 125 to 40 it gives 65 and so row 1, not row 0.
    d += pointerY_ < pressY_ ? kDragThreshold : -kDragThreshold;
    const int count = LayerCount(view);
    const int r = d / kRowHeight;
    // A negative d needs its own test, since division truncates towards zero and -10 / 50 would
    // pass as row 0.
    return d < 0 || r >= count ? -1 : count - 1 - r;
}

std::string CMangaViewLayer::ModeText(int mode) const
{
    return uiText_ && mode >= 0 && mode <= 3 ? uiText_(kModeTextId[mode]) : std::string();
}

void CMangaViewLayer::DrawRowTexts(CImage32& row, const CMangaEngine& document, int index) const
{
    const CMangaLayer& layer = *document.GetLayer(index);
    if (const CImage32* icon = icons_[kIconSlotOfKind[layer.kind & 3]]) CopyImage32At(row, kIconX, kIconY, *icon);
    DrawText(row, LayerRowKindText(document, index, ModeText(layer.prop.mode)), kKindTextX, kKindTextY,
             kKindTextHeight, false);
    DrawText(row, LayerRowNameText(document, index), kNameTextX, kNameTextY, kNameTextHeight,
             index == document.layers.GetCurrentIndex());
}

// Paints back to front over a full white fill, so one row image can serve for row after row
// without leftovers. The active and hover tints go down before the thumbnail and the texts, which
// therefore keep their own colours.
void CMangaViewLayer::DrawRow(CImage32& row, const CMangaEngine& document, int index, int eyeState,
                              int hoverRow) const
{
    const CMangaLayer& layer = *document.GetLayer(index);
    const int w = row.width;
    row.Fill(kWhite);
    if (index == document.layers.GetCurrentIndex()) row.BlendFillRect(kEyeWidth, 0, w, kRowHeight, kBlue, kActiveTint);
    // The row tint gives way during a drag and while the pointer is in the eye column, where the
    // eye cell is tinted instead.
    if (hover_ == index && source_ == -1 && eyeState == kEyeOutside)
        row.BlendFillRect(kEyeWidth, 0, w, kRowHeight, kRed, kHoverTint);
    DrawRectOutline32(row, 0, 0, kEyeWidth, kRowHeight, kBlack, kFrameOpacity);
    if (layer.prop.visible) {
        DrawDisc(row, 5.0, kBlack, 64);
        DrawDisc(row, 2.5, kWhite, 96);
    }
    // Previews what a press would toggle: this row's eye, or with Ctrl the eyes of the other rows.
    if ((eyeState == kEyeOver && index == hoverRow) || (eyeState == kEyeOthers && index != hoverRow))
        row.BlendFillRect(0, 0, kEyeWidth, kRowHeight, kRed, kHoverTint);
    DrawThumbnail(row, layer);
    DrawRowTexts(row, document, index);
    DrawRectOutline32(row, 0, 0, w, kRowHeight, kBlack, 255);
    // A swatch in the lower right corner appears only for a paint colour other than black; the
    // 12-pixel square behind it leaves a one-pixel border.
    if ((layer.kind == kLayer1 || layer.kind == kLayer8) && layer.prop.color != kBlack) {
        row.BlendFillRect(w - 16, 34, 12, 12, kBackground, 255);
        row.BlendFillRect(w - 15, 35, 10, 10, layer.prop.color, 255);
    }
}

// Paints from the stored pointer, press and drag state and changes none of it, so it can be called
// at any time after Resize.
void CMangaViewLayer::Draw(CWindowSurface* window, CMangaView* view)
{
    image_.Fill(kBackground);
    const CMangaEngine* document = DocumentOf(view);
    const int count = LayerCount(view);
    const int hoverRow = RowAt(view);
    const int drop = DropIndex(view);
    const int eyeState = pointerX_ < 0 || pointerX_ >= kEyeWidth ? kEyeOutside
                         : IsKeyDown(kVkControl)                   ? kEyeOthers
                                                                   : kEyeOver;
    const int w = image_.width;
    CImage32 row(w, kRowHeight), dragged(w, kRowHeight);
    bool dragLive = false;
    const int scroll = GetScroll();
    for (int i = 0; i < count; ++i) {
        const int index = count - 1 - i;
        const int y = kRowHeight * i - scroll;
        if (!image_.ClipRect(0, y, w, kRowHeight)) continue;
        // Thumbnails are brought up to date only for rows that reach the visible area. The view
        // cannot be null here, because the loop runs only when there are layers.
        view->engine->GetLayer(index)->EnsureThumbnail();
        DrawRow(row, *document, index, eyeState, hoverRow);
        TBltDesc desc;
        // The picked-up row stays in place, faded, and a full copy is kept for the pointer.
        // MouseDown activates the layer it picks up, so a drop on the current index means the
        // layer would stay where it is, and no copy is shown.
        if (index == source_ && drop != -1 && drop != document->layers.GetCurrentIndex()) {
            CopyImage32At(dragged, 0, 0, row);
            dragLive = true;
            desc.mode = kBlitMix;
            desc.opacity = kDragOpacity;
        }
        int shift = 0;
        // The rows from source to drop move 10 pixels to hint at the new order. From 1 to 3 the
        // layer goes up the stack, so rows 1 to 3 shift down; from 3 to 1 they shift up.
        if (source_ != -1 && drop != -1) {
            if (source_ < drop && source_ <= index && index <= drop) shift = kDragShift;
            if (source_ > drop && drop <= index && index <= source_) shift = -kDragShift;
        }
        BlendImage32(image_, desc, 0, y + shift, row);
    }
    // Drawn after the loop so that it lies above all rows. It is centred vertically on the pointer
    // and follows the horizontal drag distance from an inset of 50 pixels.
    if (dragLive) CopyImage32At(image_, pointerX_ - pressX_ + kRowHeight, pointerY_ - kRowHeight / 2, dragged);
    image_.PaintToWindow(window, 0, top_);
}

uint32_t CMangaViewLayer::MouseDown(CWindowSurface* window, CMangaView* view, CMangaUndo* undo, int x, int y,
                                   int button)
{
    pressX_ = x;
    pressY_ = y;
    pressed_ = true;
    // The press that belongs to a double click is swallowed, so it neither toggles an eye nor
    // starts a drag.
    if (dblClickPending_) {
        dblClickPending_ = false;
        pressed_ = false;
        return 0;
    }
    uint32_t mask = 0;
    const int index = RowAt(view);
    CMangaEngine* document = DocumentOf(view);
    // A valid index also proves that the document exists. Buttons other than the left one only
    // repaint.
    if (index != -1 && button == 0) {
        if (x >= kEyeWidth) {
            const TCursorHandle cursor = BeginWaitCursor();
            mask |= RefreshForChange(ActivateLayer(*document, index));
            EndWaitCursor(cursor);
            source_ = index;
        } else {
            const bool others = IsKeyDown(kVkControl);
            // The kind is read before the toggle. With Ctrl the other layers change, and vector
            // layers may be among them, so the vector layers are rendered again in that case too.
            const bool rerender = others || document->GetLayer(index)->kind == kLayerVector;
            mask = RefreshForChange(others ? ToggleOtherLayersShown(*document, index)
                                           : ToggleLayerShown(*document, undo, index));
            if (rerender) {
                const TCursorHandle cursor = BeginWaitCursor();
                view->RenderVectorLayers(false, -1);
                EndWaitCursor(cursor);
            }
        }
    }
    Draw(window, view);
    return mask;
}

uint32_t CMangaViewLayer::MouseMove(CMangaView* view, int x, int y)
{
    pointerX_ = x;
    pointerY_ = y;
    // The hover row changes only here, so when the pointer leaves, a move with y outside the list
    // is needed to clear it.
    hover_ = RowAt(view);
    return 0;
}

uint32_t CMangaViewLayer::MouseUp(CWindowSurface* window, CMangaView* view, CMangaUndo* undo, int, int, int)
{
    uint32_t mask = 0;
    // The drop must be worked out before source_ is cleared, because DropIndex compares against
    // it.
    const int drop = DropIndex(view);
    // The drop can equal the source: a press at 75 released at 110 gives 85, which is the same
    // row, and nothing moves.
    if (drop != -1 && source_ != -1 && source_ != drop) {
        const TCursorHandle cursor = BeginWaitCursor();
        mask = RefreshForChange(MoveLayer(*DocumentOf(view), undo, source_, drop));
        EndWaitCursor(cursor);
    }
    source_ = -1;
    pressed_ = false;
    if (drop != -1) Draw(window, view);
    return mask;
}

// Clears the state without repainting, so a drag picture stays on screen until the next Draw.
void CMangaViewLayer::EndLostPress()
{
    source_ = -1;
    pressed_ = false;
}

int CMangaViewLayer::DblClick(CWindowSurface* window, CMangaView* view, CMangaUndo* undo)
{
    dblClickPending_ = true;
    // In the eye column this MouseDown call only uses up the pending flag, so the next press acts
    // normally and toggles the eye. Elsewhere the flag stays set and the next press is swallowed.
    if (pointerX_ < kEyeWidth) {
        MouseDown(window, view, undo, pointerX_, pointerY_, 0);
        return -1;
    }
    return RowAt(view);
}

}  // namespace vorn
