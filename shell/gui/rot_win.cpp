/*
 * Turns the active layer by an angle that the user types or drags in a preview. Angle is the one
 * value that the preview and the final rotation use; the text field and the clockwise box are
 * converted into it, and a drag writes it back as text. ShowLayerRotate makes the thumbnail,
 * resets the angle and shows the dialog, then rotates the real layer under the progress window and
 * refreshes the views.
 */
#include "shell/gui/rot_win.h"

#include "commands/edit_change.h"
#include "commands/layer_rotation.h"
#include "document/manga_engine.h"
#include "foundation/image_view.h"
#include "foundation/progress_window.h"
#include "platform/gui/cursors.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/rotation_preview.h"
#include "shell/ui_text.h"

namespace vorn {

TFormRot* FormRot = nullptr;

TFormRot::TFormRot() : TForm(fsNormal), Preview(std::make_unique<CImageView>())
{
    Name = "FormRot";
    Caption = "指定角回転";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    ClientWidth = 344;
    ClientHeight = 392;
    LabelRot = new TLabel(this);
    LabelRot->SetBounds(8, 12, 40, 14);
    LabelRot->Caption = "角度";
    EditDeg = new TEdit(this);
    EditDeg->SetBounds(52, 8, 64, 21);
    EditDeg->Text = "0";
    LabelDeg = new TLabel(this);
    LabelDeg->SetBounds(120, 12, 20, 14);
    LabelDeg->Caption = "度";
    CheckBoxClock = new TCheckBox(this);
    CheckBoxClock->SetBounds(146, 10, 88, 17);
    CheckBoxClock->Caption = "時計周り";
    CheckBoxClock->Checked = true;
    CheckBoxAA = new TCheckBox(this);
    CheckBoxAA->SetBounds(236, 10, 104, 17);
    CheckBoxAA->Caption = "高品質処理";
    CheckBoxAA->Checked = true;
    PaintBox = new TPaintBox(this);
    PaintBox->SetBounds(8, 38, kPreviewSide, kPreviewSide);
    PaintBox->Cursor = crHandPoint;
    BitBtnOk = new TBitBtn(this, bkOK);
    BitBtnOk->SetBounds(180, 350, 75, 25);
    BitBtnCancel = new TBitBtn(this, bkCancel);
    BitBtnCancel->SetBounds(261, 350, 75, 25);
    static_cast<void>(Preview->Create(kPreviewSide, kPreviewSide));
    TakeTypedText(EditDeg, [this] {
        ReadAngle();
        DrawPreview();
    });
    // The number stays and is read again with the other direction, so the preview turns to the
    // opposite side.
    CheckBoxClock->OnClick = [this](TObject*) {
        ReadAngle();
        DrawPreview();
    };
    // Quality does not touch the angle, so a redraw is enough.
    CheckBoxAA->OnClick = [this](TObject*) { DrawPreview(); };
    PaintBox->OnPaint = [this](TObject*) { DrawPreview(); };
    PaintBox->OnMouseMove = Handler(this, &TFormRot::PaintBoxMouseMove);
    OnActivate = [this](TObject*) { EditDeg->SetFocus(); };
}

TFormRot::~TFormRot() = default;

void TFormRot::ReadAngle() { AngleFromDegreeText(EditDeg->Text(), CheckBoxClock->Checked(), Angle); }

void TFormRot::DrawPreview()
{
    DrawRotationPreview(*Preview, Thumbnail, Angle, CheckBoxAA->Checked());
    Preview->PaintToWindow(PaintBox->Surface(), 0, 0);
}

void TFormRot::PaintBoxMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    if (Shift.Contains(ssLeft)) {
        // The new angle builds on the current one and the move since the last mouse position, so a
        // drag continues from a typed angle.
        Angle = DraggedAngle(Angle, PaintBox->Width(), PaintBox->Height(), LastMouseX, LastMouseY, X, Y);
        EditDeg->Text = DegreeTextFromAngle(Angle, CheckBoxClock->Checked());
        DrawPreview();
    }
    // Recorded on moves without the button too; otherwise a new drag would start from where the
    // last one ended and the picture would jump.
    LastMouseX = X;
    LastMouseY = Y;
}

void ShowLayerRotate()
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child || !child->Engine || !FormRot) return;
    CMangaLayer* layer = child->Engine->GetActiveLayer();
    // A locked layer is refused like by the layer window's own turns.
    if (!layer || layer->kind == kLayerVector || layer->prop.locked) return;
    TFormRot& form = *FormRot;
    // Made before the dialog opens, because every preview is drawn from it; if it fails, no dialog
    // is shown.
    if (!MakeRotationThumbnail(*layer, form.Preview->width, form.Preview->height, form.Thumbnail)) return;
    form.EditDeg->Text = "0";
    // Reset along with the text, so the angle of an earlier call cannot be applied to this layer.
    form.Angle = 0;
    if (form.ShowModal() != mrOk || form.Angle == 0) return;
    BeginProgress(false);
    const bool done =
        RotateActiveLayer(*child->Engine, child->Undo, form.Angle, form.CheckBoxAA->Checked(), GetProgressCallback());
    // Closed before the message below, as the progress window is application-modal and stays on
    // top.
    EndProgress();
    if (!done) ShowMessageBox(child, GetUIText(kTextNoMemory), kMbIconWarning, kMbOk);
    // The views are refreshed after a failure as well.
    child->View.UpdateViewport(true, false, -1);
    child->FormResize(child);
    MainForm->UpdateWindows(RefreshForChange(kChangeLayerStack));
}

}  // namespace vorn
