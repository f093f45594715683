/*
 * Runs the hue, saturation and value dialog on the shared slider form. The bar positions become
 * one parameter set, from which the kernels for both preview and OK are made.
 */
#include "filters/gui/filter_hsv_win.h"

#include "filters/colour_filters.h"
#include "filters/filter_kernels.h"
#include "filters/gui/filter_dialog.h"
#include "platform/gui/range_controls.h"

namespace vorn {

TFormFilterHSV* FormFilterHSV = nullptr;

namespace {
constexpr TSliderSetup kRowSetups[] = {{"色相", 0, 360, 10, 0}, {"彩度", 0, 99, 10, 0}, {"明度", 0, 99, 10, 0}};
}  // namespace

TFormFilterHSV::TFormFilterHSV() : TFormSliderFilter("FormFilterHSV", "色相・彩度・明度", 306, 168, kRowSetups)
{
    TrackBarH = Rows[0].bar;
    TrackBarS = Rows[1].bar;
    TrackBarV = Rows[2].bar;
}

TFilterKernels TFormFilterHSV::Kernels() const
{
    TFilterHsvParam p;
    // The hue position is passed on unchanged as degrees, while the other two bars hold reductions
    // and go through ReductionFactor first.
    p.hueShift = TrackBarH->Position();
    p.saturation = ReductionFactor(TrackBarS->Position());
    p.value = ReductionFactor(TrackBarV->Position());
    return HsvKernels(p);
}

void ShowFilterHSV()
{
    if (!FormFilterHSV) return;
    TFormFilterHSV& form = *FormFilterHSV;
    // The positions return to 0 at each opening, so earlier settings do not carry over.
    RunFilterDialog(
        form, [&] { form.SetPositions(0); }, [&] { ApplyFilterToActiveLayer("HSV", form.Kernels()); });
}

}  // namespace vorn
