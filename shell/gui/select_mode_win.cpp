/*
 * Lets the user choose the colour and opacity of the selection mask. ShowSelectDisplaySettings
 * loads both from the system settings into the form and writes them back on OK; until then the
 * changes live in the form's AlphaBar and Color. FormCreate must have given the slider its range
 * and its one thumb before value 0 can be set or read. The mouse handlers change that state first
 * and then call Redraw, which shows it.
 */
#include "shell/gui/select_mode_win.h"

#include "foundation/pixel.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "view/gui/system_pickers.h"
#include "shell/select_dialog_values.h"

namespace vorn {

TFormSelectMode* FormSelectMode = nullptr;

namespace {

constexpr double kOpacityRange = 255.0;
// What the colour chooser is asked for: the full dialog, any colour.
constexpr uint32_t kColorDialogFlags = 258;
constexpr TBpp32 kOpaque = 0xFF000000;

}  // namespace

TFormSelectMode::TFormSelectMode() : TForm(fsNormal)
{
    Name = "FormSelectMode";
    Caption = "選択範囲表示モード";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    ClientWidth = 248;
    ClientHeight = 120;
    LabelTrans = new TLabel(this);
    LabelTrans->SetBounds(12, 16, 52, 14);
    LabelTrans->Caption = "不透明度";
    PaintBoxAlpha = new TPaintBox(this);
    PaintBoxAlpha->SetBounds(68, 12, 145, 21);
    // Hidden, the box just lends its rectangle: the slider is painted on the form itself and
    // follows the form's mouse events.
    PaintBoxAlpha->Visible = false;
    PaintBoxAlpha->Enabled = false;
    LabelAlpha = new TLabel(this);
    LabelAlpha->SetBounds(218, 16, 28, 14);
    LabelAlpha->Caption = "100%";
    LabelColor = new TLabel(this);
    LabelColor->SetBounds(12, 46, 52, 14);
    LabelColor->Caption = "カラー";
    PaintBox = new TPaintBox(this);
    PaintBox->SetBounds(68, 44, 17, 17);
    BitBtnOk = new TBitBtn(this, bkOK);
    BitBtnOk->SetBounds(80, 72, 75, 25);
    BitBtnCancel = new TBitBtn(this, bkCancel);
    BitBtnCancel->SetBounds(162, 72, 75, 25);
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    OnCreate = Handler(this, &TFormSelectMode::FormCreate);
    OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int Y) {
        AlphaBar.MouseDown(X, Y);
        Redraw();
    };
    OnMouseMove = [this](TObject*, TShiftState, int X, int Y) {
        AlphaBar.MouseMove(X, Y);
        Redraw();
    };
    OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
        AlphaBar.MouseUp();
        Redraw();
    };
    OnPaint = [this](TObject*) { Redraw(); };
    PaintBox->OnMouseDown = Handler(this, &TFormSelectMode::PaintBoxMouseDown);
}

void TFormSelectMode::FormCreate(TObject*)
{
    static_cast<void>(ColorBox.Create(PaintBox->Width(), PaintBox->Height()));
    AlphaBar.SetBounds(PaintBoxAlpha->Left(), PaintBoxAlpha->Top(), PaintBoxAlpha->Width(), PaintBoxAlpha->Height());
    AlphaBar.SetRange(0, kOpacityRange);
    // The first value added becomes index 0, the thumb that is read and set elsewhere; it starts
    // at 255, fully opaque.
    AlphaBar.AddValue(kOpacityRange);
    Redraw();
}

void TFormSelectMode::Redraw()
{
    AlphaBar.Paint(Surface());
    ColorBox.Fill(Color);
    ColorBox.PaintToWindow(PaintBox->Surface(), 0, 0);
    const std::string label = MaskOpacityLabel(AlphaBar.GetValue(0));
    if (LabelAlpha->Caption() != label) LabelAlpha->Caption = label;
}

void TFormSelectMode::PaintBoxMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    TBpp32 chosen = Color;
    // The chooser works in the Windows colour order, red in the lowest byte, while TBpp32 has blue
    // there. The swap is made on a copy, so Cancel leaves Color as it was.
    SwapRedBlue(chosen);
    if (!ChooseColorDialog(this, kColorDialogFlags, chosen)) return;
    SwapRedBlue(chosen);
    // The chooser deals in colours without alpha, so full alpha is put back.
    Color = chosen | kOpaque;
    Redraw();
}

void ShowSelectDisplaySettings()
{
    if (!FormSelectMode || !MainForm) return;
    TFormSelectMode& form = *FormSelectMode;
    CMangaSystem& system = MainForm->MangaSystem;
    // A dialog closed during a drag (Escape) never saw the button go up; a
    // drag left on would make the opacity follow the bare pointer next time.
    form.AlphaBar.MouseUp();
    // Reloading from the settings drops whatever a cancelled visit left in the form.
    form.AlphaBar.SetValueDirect(0, system.maskOpacity);
    form.Color = system.maskColor;
    form.Redraw();
    if (form.ShowModal() != mrOk) return;
    system.maskColor = form.Color;
    // The slider reaches over 0..255 but the stored opacity is held within 16..240: a thumb at 255
    // is stored as 240.
    system.maskOpacity = MaskOpacityFromSlider(form.AlphaBar.GetValue(0));
    if (TMDIChild* child = ActiveDocumentWindow()) child->FormResize(child);
}

}  // namespace vorn
