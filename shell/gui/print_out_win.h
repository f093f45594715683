#pragma once
#include <memory>

#include "foundation/image32.h"
#include "platform/gui/form.h"
#include "shell/print_preview.h"
#include "shell/printer_metrics.h"

namespace vorn {

class CImageView;
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;
class TUpDown;

// File > print: the options of one print job. Shows the printer, its
// resolution, paper and margins, the document on the paper, the copies and
// the position on the page.
class TFormPrintOut : public TForm {
public:
    static constexpr int kPreviewWidth = 200, kPreviewHeight = 256;
    static constexpr int kMaxCopies = 1000;

    TFormPrintOut();
    ~TFormPrintOut() override;

    TPaintBox* PaintBox;
    TLabel *LabelName, *LabelPrinterName, *LabelReso, *LabelDpi;
    TLabel *LabelSize, *LabelPaperWidth, *LabelPaperX, *LabelPaperHeight, *LabelPaperY;
    TLabel *LabelMargin, *LabelMarginWidth, *LabelMarginX, *LabelMarginHeight, *LabelMarginY;
    TLabel *LabelNum, *LabelPos;
    TEdit* EditNum;
    TUpDown* UpDownNum;
    TComboBox* ComboBoxPos;  // TPrintPosition
    TBitBtn *BitBtnOk, *BitBtnCancel;
    TStatusBar* StatusBar;

    std::unique_ptr<CImageView> PreviewImage;
    CImage32 PaperImage;
    CImage32 DocumentPicture;
    TPrinterMetrics Metrics;
    TPrintPreviewLayout Layout;

    // Reads the printer's metrics and renders the document at preview scale
    // into the labels and pictures; nothing without an active document.
    void UpdatePrinterInfo();
    void DrawPreview();
};

extern TFormPrintOut* FormPrintOut;

// File > print: the options dialog, then the active document printed at its
// true size on the program's printer. A job the printer refused or lost is
// reported to the user.
void PrintDocument();

// File > print setup: the system's print dialog for the program's printer.
void ShowPrintSetup();

}  // namespace vorn
