/*
 * Checks the compression and size of the merged image first, so that a damaged file fails before
 * the caller's target or the plane buffer takes memory.
 */
#include "imageio/psd_merged.h"

#include <memory>
#include <new>

#include "imageio/image_io_status.h"

namespace vorn {

bool ReadPsdMergedPlanes(CPsdInput& in, const TPsdHeader& header, const std::function<bool()>& prepare,
                         const std::function<void(int channel, const uint8_t* plane)>& take)
{
    uint16_t compression = 0;
    if (!in.U16(compression)) return ImageIoFail("PSD: the merged image is missing");
    if (compression != kPsdRaw && compression != kPsdPackBits)
        return ImageIoFail("PSD: unsupported compression of the merged image");
    const size_t bytes = static_cast<size_t>(header.rows) * header.RowBytes();
    // The row table covers the rows of all channels ahead of the first plane, so it is passed once
    // here, not per channel in the loop.
    if (compression == kPsdPackBits && !SkipRowByteCounts(in, uint64_t{header.channels} * header.rows))
        return ImageIoFail("PSD: the merged image's row table passes the end of the file");
    const uint64_t left = static_cast<uint64_t>(in.Left());
    // Measures one plane only; a later one that runs short fails in the loop. A PackBits plane of
    // 6400 bytes needs at least 100 left.
    if (compression == kPsdRaw ? bytes > left : bytes / 64 > left)
        return ImageIoFail("PSD: the merged image is larger than its data");
    if (!prepare()) return false;
    // Each channel overwrites this buffer, so `take` must use or copy a plane before returning.
    std::unique_ptr<uint8_t[]> plane(new (std::nothrow) uint8_t[bytes]);
    if (!plane) return ReportOutOfMemory(header.columns, header.rows);
    for (int c = 0; c < header.channels; ++c) {
        const bool ok = compression == kPsdRaw ? in.Read(plane.get(), bytes) : PackBitsDecode(in, plane.get(), bytes);
        if (!ok) return ImageIoFail("PSD: a plane of the merged image does not decode");
        take(c, plane.get());
    }
    return true;
}

}  // namespace vorn
