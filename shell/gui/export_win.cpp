/*
 * Builds the export dialog once in the constructor and then runs it as a round trip over the
 * caller's options. AskExportOptions loads the controls, has UpdateStatus refresh the size text,
 * shows the form modally and writes the options back only after OK. The controls keep their state
 * between runs, so whatever is not reloaded before showing carries over from the previous run.
 */
#include "shell/gui/export_win.h"

#include "document/manga_engine.h"
#include "files/document_host.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"

namespace vorn {

TFormExport* FormExport = nullptr;

TFormExport::TFormExport() : TForm(fsNormal)
{
    Name = "FormExport";
    Caption = "エクスポート設定";
    BorderStyle = bsDialog;
    BorderIcons = false;
    Position = poScreenCenter;
    ClientWidth = 280;
    ClientHeight = 150;
    CheckBoxAlpha = new TCheckBox(this);
    CheckBoxAlpha->SetBounds(12, 12, 256, 17);
    CheckBoxAlpha->Caption = "透過情報の保存 (PNG/TGA形式)";
    LabelJpeg = new TLabel(this);
    LabelJpeg->SetBounds(12, 44, 76, 14);
    LabelJpeg->Caption = "JPEG品質";
    TrackBarJpeg = new TTrackBar(this);
    TrackBarJpeg->SetBounds(90, 38, 134, 28);
    TrackBarJpeg->Min = kMinQuality;
    TrackBarJpeg->Max = kMaxQuality;
    TrackBarJpeg->Position = kDefaultQuality;
    TrackBarJpeg->Frequency = 10;
    LabelJpegValue = new TLabel(this);
    LabelJpegValue->SetBounds(228, 44, 40, 14);
    LabelJpegValue->Caption = std::to_string(kDefaultQuality) + "%";
    // Attached after the starting position is set, so the label gets its first text by hand above;
    // from then on a slider position of 65 shows as "65%".
    TrackBarJpeg->OnChange = [this](TObject*) {
        LabelJpegValue->Caption = std::to_string(TrackBarJpeg->Position()) + "%";
    };
    BitBtn1 = new TBitBtn(this, bkOK);
    BitBtn1->SetBounds(112, 84, 75, 25);
    BitBtn2 = new TBitBtn(this, bkCancel);
    BitBtn2->SetBounds(193, 84, 75, 25);
    StatusBar = new TStatusBar(this);
    StatusBar->Align = alBottom;
    // UpdateStatus writes to panel 0, so this panel has to exist before the first call.
    StatusBar->AddPanel(280);
}

void TFormExport::UpdateStatus()
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child || !child->Engine) return;
    StatusBar->Panels(0)->Text =
        std::to_string(child->Engine->width) + " * " + std::to_string(child->Engine->height) + " (32bpp)";
}

bool AskExportOptions(TFormExport& form, TExportOptions& options)
{
    form.CheckBoxAlpha->Checked = options.keepTransparency;
    form.CheckBoxAlpha->Enabled = options.transparencyOffered;
    const bool jpeg = options.quality != 0;
    // The casts give the list one element type; pointers to different control classes would not
    // deduce to one.
    for (TControl* c : {static_cast<TControl*>(form.LabelJpeg), static_cast<TControl*>(form.TrackBarJpeg),
                        static_cast<TControl*>(form.LabelJpegValue)})
        c->Enabled = jpeg;
    form.UpdateStatus();
    // Leaving here keeps the caller's options untouched, but the slider is not put back, so a
    // position moved before Cancel is what the next run starts with.
    if (form.ShowModal() != mrOk) return false;
    options.keepTransparency = form.CheckBoxAlpha->Checked();
    options.quality = form.TrackBarJpeg->Position();
    return true;
}

}  // namespace vorn
