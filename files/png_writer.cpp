/*
 * Encodes a 32-bit image as PNG bytes in memory, filling each row from the image when the encoder
 * asks for it. The file form encodes first and saves the finished bytes, so a failed encoding
 * never reaches the target.
 */
#include "files/png_writer.h"

#include "imageio/png_file.h"
#include "platform/safe_save.h"

namespace vorn {

namespace {

void RgbRow(const CImage32& image, int y, uint8_t* row)
{
    for (int x = 0; x < image.width; ++x) {
        const uint32_t p = image.GetPixel(x, y);
        // Pixels are laid out as 0xAARRGGBB: 0x80FF4020 gives the bytes FF, 40, 20.
        row[3 * x] = static_cast<uint8_t>(p >> 16);
        row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(p);
    }
}

}  // namespace

bool EncodePngRgb(const CImage32& image, std::string& out, const TProgressProc& progress)
{
    out.clear();
    if (image.width < 1 || image.height < 1) return false;
    const TPngLayout layout{image.width, image.height, kPngColourRgb, 3, TPngFilters::kLibraryChoice};
    const auto append = [&](const uint8_t* data, size_t length) {
        try {
            out.append(reinterpret_cast<const char*>(data), length);
        } catch (...) {
            // Turns a failed allocation into a plain false instead of an exception passing through
            // the encoder.
            return false;
        }
        return true;
    };
    const bool ok = EncodePng(layout, progress, append, [&](int32_t y, uint8_t* row) { RgbRow(image, y, row); });
    // Drops the bytes appended before the failure.
    if (!ok) out.clear();
    return ok;
}

bool WritePngRgb(const std::string& path, const CImage32& image, const TProgressProc& progress)
{
    std::string bytes;
    return EncodePngRgb(image, bytes, progress) && SaveFileReplacing(path, bytes.data(), bytes.size());
}

}  // namespace vorn
