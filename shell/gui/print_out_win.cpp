/*
 * Runs the print options dialog and the print job that follows it. PrintDocument first calls
 * UpdatePrinterInfo, which reads the printer into Metrics, derives Layout from it and renders the
 * document once into DocumentPicture. While the dialog is open, DrawPreview combines these stored
 * parts for each repaint or change of position. After OK the same Metrics and the chosen position
 * go to PrintDocumentPage, so the preview and the job rest on the same figures.
 */
#include "shell/gui/print_out_win.h"

#include "document/manga_engine.h"
#include "foundation/image_view.h"
#include "foundation/numeric.h"
#include "foundation/progress_window.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/printer.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"
#include "shell/gui/printer_metrics.h"
#include "shell/print_job.h"
#include "shell/ui_text.h"
#include "view/manga_view.h"

namespace vorn {

TFormPrintOut* FormPrintOut = nullptr;

namespace {

// Captions, indented captions and values form three columns. The values end at 300 + 160 = 460,
// inside the client width of 468.
constexpr int kCaptionX = 220, kIndentX = 236, kValueX = 300, kValueWidth = 160;

TLabel* AddLabel(TWinControl* parent, int x, int y, int width, const std::string& caption)
{
    auto* label = new TLabel(parent);
    label->SetBounds(x, y, width, 14);
    label->Caption = caption;
    return label;
}

// What the user is told when a job did not print.
uint8_t FailureText(TPrintResult result)
{
    // Asked only for results other than kPrinted; every failure without a text of its own gets the
    // general one.
    switch (result) {
    case TPrintResult::kBusy: return kTextBusy;
    case TPrintResult::kNoMemory: return kTextNoMemory;
    default: return kTextPrintFailed;
    }
}

}  // namespace

TFormPrintOut::TFormPrintOut() : TForm(fsNormal), PreviewImage(std::make_unique<CImageView>())
{
    Name = "FormPrintOut";
    Caption = "印刷オプション";
    BorderStyle = bsDialog;
    BorderIcons = false;
    Position = poScreenCenter;
    Font->Name = "Tahoma";
    ClientWidth = 468;
    ClientHeight = 322;
    PaintBox = new TPaintBox(this);
    PaintBox->SetBounds(8, 8, kPreviewWidth, kPreviewHeight);
    LabelName = AddLabel(this, kCaptionX, 10, 76, "プリンタ名");
    LabelPrinterName = AddLabel(this, kValueX, 10, kValueWidth, "");
    LabelReso = AddLabel(this, kCaptionX, 34, 76, "用紙解像度");
    LabelDpi = AddLabel(this, kValueX, 34, kValueWidth, "");
    LabelSize = AddLabel(this, kCaptionX, 62, 76, "用紙サイズ");
    LabelPaperWidth = AddLabel(this, kIndentX, 82, 40, "幅");
    LabelPaperX = AddLabel(this, kValueX, 82, kValueWidth, "");
    LabelPaperHeight = AddLabel(this, kIndentX, 102, 40, "高さ");
    LabelPaperY = AddLabel(this, kValueX, 102, kValueWidth, "");
    LabelMargin = AddLabel(this, kCaptionX, 130, 76, "マージン");
    LabelMarginWidth = AddLabel(this, kIndentX, 150, 40, "幅");
    LabelMarginX = AddLabel(this, kValueX, 150, kValueWidth, "");
    LabelMarginHeight = AddLabel(this, kIndentX, 170, 40, "高さ");
    LabelMarginY = AddLabel(this, kValueX, 170, kValueWidth, "");
    LabelNum = AddLabel(this, kCaptionX, 202, 76, "印刷部数");
    EditNum = new TEdit(this);
    EditNum->SetBounds(kValueX, 199, 50, 21);
    EditNum->Text = "1";
    UpDownNum = new TUpDown(this);
    // The up-down control holds the number of copies within 1 to kMaxCopies, and PrintDocument
    // reads its Position, not the text of the edit box.
    UpDownNum->Associate = EditNum;
    UpDownNum->Min = 1;
    UpDownNum->Max = kMaxCopies;
    UpDownNum->Position = 1;
    LabelPos = AddLabel(this, kCaptionX, 232, 76, "印刷位置");
    ComboBoxPos = new TComboBox(this, csDropDownList);
    ComboBoxPos->SetBounds(kValueX, 229, 100, 21);
    // The order of the items matters: the item index is passed on as the print position to both
    // the preview and the job.
    ComboBoxPos->Items->Add("左上");
    ComboBoxPos->Items->Add("中央");
    BitBtnOk = new TBitBtn(this, bkOK);
    BitBtnOk->SetBounds(306, 270, 75, 25);
    BitBtnCancel = new TBitBtn(this, bkCancel);
    BitBtnCancel->SetBounds(385, 270, 75, 25);
    StatusBar = new TStatusBar(this);
    StatusBar->Align = alBottom;
    // The preview image takes the size of the paint box. UpdatePrinterInfo fits the layout to this
    // image, so it has to exist before the first update.
    OnCreate = [this](TObject*) {
        ComboBoxPos->ItemIndex = kPrintTopLeft;
        static_cast<void>(PreviewImage->Create(PaintBox->Width(), PaintBox->Height()));
    };
    // Painting, resizing and a new position share one handler, which composes the preview anew
    // from the stored pictures without rendering the document again.
    auto redraw = [this](TObject*) { DrawPreview(); };
    OnPaint = redraw;
    OnResize = redraw;
    PaintBox->OnPaint = redraw;
    ComboBoxPos->OnChange = redraw;
}

TFormPrintOut::~TFormPrintOut() = default;

// The order is fixed: the layout needs the metrics, and the sizes of both pictures come from the
// layout. Without an active document it returns early and leaves the earlier values and labels as
// they were.
void TFormPrintOut::UpdatePrinterInfo()
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child || !child->Engine) return;
    CMangaEngine& document = *child->Engine;
    const TPrinter& printer = Printer();
    ReadPrinterMetrics(Metrics, printer);
    Layout = LayOutPrintPreview(Metrics, PreviewImage->width, PreviewImage->height, document.width, document.height,
                                document.dpi);
    static_cast<void>(PaperImage.Create(Layout.paperWidth, Layout.paperHeight));
    {
        CWait wait;
        // The document is rendered only when the picture could be created, so the renderer never
        // gets a buffer that was refused.
        if (DocumentPicture.Create(Layout.renderWidth, Layout.renderHeight))
            RenderDocumentImage(document, DocumentPicture);
    }
    LabelPrinterName->Caption = printer.PrinterName();
    LabelPaperX->Caption = PrinterLengthText(Metrics.PaperWidthCm, Metrics.PaperWidth);
    LabelPaperY->Caption = PrinterLengthText(Metrics.PaperHeightCm, Metrics.PaperHeight);
    // Each margin is converted with the resolution of its own axis, as the two may differ: 300
    // pixels at 600 dpi are half an inch, or 1.27 cm.
    LabelMarginX->Caption = PrinterLengthText(PixelToCm(Metrics.OffsetX, Metrics.DpiX), Metrics.OffsetX);
    LabelMarginY->Caption = PrinterLengthText(PixelToCm(Metrics.OffsetY, Metrics.DpiY), Metrics.OffsetY);
    LabelDpi->Caption = std::to_string(Metrics.DpiX) + " dpi";
}

