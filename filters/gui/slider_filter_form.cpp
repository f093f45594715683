/*
 * Lays out three slider rows with OK and Cancel, and sends both the bars' changes and the form's
 * show to SliderChange, which refreshes the labels and previews with the derived class's Kernels.
 */
#include "filters/gui/slider_filter_form.h"

#include "filters/gui/filter_dialog.h"
#include "filters/gui/slider_row.h"
#include "platform/gui/range_controls.h"

namespace vorn {

namespace {
constexpr int kTop = 8, kRowStep = 32;
}  // namespace

TFormSliderFilter::TFormSliderFilter(const char* name, const char* caption, int width, int height,
                                     const TSliderSetup (&setups)[kRows])
    : TForm(fsNormal)
{
    SetUpDialog(this, name, caption, width, height);
    BorderIcons = false;
    for (int i = 0; i < kRows; ++i)
        Rows[i] =
            AddSliderRow(this, kTop + i * kRowStep, width, setups[i], Handler(this, &TFormSliderFilter::SliderChange));
    AddOkCancel(this, BitBtnOk, BitBtnCancel);
    OnShow = Handler(this, &TFormSliderFilter::SliderChange);
}

void TFormSliderFilter::SetPositions(int position)
{
    // While this is set, changes raised by the assignments still update the labels but start no
    // preview with only some bars moved.
    quiet_ = true;
    for (TSliderRow& row : Rows) row.bar->Position = position;
    quiet_ = false;
}

void TFormSliderFilter::SliderChange(TObject*)
{
    for (const TSliderRow& row : Rows) ShowSliderValue(row);
    if (!quiet_) PreviewFilter(Kernels());
}

}  // namespace vorn
