/*
 * Paints the fills of the current vector object as a list and turns mouse input into selecting,
 * switching and reordering them. MouseMove and MouseUp store the pointer position, from which
 * RowAt finds the entry; MouseDown remembers the pressed entry, Draw shows the drag while one is
 * pressed, and MouseUp carries out the move. Edits go through the fill commands with the target's
 * undo, and the handlers return the refresh mask for the caller. The last entry is shown at the
 * top.
 */
#include "layerpanels/filler_list.h"

#include "brush/dab_disc.h"
#include "brush/gradient_preview.h"
#include "commands/edit_change.h"
#include "commands/fill_edits.h"
#include "document/manga_engine.h"
#include "foundation/ui_text_id.h"
#include "vector/text_render.h"
#include "view/manga_view.h"

namespace vorn {

namespace {

constexpr TBpp32 kGrey = 0xFF808080u, kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;
constexpr TBpp32 kBlue = 0xFF0000FFu, kRed = 0xFFFF0000u;
constexpr int32_t kSwatch = 30, kSwatchLeft = 25, kSwatchTop = 5;
constexpr int32_t kPictureCentreX = 40, kPictureCentreY = 20;
constexpr int32_t kTextLeft = 68, kFirstTextTop = 5, kSecondTextTop = 20, kFontSize = 10;
constexpr int32_t kDragShift = 10, kDragFade = 64;

// Interface texts of the gradient wraps, by wrap.
constexpr uint8_t kWrapTexts[] = {kTextClamp, kTextRepeat, kTextMirror};

void DrawDisc(CImage32& image, double radius, TBpp32 colour, uint8_t opacity)
{
    TDabColorInfo info;
    info.color = colour;
    info.opacity = opacity;
    DrawDot32(image, CMangaViewFiller::kLeftColumn / 2.0, kPictureCentreY, radius, info);
}

void DrawLabel(CImage32& image, const std::string& text, int32_t y, bool bold)
{
    CTextRender render;
    render.SetSize(kFontSize);
    render.SetBold(bold);
    TTextTarget target;
    target.image32 = &image;
    NRECT box;
    render.DrawText(target, text.c_str(), kTextLeft, y, box, true);
}

}  // namespace

// Null without a document, on a layer that is not a vector layer and on one without objects, so
// callers need only this one check.
CMangaVector* TFillerTarget::Object() const
{
    CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    if (!layer || layer->kind != kLayerVector || layer->objects.count == 0) return nullptr;
    return layer->objects.Get(layer->objects.GetCurrentIndex());
}

// Points into the object itself, so a change made through it changes the document directly.
TFillerEntries* TFillerTarget::Fills() const
{
    CMangaVector* object = Object();
    return object ? &object->filler.entries : nullptr;
}

bool TFillerTarget::Editable() const
{
    const CMangaLayer* layer = document ? document->GetActiveLayer() : nullptr;
    return layer && !layer->prop.locked;
}

void TFillerTarget::RenderView() const
{
    if (view) view->UpdateViewport(true, false, -1);
}

void CMangaViewFiller::Resize(int32_t width, int32_t height)
{
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(listImage.Create(width > 0 ? width : 1, height > 0 ? height : 1));
}

int32_t CMangaViewFiller::RowAt(const TFillerEntries* fills) const
{
    if (!fills) return -1;
    const int32_t r = (pointerY + scroll) / kRowHeight;
    // Rows run against the entry order: with 3 fills, row 0 is entry 2 and row 2 is entry 0, while
    // row 3 lies below the list and gives -1.
    return r < 0 || r >= fills->count ? -1 : fills->count - 1 - r;
}

void CMangaViewFiller::DrawRow(const CFillerInfo& entry, bool current, bool hovered, CImage32& row) const
{
    const int32_t w = row.width;
    // The row image is reused from entry to entry, so it is wiped first; the tints come next and
    // lie beneath pictures and labels.
    row.Fill(kWhite);
    if (current) row.BlendFillRect(0, 0, w, kRowHeight, kBlue, 32);
    if (hovered) row.BlendFillRect(kLeftColumn, 0, w - kLeftColumn, kRowHeight, kRed, 24);
    DrawRectOutline32(row, 0, 0, kLeftColumn, kRowHeight - 1, kBlack, 128);
    if (entry.enabled) {
        DrawDisc(row, 5.0, kBlack, 64);
        DrawDisc(row, 2.5, kWhite, 96);
    }
    std::string first, second;
    if (entry.kind == CFillerInfo::kTexture) {
        first = Text(kTextTexture);
        second = Text(kTextRepeat);
        const CImage32& picture = entry.texture.texture;
        // Centres the texture on the spot the gradient swatch takes: a 30 x 30 picture lands at
        // 25, 5.
        const int32_t x = kPictureCentreX - picture.width / 2, y = kPictureCentreY - picture.height / 2;
        CopyImage32At(row, x, y, picture);
        DrawRectOutline32(row, x, y, picture.width, picture.height, kBlack, 128);
    } else if (entry.kind == CFillerInfo::kGradient) {
        CImage32 swatch(kSwatch, kSwatch);
        DrawGradientPreview(swatch, entry.gradient);
        CopyImage32At(row, kSwatchLeft, kSwatchTop, swatch);
        first = Text(entry.gradient.shape == TFillerGradient::kLinear ? kTextLinearGradient : kTextRadialGradient);
        // The check keeps the index within the text table; for a wrap beyond it the second label
        // stays empty.
        if (entry.gradient.wrap <= TFillerGradient::kMirror) second = Text(kWrapTexts[entry.gradient.wrap]);
    }
    DrawLabel(row, first, kFirstTextTop, current);
    DrawLabel(row, second, kSecondTextTop, false);
    DrawRectOutline32(row, 0, 0, w - 1, kRowHeight - 1, kBlack, 255);
}

void CMangaViewFiller::Draw(const TFillerEntries* fills)
{
    listImage.Fill(kGrey);
    if (!fills) return;
    const int32_t hover = RowAt(fills), drop = hover;
    // A press makes its entry current, so a drag shows only once the pointer is over a different
    // row.
    const bool dragLive = pressed != -1 && drop != -1 && drop != fills->GetCurrentIndex();
    CImage32 row(listImage.width, kRowHeight);
    for (int32_t i = 0; i < fills->count; ++i) {
        const int32_t index = fills->count - 1 - i;
        const int32_t top = kRowHeight * i - scroll;
        if (top + kRowHeight <= 0 || top >= listImage.height) continue;
        const CFillerInfo* entry = fills->Get(index);
        if (!entry) continue;
        const bool current = index == fills->GetCurrentIndex();
        DrawRow(*entry, current, hover == index && !current && pressed == -1, row);
        TBltDesc blit;
        if (index == pressed && dragLive) {
            // Copied at full strength before the row is blended faded into the list; this copy
            // follows the pointer.
            static_cast<void>(dragImage.Create(row.width, kRowHeight));  // 0 x 0, not drawn, without memory
            CopyImage32At(dragImage, 0, 0, row);
            blit.mode = kBlitMix;
            blit.opacity = kDragFade;
        }
        int32_t shift = 0;
        // Entries from the pressed one to the drop target step aside. Dragging entry 0 onto entry
        // 2 moves up the list, so rows 0 to 2 shift down by 10 pixels; the opposite drag shifts
        // them up.
        if (dragLive && pressed < drop && pressed <= index && index <= drop) shift = kDragShift;
        if (dragLive && drop < pressed && drop <= index && index <= pressed) shift = -kDragShift;
        BlendImage32(listImage, blit, 0, top + shift, row);
    }
    // Drawn after the loop so that the carried row lies over the others.
    if (dragLive) CopyImage32At(listImage, pointerX - 10, pointerY - 10, dragImage);
}

uint32_t CMangaViewFiller::MouseDown(const TFillerTarget& target, int32_t x, int32_t y, bool left)
{
    pressX = x;
    pressY = y;
    // The first press after DblClick is swallowed, so it neither switches a fill nor begins a
    // drag.
    if (doubleClickPending) {
        doubleClickPending = false;
        return 0;
    }
    TFillerEntries* fills = target.Fills();
    if (!fills) return 0;
    uint32_t mask = 0;
    // Uses the position stored by the last move or release, not this call's y, so a MouseMove to
    // the spot has to come first.
    const int32_t index = RowAt(fills);
    if (index != -1 && left) {
        fills->SetCurrent(index);
        // On a locked layer a fill can still be picked, but pressed stays unset, so no drag can
        // follow.
        if (!target.Editable()) {
            Draw(fills);
            return RefreshForChange(kChangeObjectPick);
        }
        pressed = index;
        if (x < kLeftColumn) {
            mask |= RefreshForChange(ToggleFillEnabled(*target.document, target.undo, index));
            target.RenderView();
        }
        mask |= RefreshForChange(kChangeObjectPick);
    }
    Draw(fills);
    return mask;
}

uint32_t CMangaViewFiller::MouseMove(const TFillerEntries* fills, int32_t x, int32_t y)
{
    pointerX = x;
    pointerY = y;
    Draw(fills);
    return 0;
}

uint32_t CMangaViewFiller::MouseUp(const TFillerTarget& target, int32_t x, int32_t y, bool)
{
    pointerX = x;
    pointerY = y;
    TFillerEntries* fills = target.Fills();
    if (!fills) return 0;
    uint32_t mask = 0;
    const int32_t drop = RowAt(fills);
    // The list may have changed since the press, so the pressed index is checked again before the
    // move.
    if (drop != -1 && pressed != -1 && drop != pressed && fills->Holds(pressed)) {
        mask = RefreshForChange(MoveFill(*target.document, target.undo, pressed, drop));
        target.RenderView();
    }
    // Cleared before drawing, or the repaint would still show the drag.
    pressed = -1;
    Draw(fills);
    return mask;
}

int32_t CMangaViewFiller::DblClick(const TFillerEntries* fills)
{
    // Set even when the double click hits no entry, since the flag concerns the next press. The
    // left column gives -1 because presses there switch the fill on or off.
    doubleClickPending = true;
    return pointerX > kLeftColumn - 1 && fills ? RowAt(fills) : -1;
}

}  // namespace vorn
