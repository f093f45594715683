/*
 * Computes and paints the print options dialog's picture of the page. LayOutPrintPreview turns
 * printer metrics and document size into preview sizes and scales, from which the caller prepares
 * the paper image and the picture. DrawPrintPreview needs that same layout and composes from the
 * inside out: picture onto paper, then paper onto checkerboard.
 */
#include "shell/print_preview.h"

#include <algorithm>

#include "foundation/image_view.h"
#include "foundation/rect.h"
#include "foundation/text_convert.h"
#include "shell/print_job.h"
#include "vector/canvas_info.h"

namespace vorn {

namespace {

constexpr TBpp32 kCheckerLight = 0xFFFFFFFFu;
constexpr TBpp32 kCheckerDark = 0xFFE8E8E8u;
constexpr TBpp32 kPaperWhite = 0xFFFFFFFFu;
constexpr TBpp32 kPictureOutline = 0xFF0000FFu;
constexpr TBpp32 kPaperOutline = 0xFF000000u;
constexpr int kOutlineOpacity = 128;

// Truncates, then raises to 1, so a picture scaled down to 0.4 pixels still has a size that can be
// drawn.
int32_t AtLeastOne(double v) { return std::max<int32_t>(1, static_cast<int32_t>(v)); }

}  // namespace

TPrintPreviewLayout LayOutPrintPreview(const TPrinterMetrics& m, int previewW, int previewH, int32_t w, int32_t h,
                                       int32_t dpi)
{
    TPrintPreviewLayout l;
    // Leaves before the divisions by the paper size; the scales then stay 0.
    if (m.PaperWidth < 1 || m.PaperHeight < 1) return l;
    NRECT fitted;
    FitAspect(previewW, previewH, m.PaperWidth, m.PaperHeight, fitted);
    l.paperWidth = std::max<int32_t>(1, fitted.width);
    l.paperHeight = std::max<int32_t>(1, fitted.height);
    const double resolution = dpi > 0 ? dpi : kDefaultDpi;
    // The share of the paper the document covers, worked out per axis because the printer's
    // resolutions may differ. 1000 pixels at 300 dpi on a 600 dpi printer take 2000 dots, which is
    // 0.4 of a 5000-dot paper, or 40 pixels of a paper drawn 100 wide. A document larger than the
    // paper gives more than 1.
    const double rx = static_cast<double>(w) / m.PaperWidth * (m.DpiX / resolution);
    const double ry = static_cast<double>(h) / m.PaperHeight * (m.DpiY / resolution);
    l.scaleX = static_cast<double>(l.paperWidth) / m.PaperWidth;
    l.scaleY = static_cast<double>(l.paperHeight) / m.PaperHeight;
    l.pictureWidth = AtLeastOne(l.paperWidth * rx);
    l.pictureHeight = AtLeastOne(l.paperHeight * ry);
    // std::clamp needs its upper bound to be no less than 1, which AtLeastOne ensures. For a
    // picture 40 wide, a 3000-pixel document renders at 40 and a 20-pixel one at 20.
    l.renderWidth = std::clamp(w, 1, l.pictureWidth);
    l.renderHeight = std::clamp(h, 1, l.pictureHeight);
    return l;
}

void DrawPrintPreview(CImage32& preview, CImage32& paper, const CImage32& picture, const TPrinterMetrics& m,
                      const TPrintPreviewLayout& layout, int position)
{
    preview.FillChecker(kCheckerLight, kCheckerDark, kCheckerPeriod);
    paper.Fill(kPaperWhite);
    int32_t x, y;
    const int32_t w = layout.pictureWidth, h = layout.pictureHeight;
    if (position == kPrintCentred) {
        // Goes negative when the picture is larger than the paper: 100 and 141 give 50 - 70 = -20.
        x = paper.width / 2 - w / 2;
        y = paper.height / 2 - h / 2;
    } else {
        // The offsets are in printer dots and must be scaled to preview pixels.
        x = static_cast<int32_t>(m.OffsetX * layout.scaleX);
        y = static_cast<int32_t>(m.OffsetY * layout.scaleY);
    }
    // A picture already at its final size is copied without scaling; one rendered smaller is
    // stretched here.
    if (picture.width == w && picture.height == h) CopyImage32At(paper, x, y, picture);
    else BlendImage32Scaled(paper, TBltDesc(), x, y, w, h, picture);
    DrawRectOutline32(paper, x, y, w, h, kPictureOutline, kOutlineOpacity);
    const int32_t px = preview.width / 2 - paper.width / 2, py = preview.height / 2 - paper.height / 2;
    // The paper must be finished by now, picture and blue outline included, since later drawing on
    // it would not reach the preview.
    CopyImage32At(preview, px, py, paper);
    DrawRectOutline32(preview, px, py, paper.width, paper.height, kPaperOutline, kOutlineOpacity);
}

std::string PrinterLengthText(double cm, int32_t dots)
{
    return DoubleToStringFixed(cm, 1) + "cm (" + std::to_string(dots) + "px)";
}

}  // namespace vorn