void TFormPrintOut::DrawPreview()
{
    // A paint event may come before the preview image has any pixels; there is nothing to draw
    // into then.
    if (!PreviewImage->pixels) return;
    DrawPrintPreview(*PreviewImage, PaperImage, DocumentPicture, Metrics, Layout, ComboBoxPos->ItemIndex());
    PreviewImage->PaintToWindow(PaintBox->Surface(), 0, 0);
}

// Does nothing without an active document or before the form is made. Cancelling either the
// options or the file dialog ends it before the printer is given any job.
void PrintDocument()
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child || !child->Engine || !FormPrintOut) return;
    TFormPrintOut& form = *FormPrintOut;
    // Has to come before ShowModal, since the dialog shows these values and the job below uses
    // form.Metrics.
    form.UpdatePrinterInfo();
    if (form.ShowModal() != mrOk) return;
    TPrinter& printer = Printer();
    // Without a printer the page goes into a PDF file the user names, asked
    // again at each print.
    const bool intoPdf = !printer.HasDestination();
    if (intoPdf) {
        // Kept between calls, so the next file dialog offers the last name again. A cancelled
        // dialog leaves it unchanged.
        static std::string lastPdf;
        TSaveDialog dialog;
        dialog.Owner = MainForm;
        dialog.Filter = "PDF (*.pdf)|*.pdf";
        dialog.DefaultExt = "pdf";
        dialog.FileName = lastPdf;
        if (!dialog.Execute()) return;
        lastPdf = dialog.FileName;
        printer.SetOutputFile(lastPdf);
    }
    printer.SetCopies(form.UpDownNum->Position());
    BeginProgress(false);
    const TPrintResult result =
        PrintDocumentPage(*child->Engine, printer, form.Metrics, form.ComboBoxPos->ItemIndex(), GetProgressCallback());
    // Ends the progress display for every result, and before the message box below, so the two are
    // not open together.
    EndProgress();
    // Runs after a failed job too, but only when this call set the file. The flag was taken before
    // SetOutputFile, so it still tells how the printer stood at the start.
    if (intoPdf) printer.SetOutputFile("");
    if (result != TPrintResult::kPrinted)
        ShowMessageBox(child, GetUIText(FailureText(result)), kMbIconWarning, kMbOk);
}

void ShowPrintSetup()
{
    // The answer does not matter: the printer keeps whatever was chosen.
    ShowPrintDialog(MainForm, Printer());
}

}  // namespace vorn
