#pragma once
#include <cstdint>
#include <string>

#include "foundation/image32.h"
#include "shell/printer_metrics.h"

namespace vorn {

// The print options dialog's picture of the page: the paper fitted into the
// preview, and the document as large as it will print on that paper.
struct TPrintPreviewLayout {
    int32_t paperWidth = 1, paperHeight = 1;
    int32_t pictureWidth = 1, pictureHeight = 1;
    // The size the picture is rendered at: never larger than the document,
    // so that a low-resolution document, which prints far larger than its
    // pixels, needs no picture of gigabytes; it is stretched when drawn.
    int32_t renderWidth = 1, renderHeight = 1;
    double scaleX = 0, scaleY = 0;  // preview pixels per printer dot
};

// The layout for a preview of previewW x previewH and a w x h document of
// `dpi` (a document without a resolution counts as the default one).
// Without paper every size is 1.
TPrintPreviewLayout LayOutPrintPreview(const TPrinterMetrics& m, int previewW, int previewH, int32_t w, int32_t h,
                                       int32_t dpi);

// Draws the preview: a checkerboard of 4-pixel squares, the paper white and
// centred with a half-opaque black outline, the document picture on it at
// the printer's offsets (top-left) or centred, with a half-opaque blue
// outline. `paper` is the paper image of the layout's size, drawn anew;
// `picture` is stretched to the layout's picture size where it is smaller.
void DrawPrintPreview(CImage32& preview, CImage32& paper, const CImage32& picture, const TPrinterMetrics& m,
                      const TPrintPreviewLayout& layout, int position);

// A printer length as the dialog shows it: centimetres with one decimal,
// then the dots, as "0.4cm (100px)".
std::string PrinterLengthText(double cm, int32_t dots);

}  // namespace vorn
