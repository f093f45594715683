#pragma once
#include "shell/printer_metrics.h"

namespace vorn {

class TPrinter;

// The metrics of the printer's current paper, resolution and margins.
void ReadPrinterMetrics(TPrinterMetrics& m, const TPrinter& printer);

}  // namespace vorn
