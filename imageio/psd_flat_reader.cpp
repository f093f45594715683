/*
 * Turns the merged image of a PSD file into a 32-bit picture by walking the sections in file
 * order, because each one starts where the one before it ends. A single CPsdInput carries the
 * position from step to step. The plane decoder then gets two callbacks: one sizes and clears the
 * picture, the other stores a plane according to the header's kind and mode.
 */
#include "imageio/psd_flat_reader.h"

#include "foundation/bit_ops.h"
#include "foundation/pixel.h"
#include "imageio/image_io_status.h"
#include "imageio/psd_merged.h"

namespace vorn {

namespace {

// Sets one colour byte (red 16, green 8, blue 0) of every pixel from the
// plane and makes it opaque.
void PutColourPlane(CImage32& picture, const uint8_t* plane, int shift)
{
    const size_t n = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    // Clears only the target byte, so the planes may come in any order: shift 8 gives 0xFFFF00FF,
    // which keeps red and blue.
    const uint32_t keep = ~(0xFFu << shift);
    for (size_t i = 0; i < n; ++i) picture.pixels[i] = 0xFF000000u | (picture.pixels[i] & keep) | (uint32_t{plane[i]} << shift);
}

}  // namespace

bool ReadPsdFlat(const std::string& path, CImage32& picture)
{
    // A failure before the planes are reached leaves this single transparent pixel, not the
    // caller's old picture.
    picture.Create(1, 1);
    picture.Fill(0);
    CPsdInput in;
    if (!in.Open(path)) return ImageIoFail("PSD: the file cannot be read");
    TPsdHeader header;
    uint32_t palette[256];
    int resolution = 0;
    uint32_t layerSection = 0;
    if (!ReadPsdHeader(in, header) || !ReadPsdColourModeData(in, header, palette) || !ReadPsdResources(in, &resolution))
        return false;
    if (!in.U32(layerSection) || !in.Skip(layerSection)) return ImageIoFail("PSD: the layer section passes the end of the file");
    const int32_t w = header.columns, h = header.rows;
    auto prepare = [&] {
        if (!picture.Create(w, h)) return ReportOutOfMemory(w, h);
        picture.Fill(0);
        return true;
    };
    return ReadPsdMergedPlanes(in, header, prepare, [&](int channel, const uint8_t* plane) {
        if (header.bits == 1) {
            if (channel > 0) return;
            const size_t rowBytes = header.RowBytes();
            for (int32_t y = 0; y < h; ++y) {
                TBpp32* out = picture.GetPixelAddress(0, y);
                // The high bit is the leftmost pixel: x = 10 tests byte 1 of the row, shifted
                // right by 5.
                for (int32_t x = 0; x < w; ++x)
                    if ((plane[y * rowBytes + (x >> 3)] >> (7 - (x & 7))) & 1) out[x] = 0xFF000000u;
            }
        } else if (header.bits == 8) {
            if (channel > 0) return;
            const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
            // Level 200 becomes black with alpha 55; white becomes fully transparent.
            for (size_t i = 0; i < n; ++i) picture.pixels[i] = uint32_t(255 - plane[i]) << 24;
        } else if (header.mode == kPsdIndexed) {
            if (channel > 0) return;
            const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
            for (size_t i = 0; i < n; ++i) picture.pixels[i] = palette[plane[i]];
        } else if (channel < 3) {
            // Channels 0, 1 and 2 go to shifts 16, 8 and 0; further planes are ignored.
            PutColourPlane(picture, plane, 16 - 8 * channel);
        }
    });
}

}  // namespace vorn
