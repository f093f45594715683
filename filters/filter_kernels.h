#pragma once
#include <cstdint>

#include "filters/colour_filters.h"
#include "filters/filter_apply.h"
#include "filters/line_blurs.h"
#include "filters/noise.h"

namespace vorn {

// The kernels each filter dialog applies, made from its settings: every
// depth the filter serves filters its image in place.
TFilterKernels LevelKernels(const TFilterLevelParam& param);
TFilterKernels PosterKernels(int32_t levels);
TFilterKernels ChannelKernels(int32_t red, int32_t green, int32_t blue);
// The master curve alone on 8-bit layers.
TFilterKernels ToneCurveKernels(const TToneTable& master, const TToneTable& red, const TToneTable& green,
                                const TToneTable& blue);
TFilterKernels HsvKernels(const TFilterHsvParam& param);
TFilterKernels BalanceKernels(const TFilterBalanceParam& param);
TFilterKernels GaussKernels(double sigma);
TFilterKernels MotionKernels(const TMotionBlurParam& param);
TFilterKernels RadialKernels(const TRadialBlurParam& param);
// The choice of grey or colour noise counts on 32-bit layers only.
TFilterKernels NoiseKernels(double strength, TNoiseChoice choice);

}  // namespace vorn
