/*
 * Builds the options dialog for flattening a document and runs the command behind it.
 * RasterizeAsNewImage presets the shared form from the active document, waits for OK, then turns
 * the fields into TRasterizeOptions. The flattening runs between BeginProgress and EndProgress and
 * hands back a new engine, which moves into a document window of its own. Failures are told only
 * after the progress window has closed.
 */
#include "shell/gui/rasterize_option_win.h"

#include "commands/rasterize.h"
#include "document/manga_engine.h"
#include "foundation/progress_window.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/ui_text.h"

namespace vorn {

TFormRasterizeOption* FormRasterizeOption = nullptr;

TFormRasterizeOption::TFormRasterizeOption() : TForm(fsNormal)
{
    Name = "FormRasterizeOption";
    Caption = "ラスタライズオプション";
    BorderStyle = bsDialog;
    BorderIcons = false;
    Position = poScreenCenter;
    Font->Name = "Tahoma";
    ClientWidth = 300;
    ClientHeight = 150;
    LabelDepth = new TLabel(this);
    LabelDepth->SetBounds(12, 15, 60, 14);
    LabelDepth->Caption = "色深度";
    ComboBoxBpp = new TComboBox(this, csDropDownList);
    ComboBoxBpp->SetBounds(80, 12, 208, 21);
    ComboBoxBpp->Items->Add("32bpp (カラー)");
    ComboBoxBpp->Items->Add("8bpp (グレイスケール)");
    CheckBoxColor = new TCheckBox(this);
    CheckBoxColor->SetBounds(12, 44, 276, 17);
    CheckBoxColor->Caption = "1/8bppレイヤーの色情報を無視する";
    CheckBoxHalftone = new TCheckBox(this);
    CheckBoxHalftone->SetBounds(12, 66, 276, 17);
    CheckBoxHalftone->Caption = "ハーフトーン情報を無視する";
    BitBtn1 = new TBitBtn(this, bkOK);
    BitBtn1->SetBounds(132, 96, 75, 25);
    BitBtn2 = new TBitBtn(this, bkCancel);
    BitBtn2->SetBounds(213, 96, 75, 25);
    StatusBar = new TStatusBar(this);
    StatusBar->Align = alBottom;
    // Index 0 is the first entry added above; the list positions and RasterDepthIndex must stay in
    // step, since RasterDepthOfIndex turns the position back into a depth.
    OnCreate = [this](TObject*) { ComboBoxBpp->ItemIndex = RasterDepthIndex(32); };
}

void RasterizeAsNewImage()
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child || !child->Engine || !FormRasterizeOption) return;
    CMangaEngine& source = *child->Engine;
    TFormRasterizeOption& form = *FormRasterizeOption;
    // The form lives on between calls, so the depth is suggested afresh for each document, while
    // the two ticks stay as the user last left them.
    form.ComboBoxBpp->ItemIndex = RasterDepthIndex(source.SuggestRasterDepth());
    form.CheckBoxHalftone->Enabled = source.HasHalftoneLayer();
    if (form.ShowModal() != mrOk) return;
    TRasterizeOptions options;
    options.depth = RasterDepthOfIndex(form.ComboBoxBpp->ItemIndex());
    options.ignoreLayerColor = form.CheckBoxColor->Checked();
    options.ignoreHalftone = form.CheckBoxHalftone->Checked();
    std::unique_ptr<CMangaEngine> result;
    // False means that Cancel stays disabled, so the progress window shows at once instead of
    // waiting for a progress report.
    BeginProgress(false);
    const TRasterizeResult done = RasterizeDocument(source, options, GetProgressCallback(), result);
    // The flattened page is held in no file: closing its window asks first.
    if (TMDIChild* made = result ? MainForm->AddDocumentWindow(std::move(result)) : nullptr) {
        made->Engine->modified = true;
        made->Undo.MarkUnrecordedChange();
    }
    MainForm->ResizeDocumentWindows();
    EndProgress();
    // Any result other than kDone and kBusy is reported as lack of memory.
    if (done != TRasterizeResult::kDone)
        ShowMessageBox(child, GetUIText(done == TRasterizeResult::kBusy ? kTextBusy : kTextNoMemory), kMbIconWarning,
                       kMbOk);
}

}  // namespace vorn
