/*
 * Runs the colour balance dialog, in which each of three sliders spans a pair of opposite colours
 * from -255 to 255 and a box picks the mode. The sliders are drawn by the form itself, so its
 * mouse handlers pass events on to them, repaint them and refresh the numbers beside them. The
 * canvas preview waits for the mouse button to go up, while a reset or a change of mode previews
 * at once. Preview and apply both build their kernels through GetParam, so they work from the same
 * settings.
 */
#include "filters/gui/filter_balance_win.h"

#include <string>

#include "filters/filter_kernels.h"
#include "filters/gui/filter_dialog.h"
#include "filters/gui/slider_row.h"
#include "filters/gui/slider_thumb.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"

namespace vorn {

// While this is null, ShowFilterBalance does nothing.
TFormFilterBalance* FormFilterBalance = nullptr;

namespace {

constexpr int kSliderX = 64, kSliderWidth = 201, kSliderHeight = 21;
constexpr int kSliderY[TFormFilterBalance::kSliders] = {12, 40, 68};
// Entry i here and in the right captions names the two ends of slider i, in the order in which
// BalanceParamFromSliders takes its values.
constexpr const char* kLeftCaptions[] = {"シアン", "マゼンダ", "イエロー"};
constexpr const char* kRightCaptions[] = {"レッド", "グリーン", "ブルー"};
// The place in this list is the number GetParam passes on as the mode, so the order must agree
// with constants such as kBalanceMix.
constexpr const char* kModes[] = {"合成", "加算", "減算"};

// The amount a slider gives to the direction below 0 and above it.
void Split(double value, int32_t& below, int32_t& above)
{
    // Only the side the value points to is written. For the first slider, -100 sets cyan to 100
    // and leaves red as it was in the parameter; 0 writes neither.
    if (value < 0) below = static_cast<int32_t>(-value);
    if (value > 0) above = static_cast<int32_t>(value);
}

}  // namespace

TFilterBalanceParam BalanceParamFromSliders(double cyanRed, double magentaGreen, double yellowBlue, int32_t mode)
{
    TFilterBalanceParam p;
    Split(cyanRed, p.cyan, p.red);
    Split(magentaGreen, p.magenta, p.green);
    Split(yellowBlue, p.yellow, p.blue);
    p.mode = mode;
    return p;
}

TFormFilterBalance::TFormFilterBalance() : TForm(fsNormal)
{
    SetUpDialog(this, "FormFilterBalance", "カラーバランス", 376, 172);
    for (int i = 0; i < kSliders; ++i) {
        TLabel* left = new TLabel(this);
        left->SetBounds(8, kSliderY[i] + 2, 54, 16);
        left->Caption = kLeftCaptions[i];
        TLabel* right = new TLabel(this);
        right->SetBounds(kSliderX + kSliderWidth + 6, kSliderY[i] + 2, 50, 16);
        right->Caption = kRightCaptions[i];
        Edits[i] = new TEdit(this);
        Edits[i]->SetBounds(326, kSliderY[i], 42, 21);
        Edits[i]->ReadOnly = true;
        Edits[i]->Enabled = false;
    }
    CheckBox = new TCheckBox(this);
    CheckBox->SetBounds(8, 100, 130, 17);
    CheckBox->Caption = "多チャンネル操作";
    ComboBoxType = new TComboBox(this, csDropDownList);
    ComboBoxType->SetBounds(144, 98, 80, 21);
    for (const char* mode : kModes) ComboBoxType->Items->Add(mode);
    ComboBoxType->ItemIndex = kBalanceMix;
    ComboBoxType->OnChange = [this](TObject*) { Preview(); };
    Button1 = new TButton(this);
    Button1->SetBounds(232, 96, 75, 25);
    Button1->Caption = "リセット";
    // Reset does not preview by itself, as ShowFilterBalance also hands it to RunFilterDialog; the
    // button adds the preview.
    Button1->OnClick = [this](TObject*) {
        Reset();
        Preview();
    };
    StatusBar = new TStatusBar(this);
    StatusBar->Align = alBottom;
    AddOkCancel(this, BitBtnOk, BitBtnCancel, 126);
    OnCreate = Handler(this, &TFormFilterBalance::FormCreate);
    OnPaint = Handler(this, &TFormFilterBalance::FormPaint);
    OnMouseDown = Handler(this, &TFormFilterBalance::FormMouseDown);
    OnMouseMove = Handler(this, &TFormFilterBalance::FormMouseMove);
    OnMouseUp = Handler(this, &TFormFilterBalance::FormMouseUp);
}

void TFormFilterBalance::FormCreate(TObject*)
{
    const CImage32 thumb = MakeSliderThumb();
    for (int i = 0; i < kSliders; ++i) {
        Sliders[i].SetBounds(kSliderX, kSliderY[i], kSliderWidth, kSliderHeight);
        Sliders[i].SetRange(-255, 255);
        // Each slider holds this one value, at index 0, which is the index the rest of the form
        // reads.
        Sliders[i].AddValue(0);
        AddSliderThumbs(Sliders[i], thumb);
    }
    ShowValues();
}

void TFormFilterBalance::Reset()
{
    ComboBoxType->ItemIndex = kBalanceMix;
    // A dialog closed during a drag (Escape) never saw the button go up; a
    // drag left on would make a thumb follow the bare pointer next time.
    for (CMultiTrackBar& slider : Sliders) {
        slider.MouseUp();
        slider.SetValue(0, 0);
    }
    ShowValues();
}

TFilterBalanceParam TFormFilterBalance::GetParam() const
{
    return BalanceParamFromSliders(Sliders[0].GetValue(0), Sliders[1].GetValue(0), Sliders[2].GetValue(0),
                                   ComboBoxType->ItemIndex());
}

// The kernels hold a copy of the settings, so moving a slider afterwards does not alter kernels
// already made.
TFilterKernels TFormFilterBalance::Kernels() const
{
    const TFilterBalanceParam p = GetParam();
    return BalanceKernels(p);
}

void TFormFilterBalance::ShowValues()
{
    // The cast drops the fraction just as Split does, so a slider at -12.7 shows -12 and the
    // filter gets 12 for that side.
    for (int i = 0; i < kSliders; ++i) Edits[i]->Text = std::to_string(static_cast<int32_t>(Sliders[i].GetValue(0)));
}

void TFormFilterBalance::Preview()
{
    const TCursorHandle previous = BeginWaitCursor();
    PreviewFilter(Kernels());
    EndWaitCursor(previous);
}

void TFormFilterBalance::FormPaint(TObject*)
{
    for (CMultiTrackBar& slider : Sliders) slider.Paint(Surface());
}

void TFormFilterBalance::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    for (CMultiTrackBar& slider : Sliders) slider.MouseDown(X, Y);
    // Painted directly instead of waiting for a paint event, so the thumb follows the pointer at
    // once.
    FormPaint(this);
    // A click jumps the thumb to the pointer without any move after it.
    ShowValues();
}

void TFormFilterBalance::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    // Without the multi-channel box only one slider may be off zero: dragging the third while the
    // first stands at 80 puts the first and second back to 0. The slider being dragged is skipped,
    // so it keeps its value.
    if (!CheckBox->Checked()) {
        for (int i = 0; i < kSliders; ++i)
            if (Sliders[i].Dragging)
                for (int j = 0; j < kSliders; ++j)
                    if (j != i) Sliders[j].SetValue(0, 0);
    }
    for (CMultiTrackBar& slider : Sliders) slider.MouseMove(X, Y);
    FormPaint(this);
    ShowValues();
}

void TFormFilterBalance::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    // Ends the drag on all sliders, whichever one had it, before the slower preview starts.
    for (CMultiTrackBar& slider : Sliders) slider.MouseUp();
    FormPaint(this);
    Preview();
}

void ShowFilterBalance()
{
    if (!FormFilterBalance) return;
    TFormFilterBalance& form = *FormFilterBalance;
    // The kernels are built inside the apply step, so they take the sliders as they stand at that
    // moment and not as they were when the dialog opened.
    RunFilterDialog(
        form, [&] { form.Reset(); }, [&] { ApplyFilterToActiveLayer("Balance", form.Kernels()); });
}

}  // namespace vorn
