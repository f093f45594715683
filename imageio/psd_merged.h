#pragma once
#include <cstdint>
#include <functional>

#include "imageio/psd_format.h"

namespace vorn {

// Reads the merged image section (from its compression field) plane by
// plane. Once the file is known to hold data for planes of the header's
// size (raw bytes one for one, PackBits at most 128 bytes for every 2),
// `prepare()` sizes the caller's target (false stops the read); then each
// channel's plane, rows x RowBytes() bytes, goes to `take(channel, plane)`
// once decoded. False, with the reason in GetImageIoError(), when the data
// is missing or a plane does not decode.
bool ReadPsdMergedPlanes(CPsdInput& in, const TPsdHeader& header, const std::function<bool()>& prepare,
                         const std::function<void(int channel, const uint8_t* plane)>& take);

}  // namespace vorn
