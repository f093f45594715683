/*
 * Checks the conversion of paper size, margins and resolution from dots into printable and
 * physical sizes.
 */
#include <gtest/gtest.h>

#include "shell/gui/printer_metrics.h"

namespace vorn {
namespace {

TEST(PrinterMetrics, PrintableAreaIsSymmetric)
{
    TPrinterMetrics m;
    EXPECT_EQ(m.DpiX, 0);
    // The margin comes off both sides: 4960 - 2 * 100 = 4760 dots, or 7.93333 inches at 600 dpi.
    ComputePrinterMetrics(m, 600, 600, 4960, 7016, 100, 100);
    EXPECT_EQ(m.PrintableWidth, 4760);
    EXPECT_EQ(m.PrintableHeight, 6816);
    EXPECT_NEAR(m.PrintableWidthInch, 7.93333, 1e-5);
    EXPECT_NEAR(m.PrintableHeightInch, 11.36, 1e-9);
    EXPECT_NEAR(m.PaperWidthCm, 4960 / 600.0 * 2.54, 1e-9);
    // Reuses m, so zero must replace the first call's width.
    ComputePrinterMetrics(m, 0, 0, 10, 10, 1, 1);  // no resolution: no division
    EXPECT_EQ(m.PaperWidthInch, 0.0);
}

}  // namespace
}  // namespace vorn
