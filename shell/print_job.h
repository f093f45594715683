#pragma once
#include <cstdint>

#include "foundation/progress.h"
#include "shell/printer_metrics.h"

namespace vorn {

class CMangaEngine;
class CPrintDevice;

// Where the document lies on the page (the position list of the print
// options dialog).
enum TPrintPosition : int { kPrintTopLeft = 0, kPrintCentred = 1 };

// Rows of one document band or printer strip sent to the printer at a time.
constexpr int kPrintBandRows = 256;

// The document's place on the printer's page, in printer dots from the
// corner of the printable area. The document prints at its true size: one
// document pixel becomes scale dots, scale being the printer's horizontal
// resolution over the document's, on both axes.
struct TPrintPlacement {
    double scale = 1.0;
    int32_t x = 0, y = 0;
    int32_t width = 0, height = 0;  // the scaled size, truncated
    // Exactly one dot per pixel: the document goes in bands of its own rows;
    // else a document-size composite is scaled into strips of the page.
    bool bands = false;
};

// The placement of a w x h document of `dpi` at a position: top-left at the
// printer's offsets, or centred on the printable area (negative offsets cut
// off what does not fit). A document without a resolution counts as the
// default resolution.
TPrintPlacement PlacePrint(const TPrinterMetrics& m, int32_t width, int32_t height, int32_t dpi, int position);

// How a print job ended.
enum class TPrintResult {
    kPrinted,
    kBusy,         // another long operation holds the document's composite
    kNoMemory,     // the band, strip or composite could not be allocated
    kBeginFailed,  // the printer refused the document
    kPageFailed,   // the printer reported an error while the page was drawn
    kEndFailed,    // the printer did not take the finished document
};

// Prints the composite of the document on white as one page at its
// placement. Bands and strips that are wholly white are not sent. Progress
// goes as a busy counter per band or strip; it cannot cancel. The document
// is ended in every case once begun.
TPrintResult PrintDocumentPage(CMangaEngine& document, CPrintDevice& printer, const TPrinterMetrics& m,
                               int position, const TProgressProc& progress);

}  // namespace vorn
