// The document window's transform panel: a pending selection transform is
// applied, cancelled or turned by quarter turns here.
#include "commands/edit_change.h"
#include "commands/layer_transform.h"
#include "document/manga_engine.h"
#include "foundation/numeric.h"
#include "platform/gui/std_controls.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"

namespace vorn {

namespace {

constexpr int kPanelHeight = 36;
constexpr int kGap = 6;
constexpr int kControlTop = 6, kControlHeight = 24;
constexpr int kTurnWidth = 28, kCheckWidth = 96, kButtonWidth = 75;

}  // namespace

void TMDIChild::BuildTransformPanel()
{
    PanelTransform = new TPanel(this);
    PanelTransform->Height = kPanelHeight;
    PanelTransform->Align = alBottom;
    LabelTransform = new TLabel(PanelTransform);
    LabelTransform->Caption = "選択領域の回転・拡縮・移動";
    SpeedButtonLeft = new TSpeedButton(PanelTransform);
    SpeedButtonLeft->setArrowType(Qt::LeftArrow);
    SpeedButtonRight = new TSpeedButton(PanelTransform);
    SpeedButtonRight->setArrowType(Qt::RightArrow);
    CheckBoxFilter = new TCheckBox(PanelTransform);
    CheckBoxFilter->Caption = "フィルタリング";
    CheckBoxFilter->Checked = true;
    BitBtnOk = new TBitBtn(PanelTransform, bkOK);
    BitBtnOk->Caption = "適用";
    BitBtnCancel = new TBitBtn(PanelTransform, bkCancel);
    // Escape belongs to the input controller in a document window.
    BitBtnCancel->Cancel = false;
    BitBtnOk->Default = false;
    SpeedButtonLeft->OnClick = [this](TObject*) { RotateTransform90(false); };
    SpeedButtonRight->OnClick = [this](TObject*) { RotateTransform90(true); };
    BitBtnOk->OnClick = [this](TObject*) { ApplyTransform(); };
    BitBtnCancel->OnClick = [this](TObject*) { CancelTransform(); };
    PanelTransform->OnResize = [this](TObject*) { PlaceTransformControls(); };
    PlaceTransformControls();
    PanelTransform->Visible = false;
}

void TMDIChild::PlaceTransformControls()
{
    // The label keeps the left; the buttons and the check box keep the
    // right edge, right to left.
    LabelTransform->SetBounds(kGap, kControlTop, LabelTransform->Width(), kControlHeight);
    int right = PanelTransform->ClientWidth() - kGap;
    auto place = [&](TControl* control, int width) {
        right -= width;
        control->SetBounds(right, kControlTop, width, kControlHeight);
        right -= kGap;
    };
    place(BitBtnCancel, kButtonWidth);
    place(BitBtnOk, kButtonWidth);
    place(CheckBoxFilter, kCheckWidth);
    place(SpeedButtonRight, kTurnWidth);
    place(SpeedButtonLeft, kTurnWidth);
}

void TMDIChild::ShowTransformPanel()
{
    const CMangaLayer* layer = Engine ? Engine->GetActiveLayer() : nullptr;
    CheckBoxFilter->Enabled = layer && (layer->kind == kLayer32 || layer->kind == kLayer8);
    BitBtnOk->Enabled = false;
    PanelTransform->Show();
    FormResize(this);
}

void TMDIChild::ApplyTransform()
{
    if (!View.transforming) return;
    PanelTransform->Hide();
    // The box is greyed on a 1-bit layer, whose ink has no shades to smooth
    // with: it is put down unfiltered, as its preview shows it, not half a
    // pixel off with its first row and column lost when scaled up.
    const bool filter = CheckBoxFilter->Enabled() && CheckBoxFilter->Checked();
    uint32_t change = kChangeNone;
    {
        CWait wait;
        change = EditLayerTransform(Event, View, filter);
    }
    // A busy document or a layer locked meanwhile keeps the transform
    // pending; its panel stays so that it can still be settled.
    if (View.transforming) PanelTransform->Show();
    ApplyMask(RefreshForChange(change));
}

void TMDIChild::CancelTransform()
{
    if (!View.transforming) return;
    PanelTransform->Hide();
    CWait wait;
    View.RestoreFloatingSource();
    View.EndTransform();
    FormResize(this);
    // The lifted pixels are back in their layer.
    ApplyMask(RefreshForChange(kChangeLayerPixels));
}

void TMDIChild::RotateTransform90(bool right)
{
    // The buttons turn the picture as the window shows it: in a mirrored
    // view a clockwise turn on the screen is an anticlockwise one in the
    // image.
    if (View.info.IsMirrored()) right = !right;
    View.SetTransformAngle(DegToRad(QuarterTurnDegrees(View.GetTransformAngle(), right)));
    BitBtnOk->Enabled = View.IsTransformChanged();
    FormResize(this);
}

}  // namespace vorn
