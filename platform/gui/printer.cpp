/*
 * Prints pages through Qt. BeginDoc opens a painter on the QPrinter and lays a canvas over it, the
 * caller draws through Canvas, and EndDoc closes both; painter_ being set marks a running job. For
 * a PDF the printer is pointed at a scratch file during the job and back at the named file after
 * publishing. A job that cannot be begun or finished goes through FailJob, which puts a new
 * QPrinter with the same settings in place of the old one.
 */
#include "platform/gui/printer.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

#include "platform/gui/dialogs.h"
#include "platform/gui/form.h"
#include "platform/gui/pdf_output.h"
#include "platform/modal_script.h"

namespace vorn {

// Draws on the printer's page through Qt's painter.
class TPrinter::TPrinterCanvas : public CDeviceContext {
public:
    TPrinterCanvas(QPainter* painter, int width, int height) : painter_(painter), width_(width), height_(height) {}

    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void Blit(int dx, int dy, const uint32_t* src, int srcStride, int srcWidth, int srcHeight, int sx, int sy,
              int w, int h) override
    {
        if (!src || !ClipBlock(width_, height_, srcWidth, srcHeight, dx, dy, sx, sy, w, h)) return;
        // The image wraps the caller's pixels without copying them, so srcStride counts bytes, not
        // pixels.
        QImage image(reinterpret_cast<const uchar*>(src), srcWidth, srcHeight, srcStride, QImage::Format_RGB32);
        painter_->drawImage(QPoint(dx, dy), image, QRect(sx, sy, w, h));
    }
    bool Read(int, int, uint32_t*, int, int, int) const override { return false; }
    void PenLine(int x1, int y1, int x2, int y2, uint32_t colour) override
    {
        painter_->setPen(QColor::fromRgb(colour & 0xFFFFFF));
        painter_->drawLine(x1, y1, x2, y2);
    }
    void PenEllipse(int left, int top, int right, int bottom, uint32_t colour) override
    {
        painter_->setPen(QColor::fromRgb(colour & 0xFFFFFF));
        // The right and bottom edges are exclusive. Qt's outline reaches one dot past the
        // rectangle's size, so 0 to 10 gives a width of 9 and covers dots 0 to 9.
        painter_->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    }
    void SetPixel(int x, int y, uint32_t colour) override
    {
        painter_->setPen(QColor::fromRgb(colour & 0xFFFFFF));
        painter_->drawPoint(x, y);
    }
    uint32_t GetPixel(int, int) const override { return 0; }

private:
    QPainter* painter_;
    int width_, height_;
};

TPrinter::TPrinter() : printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

// A job still running is finished here, while the printer and the PDF output still exist.
TPrinter::~TPrinter() { EndDoc(); }

std::vector<std::string> TPrinter::Printers() const
{
    std::vector<std::string> names;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(n.toStdString());
    return names;
}

std::string TPrinter::PrinterName() const
{
    if (printer_->outputFormat() == QPrinter::PdfFormat) return "PDF";
    return printer_->printerName().toStdString();
}

void TPrinter::SetOutputFile(const std::string& pdfPath)
{
    // A path makes the output a PDF whatever its suffix; an empty one goes back to the device.
    printer_->setOutputFormat(pdfPath.empty() ? QPrinter::NativeFormat : QPrinter::PdfFormat);
    printer_->setOutputFileName(QString::fromStdString(pdfPath));
}

bool TPrinter::HasDestination() const
{
    // Qt falls back to the PDF format when the system has no printer, so that format without a
    // file name means there is no destination.
    return printer_->outputFormat() != QPrinter::PdfFormat || !printer_->outputFileName().isEmpty();
}

void TPrinter::SetPaperMm(double widthMm, double heightMm)
{
    printer_->setPageSize(QPageSize(QSizeF(widthMm, heightMm), QPageSize::Millimeter));
}

void TPrinter::SetResolution(int dpi) { printer_->setResolution(dpi); }

void TPrinter::SetMarginsMm(double left, double top)
{
    // The left margin also serves as the right one, and the top as the bottom.
    printer_->setPageMargins(QMarginsF(left, top, left, top), QPageLayout::Millimeter);
}

int TPrinter::Copies() const { return printer_->copyCount(); }

void TPrinter::SetCopies(int copies) { printer_->setCopyCount(std::clamp(copies, 1, 9999)); }

int TPrinter::DpiX() const { return printer_->logicalDpiX(); }
int TPrinter::DpiY() const { return printer_->logicalDpiY(); }
int TPrinter::PaperWidth() const { return printer_->paperRect(QPrinter::DevicePixel).toRect().width(); }
int TPrinter::PaperHeight() const { return printer_->paperRect(QPrinter::DevicePixel).toRect().height(); }

int TPrinter::OffsetX() const
{
    return printer_->pageRect(QPrinter::DevicePixel).toRect().x() - printer_->paperRect(QPrinter::DevicePixel).toRect().x();
}

int TPrinter::OffsetY() const
{
    return printer_->pageRect(QPrinter::DevicePixel).toRect().y() - printer_->paperRect(QPrinter::DevicePixel).toRect().y();
}

int TPrinter::PageWidth() const { return printer_->pageRect(QPrinter::DevicePixel).toRect().width(); }
int TPrinter::PageHeight() const { return printer_->pageRect(QPrinter::DevicePixel).toRect().height(); }

bool TPrinter::BeginDoc()
{
    // A second call must not go through FailJob, which would replace the printer under the running
    // job's painter.
    if (painter_) return false;
    if (printer_->outputFormat() == QPrinter::PdfFormat) {
        // Both the name and pdf_ are set before anything can fail, because Renew needs them to
        // restore the named file.
        pdfPath_ = printer_->outputFileName().toStdString();
        pdf_ = std::make_unique<CPdfOutput>();
        if (!pdf_->Open(pdfPath_)) return FailJob();
        printer_->setOutputFileName(QString::fromStdString(pdf_->ScratchPath()));
    }
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer_.get())) return FailJob();
    // Screens and line art reach the page dot for dot: without the hint Qt
    // may store the page's images as JPEG, which rings around every dot.
    painter->setRenderHint(QPainter::LosslessImageRendering);
    // painter_ is set only after a successful begin, so a refused job never counts as printing.
    painter_ = std::move(painter);
    canvas_ = std::make_unique<TPrinterCanvas>(painter_.get(), PageWidth(), PageHeight());
    return true;
}

