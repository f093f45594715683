/*
 * Runs a brush panel with a preview and three track bars for size, minimum radius and opacity.
 * Mouse events go to all the bars, and StoreDragged then writes the value of a dragged bar into
 * the current brush. SyncBars carries values the other way, from brush to bars. Draw composes
 * everything into the view image from the brush, the bars and the last pointer position. Setup has
 * to come first, since it gives the bars their bounds, ranges and value slots.
 */
#include "toolpanels/brush_control_view.h"

#include <cmath>

#include "brush/dab_disc.h"
#include "foundation/text_convert.h"
#include "foundation/units.h"
#include "toolpanels/brush_set_file.h"
#include "vector/text_render.h"

namespace vorn {

namespace {

constexpr TBpp32 kGrey = 0xFF808080u, kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kRed = 0xFFFF0000u;
constexpr TBpp32 kAsterisk = 0xFF404040u;
constexpr int32_t kBarX = 83, kIconX = 66, kBarWidth = 120, kBarHeight = 15;
constexpr int32_t kRowY[3] = {4, 24, 44};
constexpr double kSizeBarMax = 100.0;

// A disc centred in the preview, or the whole preview when it is larger.
void DrawPreviewDisc(CImage32& preview, double r, TBpp32 colour, int opacity)
{
    // The corners are only about 0.71 of a side from the centre, so a radius above a whole side
    // covers every pixel and a flat fill gives the same picture.
    if (r > CMangaBrushControlView::kPreviewSize) {
        preview.BlendFill(colour, opacity);
        return;
    }
    TDabColorInfo info;
    info.color = colour;
    info.opacity = static_cast<uint8_t>(opacity);
    DrawDot32(preview, 32, 32, r, info);
}

}  // namespace

// The result points into the control's own data and is not the caller's to free. It is null for
// other tools and for sub-brushes not listed here, so callers must test it.
CBrushInfo* BrushForTool(CMangaControl& control, const TMangaToolState& tool)
{
    if (tool.category != kToolBrush) return nullptr;
    switch (tool.subBrush) {
    case 0:
        return control.GetBrushInfo();
    case 2:
        return &control.stamp;
    case 3:
        return &control.eraser;
    default:
        return nullptr;
    }
}

std::string BrushControlStatusText(int32_t bar, const CBrushInfo& brush, double dpi, const std::string& caption)
{
    switch (bar) {
    case kBarSize: {
        std::string text = caption + ": " + DoubleToStringFixed(brush.size, 1) + " [pixel]";
        // Size 10 at 254 dpi gives 10 * 25.4 / 254 = 1.00 mm. Without a positive dpi the
        // millimetre part is left out, which also avoids dividing by zero.
        if (dpi > 0) text += " / " + DoubleToStringFixed(brush.size * kMmPerInch / dpi, 2) + " [mm]";
        return text;
    }
    case kBarMinimum:
        // The cast drops the fraction, so 0.999 reads as 99, not 100.
        return caption + ": " + IntToString(static_cast<int32_t>(brush.minR * 100)) + " [%]";
    case kBarOpacity:
        return caption + ": " + IntToString(static_cast<int32_t>(brush.alpha * 100)) + " [%]";
    default:
        return "";
    }
}

// Window buffers: without memory they stay 0 x 0 and draw nothing.
CMangaBrushControlView::CMangaBrushControlView() { static_cast<void>(preview.Create(kPreviewSize, kPreviewSize)); }

// Icons and control are kept as pointers, so they must outlive this view. A null icon is allowed
// and simply not drawn.
void CMangaBrushControlView::Setup(const CImage32* sizeIcon, const CImage32* minimumIcon,
                                   const CImage32* opacityIcon, CMangaControl* control)
{
    icons_[0] = sizeIcon;
    icons_[1] = minimumIcon;
    icons_[2] = opacityIcon;
    control_ = control;
    const double ranges[3] = {kSizeBarMax, 1.0, 1.0};
    for (int i = 0; i < 3; ++i) {
        bars[i].SetBounds(kBarX, kRowY[i], kBarWidth, kBarHeight);
        bars[i].SetRange(0.0, ranges[i]);
        // Creates value slot 0, which SyncBars and StoreDragged use, so it must come before the
        // sync below.
        bars[i].AddValue(0.0);
    }
    SyncBars();
    // Past its right end the size bar goes on growing, up to 500.
    bars[kBarSize].ClampMaximum = false;
}

// Needed whenever the brush changes by some way other than these bars. With no current brush the
// bars keep their old values.
void CMangaBrushControlView::SyncBars()
{
    const CBrushInfo* brush = Brush();
    if (!brush) return;
    bars[kBarSize].SetValueDirect(0, brush->size);
    bars[kBarMinimum].SetValueDirect(0, brush->minR);
    bars[kBarOpacity].SetValueDirect(0, brush->alpha);
}

int32_t CMangaBrushControlView::DraggedBar() const
{
    for (int32_t i = 0; i < 3; ++i) {
        if (bars[i].Dragging) return i;
    }
    return -1;
}

// Only a bar being dragged is written back, so the other brush fields keep values the bars may not
// have seen yet. Size is clamped here because its bar has no upper stop.
void CMangaBrushControlView::StoreDragged()
{
    CBrushInfo* brush = Brush();
    if (!brush) return;
    if (bars[kBarSize].Dragging) brush->size = ClampBrushSize(bars[kBarSize].GetValue(0));
    if (bars[kBarMinimum].Dragging) brush->minR = bars[kBarMinimum].GetValue(0);
    if (bars[kBarOpacity].Dragging) brush->alpha = bars[kBarOpacity].GetValue(0);
}

void CMangaBrushControlView::MouseDown(int32_t x, int32_t y)
{
    dragging = true;
    for (CMultiTrackBar& bar : bars) bar.MouseDown(x, y);
    // A press at the size bar's left end gives the smallest brush, not 0.
    StoreDragged();
}

void CMangaBrushControlView::MouseMove(int32_t x, int32_t y)
{
    // The bars must take the new position first, or StoreDragged would save the value from the
    // previous event.
    for (CMultiTrackBar& bar : bars) bar.MouseMove(x, y);
    lastX = x;
    lastY = y;
    StoreDragged();
}

void CMangaBrushControlView::MouseUp()
{
    for (CMultiTrackBar& bar : bars) bar.MouseUp();
    dragging = false;
}

void CMangaBrushControlView::Draw(double zoom)
{
    if (!view.pixels) return;
    view.Fill(kGrey);
    preview.Fill(kWhite);
    if (const CBrushInfo* brush = Brush()) {
        // Size is a diameter in image pixels. Size 40 at zoom 0.5 gives r1 = 10, and a minR of
        // 0.25 gives r0 = 2.5.
        const double r1 = brush->size * zoom * 0.5, r0 = r1 * brush->minR;
        // The clamp keeps the result within 0 to 255, which DrawPreviewDisc narrows to eight bits.
        const int opacity = static_cast<int>(std::clamp(brush->alpha, 0.0, 1.0) * 255);
        DrawPreviewDisc(preview, r1, kGrey, opacity);
        // Drawn second so that the smaller disc stays visible on top of the grey one.
        DrawPreviewDisc(preview, r0, kBlack, opacity);
        if (brush->size != brush->R) {
            CTextRender text;
            text.height = 12;
            text.textColor = kAsterisk;
            NRECT box;
            text.DrawText(TTextTarget{&preview, nullptr}, "*", 3, 2, box, true);
        }
    }
    DrawRectOutline32(preview, 0, 0, kPreviewSize, kPreviewSize, kBlack, 128);
    // The preview is copied to the view's origin, so lastX can be compared with its width without
    // a shift.
    if (lastX >= 0 && lastX < kPreviewSize) {
        DrawRectOutline32(preview, 0, 0, kPreviewSize, kPreviewSize, kRed, 96);
        DrawRectOutline32(preview, 1, 1, kPreviewSize - 2, kPreviewSize - 2, kRed, 96);
    }
    CopyImage32At(view, 0, 0, preview);
    for (int i = 0; i < 3; ++i) {
        if (icons_[i]) CopyImage32At(view, kIconX, kRowY[i], *icons_[i]);
        bars[i].PaintToImage(view);
    }
}

}  // namespace vorn
