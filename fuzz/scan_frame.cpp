// Fuzz target: a scanner's frame description and rows into a picture, then
// into the image of its depth as the scan command converts it. The input is
// a 16-byte frame (flags: bit 0 RGB, bit 1 last frame; depth; pixels a row
// and rows as signed 16-bit; bytes a row and the 16.16 resolution as 32-bit,
// all little-endian) followed by the rows.
#include <cstring>

#include "foundation/byte_order.h"
#include "foundation/dib.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "fuzz_target.h"
#include "imageio/scanner_connection.h"

VORN_FUZZ_TARGET(scan_frame)
{
    using namespace vorn;
    constexpr size_t kFrameBytes = 16;
    if (size < kFrameBytes) return 0;
    TScanFrame frame;
    frame.rgb = (data[0] & 1) != 0;
    frame.lastFrame = (data[0] & 2) != 0;
    frame.depth = data[1];
    frame.pixelsPerLine = static_cast<int16_t>(LoadLe16(data + 2));
    frame.lines = static_cast<int16_t>(LoadLe16(data + 4));
    frame.bytesPerLine = static_cast<int32_t>(LoadLe32(data + 8));
    const auto resolution = static_cast<int32_t>(LoadLe32(data + 12));
    TTwainImageInfo info;
    if (!ScanRowsToImage(frame, data + kFrameBytes, size - kFrameBytes, resolution, info) || !info.dib) return 0;
    const CDIB dib(info.dib.get(), info.dibSize);
    if (!dib.IsValid()) __builtin_trap();  // every picture made must read back
    CImage1 i1;
    CImage8 i8;
    CImage32 i32;
    switch (info.bitsPerPixel) {
    case 1: i1.Create(dib.width, dib.height) && dib.ToImage1(i1); break;
    case 8: i8.Create(dib.width, dib.height) && dib.ToImage8(i8); break;
    default: i32.Create(dib.width, dib.height) && dib.ToImage32(i32); break;
    }
    return 0;
}