bool TPrinter::PageOk() const
{
    const QPrinter::PrinterState state = printer_->printerState();
    return state != QPrinter::Error && state != QPrinter::Aborted;
}

bool TPrinter::EndDoc()
{
    if (!painter_) return false;
    // The canvas holds a bare pointer to the painter and so goes first.
    canvas_.reset();
    // Ending the painter makes Qt write the rest of the document; only then can Publish find the
    // closing trailer.
    const bool ended = painter_->end();
    painter_.reset();
    // Publish comes last in the test, so a job that Qt reports as failed never gets as far as
    // replacing the target.
    if (!ended || !PageOk() || (pdf_ && !pdf_->Publish())) return FailJob();
    // Without this the next BeginDoc would take the scratch file for its target.
    if (pdf_) printer_->setOutputFileName(QString::fromStdString(pdfPath_));
    pdf_.reset();
    return true;
}

bool TPrinter::FailJob()
{
    // Renew looks at pdf_ to choose the file name, so pdf_ is released after it.
    Renew();
    pdf_.reset();
    return false;
}

void TPrinter::Renew()
{
    const QPrinter& old = *printer_;
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Within a job into a PDF the printer names the job's scratch file: the
    // fresh one takes the file the person named.
    if (old.outputFormat() == QPrinter::PdfFormat)
        fresh->setOutputFileName(pdf_ ? QString::fromStdString(pdfPath_) : old.outputFileName());
    else fresh->setPrinterName(old.printerName());
    // The format follows the names, since setting a file or printer name can itself change the
    // format.
    fresh->setOutputFormat(old.outputFormat());
    fresh->setResolution(old.resolution());
    fresh->setPageLayout(old.pageLayout());
    fresh->setCopyCount(old.copyCount());
    fresh->setColorMode(old.colorMode());
    fresh->setDuplex(old.duplex());
    // This destroys the printer that old refers to, so every setting must be copied before it.
    printer_ = std::move(fresh);
}

CDeviceContext* TPrinter::Canvas() { return canvas_.get(); }

TPrinter& Printer()
{
    // Made on the first call, which must come after Qt's application object exists.
    static TPrinter printer;
    return printer;
}

bool ShowPrintDialog(TForm* owner, TPrinter& printer)
{
    TModalAnswer answer;
    // An answer taken here replaces the dialog, and any nonzero result counts as OK. With no such
    // answer and no user present, printing is declined instead of waiting on a dialog.
    if (TakeModalAnswer(TModalKind::Print, std::string(), answer)) return answer.result != 0;
    if (NoUserPresent()) return false;
    QPrintDialog dialog(printer.Device(), owner);
    KeepAboveToolWindows(dialog);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace vorn
