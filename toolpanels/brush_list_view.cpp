/*
 * Paints a set of brushes as a grid of cells and the selected brush's sample stroke as a preview,
 * and turns pointer events into selections and reorders. The grid object keeps the selection,
 * hover and drag, while this view supplies the brush count and the cell painting. Selection
 * changes go through Select, which also redraws the preview. The mouse handlers report a change in
 * their result and leave applying the brush to the caller. A list must be attached before a
 * selection can find a brush.
 */
#include "toolpanels/brush_list_view.h"

#include <cmath>

#include "brush/dab_disc.h"
#include "brush/manga_brush.h"
#include "foundation/text_convert.h"
#include "platform/tick_clock.h"
#include "vector/text_render.h"

namespace vorn {

namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kRed = 0xFFFF0000u;
constexpr TBpp32 kCellEraser = 0xFFA0A0A0u;
constexpr TBpp32 kOuterDisc = 0xFF808080u, kOuterDiscEraser = 0xFFC0C0C0u;
// The discs are centred at (x + 20, y + 30), so a radius of 18 leaves 2 pixels to either side of a
// 40-pixel cell and stays below the top 12 rows.
constexpr double kMaxDiscRadius = 18.0;
constexpr int kDisabledFade = 192, kFrameOpacity = 128, kTintFrameOpacity = 196;

struct TKindTint {
    int32_t kind;
    TBpp32 colour;
};
constexpr TKindTint kKindTints[] = {{kBrushPen, 0xFF303030u},        {kBrushEraser, 0xFFFFFFFFu},
                                    {kBrushWatercolor, 0xFF83E6FFu}, {kBrushAirbrush, 0xFFD0D0D0u},
                                    {kBrushEdgePen, 0xFF1BBB00u}};

void DrawDisc(CImage32& image, double cx, double cy, double r, TBpp32 colour, uint8_t opacity)
{
    TDabColorInfo info;
    info.color = colour;
    info.opacity = opacity;
    DrawDot32(image, cx, cy, r, info);
}

}  // namespace

TBpp32 BrushKindTint(int32_t kind)
{
    for (const TKindTint& t : kKindTints) {
        if (t.kind == kind) return t.colour;
    }
    // A kind without an entry is white, the same as the eraser.
    return kWhite;
}

std::string BrushCellLabel(const CBrushInfo& brush)
{
    // Both branches truncate, so a size is not shown larger than it is: 12.57 gives 12.5, 99.96
    // gives 99.9 and 100.7 gives 100.
    const double whole = std::trunc(brush.size);
    if (whole > 99) return IntToString(static_cast<int32_t>(whole));
    return DoubleToString(std::trunc(brush.size * 10.0) / 10.0);
}

void DrawBrushCell(CImage32& image, const CBrushInfo& brush, int32_t x, int32_t y)
{
    const bool eraser = brush.IsEraser();
    const int32_t bx = x + 1, by = y + 1, bw = CMangaBrushListView::kCellWidth - 2, bh = CListGrid::kRowPitch - 2;
    image.FillRect(bx, by, bw, bh, eraser ? kCellEraser : kWhite);
    // A cell wholly outside the image ends here and skips the costlier discs and text.
    if (bx + bw <= 0 || by + bh <= 0 || bx >= image.width || by >= image.height) return;

    double r1 = brush.GetWidth(1.0) / 2, r0 = brush.GetWidth(0.0) / 2;
    // Both radii shrink by the same factor, which keeps their ratio visible: 90 and 45 become 18
    // and 9.
    if (r1 > kMaxDiscRadius) {
        r0 *= kMaxDiscRadius / r1;
        r1 = kMaxDiscRadius;
    }
    // The clamp comes before the cast because a double outside the range of uint8_t has no defined
    // conversion. An alpha of 0.5 gives 127.
    const auto opacity = static_cast<uint8_t>(std::clamp(brush.alpha, 0.0, 1.0) * 255);
    DrawDisc(image, x + 20, y + 30, r1, eraser ? kOuterDiscEraser : kOuterDisc, opacity);
    // Drawn second so that it lies on top of the full-pressure disc, which would otherwise cover
    // it.
    DrawDisc(image, x + 20, y + 30, r0, eraser ? kWhite : kBlack, opacity);

    CTextRender text;
    text.textColor = brush.size != brush.R ? kRed : kBlack;
    NRECT box;
    text.DrawText(TTextTarget{&image, nullptr}, BrushCellLabel(brush).c_str(), x + 12, y + 1, box, true);

    image.BlendFillRect(x + 2, y + 2, 8, 8, BrushKindTint(brush.type), 255);
    DrawRectOutline32(image, x + 2, y + 2, 8, 8, kBlack, kTintFrameOpacity);
}

