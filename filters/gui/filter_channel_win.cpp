/*
 * Runs the dialog that scales the three colour channels. The slider base class builds one row per
 * table entry, and both its preview and the OK step take their kernels from the current bar
 * positions.
 */
#include "filters/gui/filter_channel_win.h"

#include "filters/colour_filters.h"
#include "filters/filter_kernels.h"
#include "filters/gui/filter_dialog.h"
#include "platform/gui/range_controls.h"

namespace vorn {

TFormFilterChannel* FormFilterChannel = nullptr;

namespace {
constexpr int kFull = 255;
// The row order is fixed: the constructor binds red, green and blue to rows 0, 1 and 2.
constexpr TSliderSetup kRowSetups[] = {
    {"R", 0, kFull, 16, kFull}, {"G", 0, kFull, 16, kFull}, {"B", 0, kFull, 16, kFull}};
}  // namespace

TFormFilterChannel::TFormFilterChannel() : TFormSliderFilter("FormFilterChannel", "チャンネル", 348, 159, kRowSetups)
{
    TrackBarR = Rows[0].bar;
    TrackBarG = Rows[1].bar;
    TrackBarB = Rows[2].bar;
}

TFilterKernels TFormFilterChannel::Kernels() const
{
    const int32_t red = TrackBarR->Position(), green = TrackBarG->Position(), blue = TrackBarB->Position();
    return ChannelKernels(red, green, blue);
}

void ShowFilterChannel()
{
    // Without a created form the call does nothing.
    if (!FormFilterChannel) return;
    TFormFilterChannel& form = *FormFilterChannel;
    RunFilterDialog(
        form, [&] { form.SetPositions(kFull); }, [&] { ApplyFilterToActiveLayer("Channel", form.Kernels()); });
}

}  // namespace vorn
