#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/print_device.h"

class QPrinter;
class QPainter;

namespace vorn {

class CPdfOutput;
class TForm;

// The program's printer: the printer chosen, its paper and resolution, the
// number of copies, and a drawing target for the pages. With an output file
// set it prints into that PDF file instead of a device; the file is replaced
// only once the job has written a whole PDF (CPdfOutput).
//
// Positions on the canvas are printer dots from the corner of the printable
// area, which lies OffsetX and OffsetY dots inside the paper.
class TPrinter : public CPrintDevice {
public:
    TPrinter();
    ~TPrinter() override;
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Names of the printers the system offers.
    std::vector<std::string> Printers() const;
    std::string PrinterName() const;

    void SetOutputFile(const std::string& pdfPath);
    // False when the pages would have nowhere to go: no printer is chosen
    // (the system offers none) and no output file is set.
    bool HasDestination() const;
    // Paper size in millimetres and the resolution in dots per inch.
    void SetPaperMm(double widthMm, double heightMm);
    void SetResolution(int dpi);
    void SetMarginsMm(double left, double top);
    int Copies() const;
    void SetCopies(int copies);

    int DpiX() const;
    int DpiY() const;
    int PaperWidth() const;   // dots
    int PaperHeight() const;  // dots
    int OffsetX() const;      // dots from the paper's edge to the printable area
    int OffsetY() const;
    int PageWidth() const;    // printable dots
    int PageHeight() const;

    bool BeginDoc() override;
    bool PageOk() const override;
    // Ends the document; a refused job leaves the printer ready for the next
    // one, with its settings, as does a refused BeginDoc.
    bool EndDoc() override;
    bool Printing() const { return painter_ != nullptr; }
    CDeviceContext* Canvas() override;

    QPrinter* Device() const { return printer_.get(); }

private:
    class TPrinterCanvas;
    // A failed job leaves Qt's printer active for good, refusing every
    // change: a new one takes its place with the same settings.
    void Renew();
    // Ends a job that could not be begun or finished: false.
    bool FailJob();
    std::unique_ptr<QPrinter> printer_;
    // During a job into a PDF: the file named, and the job's way into it.
    std::string pdfPath_;
    std::unique_ptr<CPdfOutput> pdf_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<TPrinterCanvas> canvas_;
};

// The program's one printer, kept for the run.
TPrinter& Printer();

// The print dialog: printer, copies and pages; true on OK.
bool ShowPrintDialog(TForm* owner, TPrinter& printer);

}  // namespace vorn
