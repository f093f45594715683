/*
 * Derives a page's measurements from dot counts in a single pass: inches from dots and resolution,
 * centimetres from inches, and the printable area from the paper less twice the offset. Later
 * assignments read fields set by earlier ones, so their order matters.
 */
#include "shell/printer_metrics.h"

#include "foundation/units.h"

namespace vorn {

namespace {

// The cast keeps the fraction that integer division would drop: 300 dots at 200 dpi give 1.5.
double Inches(int32_t dots, int32_t dpi) { return dpi > 0 ? static_cast<double>(dots) / dpi : 0.0; }

}  // namespace

void ComputePrinterMetrics(TPrinterMetrics& m, int32_t dpiX, int32_t dpiY, int32_t paperWidth, int32_t paperHeight,
                           int32_t offsetX, int32_t offsetY)
{
    m.DpiX = dpiX;
    m.DpiY = dpiY;
    m.PaperWidth = paperWidth;
    m.PaperHeight = paperHeight;
    m.PaperWidthInch = Inches(paperWidth, dpiX);
    m.PaperHeightInch = Inches(paperHeight, dpiY);
    m.PaperWidthCm = m.PaperWidthInch * kCmPerInch;
    m.PaperHeightCm = m.PaperHeightInch * kCmPerInch;
    m.OffsetX = offsetX;
    m.OffsetY = offsetY;
    m.OffsetXInch = Inches(offsetX, dpiX);
    m.OffsetYInch = Inches(offsetY, dpiY);
    m.OffsetXCm = m.OffsetXInch * kCmPerInch;
    m.OffsetYCm = m.OffsetYInch * kCmPerInch;
    // Worked out in dots, so it holds even without a usable resolution: 5000 dots with an offset
    // of 100 leave 4800.
    m.PrintableWidth = paperWidth - 2 * offsetX;
    m.PrintableHeight = paperHeight - 2 * offsetY;
    m.PrintableWidthInch = m.PaperWidthInch - 2 * m.OffsetXInch;
    m.PrintableHeightInch = m.PaperHeightInch - 2 * m.OffsetYInch;
    m.PrintableWidthCm = m.PaperWidthCm - 2 * m.OffsetXCm;
    m.PrintableHeightCm = m.PaperHeightCm - 2 * m.OffsetYCm;
}

}  // namespace vorn