CMangaBrushListView::CMangaBrushListView() { NewSeed(); }

// Leaves the selection and the preview as they were, so a caller that changes the set must call
// Select afterwards.
void CMangaBrushListView::Attach(int32_t topOffset, TBrushList* brushes)
{
    grid.topOffset = topOffset;
    brushes_ = brushes;
}

CBrushInfo* CMangaBrushListView::Selected() const
{
    // The index is checked against the current count because the list can shrink before the next
    // Select, as it does when the picker removes a record.
    const int32_t i = grid.selected;
    return i >= 0 && i < Count() ? (*brushes_)[i].get() : nullptr;
}

void CMangaBrushListView::Resize(int32_t width, int32_t height, int32_t previewWidth, int32_t previewHeight)
{
    // Window buffers: without memory they stay 0 x 0 and draw nothing.
    static_cast<void>(list.Create(width, height));
    static_cast<void>(preview.Create(previewWidth, previewHeight));
    UpdatePreview();
}

void CMangaBrushListView::Draw(bool disabled)
{
    if (!list.pixels) return;
    grid.Draw(list, Count(), [this](int32_t i, int32_t x, int32_t y) { DrawBrushCell(list, *(*brushes_)[i], x, y); });
    if (disabled) list.BlendFill(kWhite, kDisabledFade);
}

// The seed is stored, so redraws after a resize or a new selection pass the same one until this is
// called again.
void CMangaBrushListView::NewSeed() { seed = GetTickMs(); }

void CMangaBrushListView::UpdatePreview()
{
    if (!preview.pixels) return;
    preview.Fill(kWhite);
    // Without a selection the preview stays an empty white box with its frame.
    if (CBrushInfo* brush = Selected()) CMangaBrush::DrawPreview(brush, preview, seed);
    DrawRectOutline32(preview, 0, 0, preview.width, preview.height, kBlack, kFrameOpacity);
}

void CMangaBrushListView::Select(int32_t index)
{
    grid.Select(index, Count());
    UpdatePreview();
}

TListViewResult CMangaBrushListView::MouseDown(int32_t x, int32_t y, int32_t mode)
{
    TListViewResult result;
    const int32_t index = grid.Press(x, y, mode, list.width, list.height, Count());
    if (index == -1 || mode == kListModeReorder) return result;
    // Compared before Select changes the selection. Pressing the brush already selected returns
    // the default result but still redraws the preview.
    if (index != grid.selected) result = {kListChanged, index};
    Select(index);
    return result;
}

TListViewResult CMangaBrushListView::MouseMove(int32_t x, int32_t y)
{
    grid.Move(x, y, list.width, list.height, Count());
    return {};
}

TListViewResult CMangaBrushListView::MouseUp()
{
    int32_t from = -1, to = -1;
    if (!grid.Release(Count(), from, to)) return {};
    // Only the owning pointers change places, so the records keep their addresses and the tool
    // settings' pointers stay valid. The result then makes the picker apply the moved brush.
    MoveListItem(*brushes_, from, to);
    Select(to);
    return {kListChanged, to};
}

}  // namespace vorn
