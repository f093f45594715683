#pragma once
#include <cstdint>

namespace vorn {

// The printer's paper and margins in dots, inches and centimetres. The
// printable area is taken as symmetric: the right and bottom margins equal
// the left and top offsets.
struct TPrinterMetrics {
    int32_t DpiX = 0, DpiY = 0;
    int32_t PaperWidth, PaperHeight;
    double PaperWidthInch, PaperHeightInch;
    double PaperWidthCm, PaperHeightCm;
    int32_t OffsetX, OffsetY;
    double OffsetXInch, OffsetYInch;
    double OffsetXCm, OffsetYCm;
    int32_t PrintableWidth, PrintableHeight;
    double PrintableWidthInch, PrintableHeightInch;
    double PrintableWidthCm, PrintableHeightCm;
};

// Fills the metrics from dots: resolution, paper and top-left offset. A
// resolution below 1 gives 0 for every inch and centimetre figure.
void ComputePrinterMetrics(TPrinterMetrics& m, int32_t dpiX, int32_t dpiY, int32_t paperWidth, int32_t paperHeight,
                           int32_t offsetX, int32_t offsetY);

}  // namespace vorn
