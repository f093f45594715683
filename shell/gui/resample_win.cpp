/*
 * Lets the user change a document's pixel size, its resolution or both. The size fields, their
 * parsing and the enlargement question come from the shared canvas size form and its helpers; this
 * dialog adds the dpi field. After OK, a new pixel size goes through the resampling with progress,
 * and a change of dpi alone takes a shorter path without it.
 */
#include "shell/gui/resample_win.h"

#include "commands/canvas_commands.h"
#include "commands/edit_change.h"
#include "document/manga_engine.h"
#include "foundation/progress_window.h"
#include "foundation/text_convert.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "shell/canvas_questions.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"
#include "shell/ui_text.h"

namespace vorn {

TFormResample* FormResample = nullptr;

namespace {


}  // namespace

TFormResample::TFormResample() : TFormCanvasSize("FormResample", "画像解像度の変更", true)
{
    BorderStyle = bsDialog;
    ClientWidth = 212;
    ClientHeight = 176;
    LabelReso = new TLabel(this);
    LabelReso->SetBounds(8, 95, kCaptionWidth, 14);
    LabelReso->Caption = "解像度";
    EditDpi = new TEdit(this);
    EditDpi->SetBounds(kFieldLeft, 92, kFieldWidth, 21);
    TurnInputMethodOff(EditDpi);
    Label3 = new TLabel(this);
    Label3->SetBounds(kUnitLeft, 95, 30, 14);
    Label3->Caption = "dpi";
    PlaceButtons(ClientWidth() - 8, 124);
}

void ShowImageResolution()
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child || !child->Engine || !FormResample) return;
    CMangaEngine& document = *child->Engine;
    TFormResample& form = *FormResample;
    // Filling the fields would otherwise let the kept ratio rewrite one size from the other;
    // AspectAllowed answers false until the flag is cleared.
    form.Updating = true;
    form.ShowDocumentSize(document);
    form.Updating = false;
    form.SetCaptionWhole(GetUIText(kTextImageResolution));
    form.EditDpi->Text = IntToString(document.dpi);
    // The layer resize shows this same form with the field disabled, so it is enabled again here.
    form.EditDpi->Enabled = true;
    const bool ok = form.ShowModal() == mrOk;
    // The form outlives the dialog and must not hold on to a document that may be closed later.
    form.Document = nullptr;
    if (!ok) return;
    // A resolution that is no whole number in range keeps the document's:
    // 0 would reach every unit conversion as a divisor.
    int dpi = document.dpi;
    ParseResolution(form.EditDpi->Text(), dpi);
    int width = 0, height = 0;
    form.RequestedSize(width, height);
    const bool resized = width != document.width || height != document.height;
    // The question is asked only when the size differs. The new dpi goes into the same call, so
    // size and resolution change together.
    if (resized && ConfirmCanvasSize(&form, document, width, height)) {
        BeginProgress(false);
        const TCanvasChange result = ResampleDocument(document, child->Undo, width, height, dpi, GetProgressCallback());
        EndProgress();
        ShowCanvasSizeChange(*child, result);
    } else if (dpi != document.dpi) {
        CWait wait;
        ChangeResolution(document, child->Undo, dpi);
        child->FormResize(child);
        MainForm->UpdateWindows(RefreshForChange(kChangeCanvasSize));
    }
    document.modified = true;
}

}  // namespace vorn
