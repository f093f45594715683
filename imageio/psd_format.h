#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "imageio/psd_input.h"

namespace vorn {

// The subset of the Photoshop document format (version 1, big-endian) that
// the program writes and reads: 8 bits a channel or 1-bit bitmap, raw or
// PackBits data. Shared by the writer and both readers.

// Colour modes.
enum : uint16_t { kPsdBitmap = 0, kPsdGreyscale = 1, kPsdIndexed = 2, kPsdRgb = 3 };
// Channel compression.
enum : uint16_t { kPsdRaw = 0, kPsdPackBits = 1 };
constexpr int kPsdHeaderBytes = 26;
// The format's own limit on either side of the canvas.
constexpr int32_t kPsdMaxSide = 30000;
// The most channels a layer or a merged image may have.
constexpr int kPsdMaxChannels = 56;
constexpr uint16_t kPsdResolutionResource = 1005;
// PackBits runs of either kind are at most this long.
constexpr int kPackBitsLongestRun = 125;

// The header, checked: signature "8BPS", version 1, depth 1 (bitmap only)
// or 8, a supported colour mode with enough channels, and a size within
// 1..kPsdMaxSide. `bits` is the kind of the merged picture: 1 bitmap, 8
// greyscale, 32 colour (RGB or indexed).
struct TPsdHeader {
    uint16_t channels = 0;
    int32_t rows = 0, columns = 0;
    uint16_t depth = 0;
    uint16_t mode = 0;
    int bits = 0;
    // Bytes of one merged-image row of one channel.
    size_t RowBytes() const { return bits == 1 ? (static_cast<size_t>(columns) + 7) / 8 : static_cast<size_t>(columns); }
};

// Each reading step returns false with the reason in GetImageIoError().
bool ReadPsdHeader(CPsdInput& in, TPsdHeader& header);
// The colour mode data: for indexed files the 768-byte palette (256 red,
// then green, then blue values) as opaque colours; otherwise skipped.
bool ReadPsdColourModeData(CPsdInput& in, const TPsdHeader& header, uint32_t palette[256]);
// Walks the image resources from their length field to the section's end;
// a block without the "8BIM" signature ends the walk there. The resolution
// block (1005) gives the mean of its two 16.16 resolutions in `*resolution`
// (left alone without one).
bool ReadPsdResources(CPsdInput& in, int* resolution);

// Appends the PackBits coding of one row to `out`.
void PackBitsEncode(const uint8_t* input, size_t n, std::vector<uint8_t>& out);
// The same into a buffer of at least PackBitsBound(n) bytes; the coded size.
size_t PackBitsEncode(const uint8_t* input, size_t n, uint8_t* out);
// A literal that ends at an equal pair leaves single bytes behind, each a
// packet of two, so a row can code to twice its size.
constexpr size_t PackBitsBound(size_t n) { return 2 * n + 2; }
// Decodes packets from the input into `plane` until exactly `expected`
// bytes are produced; false when a packet would pass that count or the file
// ends first. Nothing is stored past `expected`.
bool PackBitsDecode(CPsdInput& in, uint8_t* plane, size_t expected);
// Skips `count` 16-bit row byte counts; false past the end of the file.
bool SkipRowByteCounts(CPsdInput& in, uint64_t count);
bool IsSignature8BIM(const uint8_t bytes[4]);

}  // namespace vorn
