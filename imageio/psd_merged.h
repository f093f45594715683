#pragma once
#include <cstdint>
#include <functional>

#include "imageio/psd_format.h"

namespace vorn {

// Reads the merged image section (from its compression field) plane by
// plane: each channel's plane, rows x RowBytes() bytes, goes to
// `take(channel, plane)` once decoded. False, with the reason in
// GetImageIoError(), when a plane is missing or does not decode.
bool ReadPsdMergedPlanes(CPsdInput& in, const TPsdHeader& header,
                         const std::function<void(int channel, const uint8_t* plane)>& take);

}  // namespace vorn
