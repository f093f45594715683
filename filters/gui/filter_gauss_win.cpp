/*
 * Runs the Gaussian blur dialog, whose single slider sets the sigma. Moving the slider updates the
 * label at once and reports the edit to the delayed preview, which calls back for the position,
 * the check box and the drawing. Preview and OK build their kernels by the same method and differ
 * in the scale they pass.
 */
#include "filters/gui/filter_gauss_win.h"

#include <cstdio>

#include "filters/filter_kernels.h"
#include "filters/gui/filter_dialog.h"
#include "filters/gui/slider_row.h"
#include "foundation/gauss_blur.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/std_controls.h"
#include "platform/system_hooks.h"

namespace vorn {

TFormFilterGauss* FormFilterGauss = nullptr;

TFormFilterGauss::TFormFilterGauss() : TForm(fsNormal), Delayed(*this, kSettleMs)
{
    SetUpDialog(this, "FormFilterGauss", "ガウスぼかし", 283, 107);
    BorderIcons = false;
    const TSliderRow row = AddSliderRow(this, 8, 283, {"強度", 0, 100, 10, kStartPosition}, [this](TObject*) {
        ShowSigma();
        Delayed.Edited();
    });
    Label2 = row.caption;
    TrackBarValue = row.bar;
    LabelPixel = row.value;
    CheckBoxPreview = new TCheckBox(this);
    CheckBoxPreview->SetBounds(8, 48, 100, 17);
    CheckBoxPreview->Caption = "プレビュー(&P)";
    CheckBoxPreview->Checked = true;
    AddOkCancel(this, BitBtn1, BitBtn2);
    Delayed.settings = [this] { return CDelayedPreview::TSettings{double(TrackBarValue->Position())}; };
    Delayed.preview = [this] { Preview(); };
    Delayed.wanted = [this] { return CheckBoxPreview->Checked(); };
    ShowSigma();
    OnShow = Handler(this, &TFormFilterGauss::FormShow);
}

double TFormFilterGauss::GetSigma() const
{
    // The added 1 keeps sigma above zero at the left end: position 0 gives 0.2, position 2 gives
    // 0.6 and position 100 gives 20.2.
    return (TrackBarValue->Position() + 1) * 0.2;
}

void TFormFilterGauss::ShowSigma()
{
    char sigma[32];
    std::snprintf(sigma, sizeof sigma, "%.2f", GetSigma());
    LabelPixel->Caption = sigma;
}

TFilterKernels TFormFilterGauss::Kernels(double scale) const
{
    // The preview works on a reduced image, so the blur shrinks with it: sigma 0.6 at scale 0.5
    // becomes 0.3.
    const double sigma = GetSigma() * scale;
    return GaussKernels(sigma);
}

void TFormFilterGauss::Preview()
{
    const TCursorHandle previous = BeginWaitCursor();
    PreviewFilterScaled([this](double scale) { return Kernels(scale); });
    EndWaitCursor(previous);
}

void TFormFilterGauss::FormShow(TObject*)
{
    // The start position comes first, because the preview below reads its sigma from the bar.
    TrackBarValue->Position = kStartPosition;
    Delayed.Previewed();
    Preview();
}

void ShowFilterGauss()
{
    if (!FormFilterGauss) return;
    TFormFilterGauss& form = *FormFilterGauss;
    // No reset is passed since FormShow sets the slider. OK filters the layer itself, hence scale
    // 1.0.
    RunFilterDialog(form, nullptr, [&] { ApplyFilterToActiveLayer("Gauss", form.Kernels(1.0), true); });
}

}  // namespace vorn
