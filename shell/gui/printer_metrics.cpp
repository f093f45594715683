/*
 * Hands the printer's resolution, paper size and offsets to ComputePrinterMetrics, which keeps the
 * calculation free of the printer class.
 */
#include "shell/gui/printer_metrics.h"

#include "platform/gui/printer.h"

namespace vorn {

void ReadPrinterMetrics(TPrinterMetrics& m, const TPrinter& printer)
{
    ComputePrinterMetrics(m, printer.DpiX(), printer.DpiY(), printer.PaperWidth(), printer.PaperHeight(),
                          printer.OffsetX(), printer.OffsetY());
}

}  // namespace vorn
