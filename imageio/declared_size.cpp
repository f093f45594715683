#include "imageio/declared_size.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/byte_order.h"
#include "imageio/jpeg_file.h"
#include "imageio/png_file.h"
#include "imageio/tiff_file.h"
#include "platform/file_status.h"

namespace vorn {

namespace {

// The longest header prefix the sizes below are read from (PSD's).
constexpr size_t kPrefixBytes = 26;
// A BMP's info header size field and the size of the oldest (core) header,
// whose sides are 16-bit.
constexpr int kBmpHeaderSizeAt = 14;
constexpr uint32_t kBmpCoreHeaderSize = 12;

// The file's first bytes; false when it is shorter than `need`.
bool ReadPrefix(const std::string& path, uint8_t (&prefix)[kPrefixBytes], size_t need)
{
    std::FILE* f = OpenRegularFileForReading(path);
    if (!f) return false;
    const size_t got = std::fread(prefix, 1, kPrefixBytes, f);
    std::fclose(f);
    return got >= need;
}

bool BmpSize(const uint8_t* h, int64_t& width, int64_t& height)
{
    if (h[0] != 'B' || h[1] != 'M') return false;
    if (LoadLe32(h + kBmpHeaderSizeAt) == kBmpCoreHeaderSize) {
        width = LoadLe16(h + 18);
        height = LoadLe16(h + 20);
    } else {
        // A negative height is a top-down file of that many rows.
        width = static_cast<int32_t>(LoadLe32(h + 18));
        height = std::llabs(static_cast<int64_t>(static_cast<int32_t>(LoadLe32(h + 22))));
    }
    return true;
}

bool TgaSize(const uint8_t* h, int64_t& width, int64_t& height)
{
    width = LoadLe16(h + 12);
    height = LoadLe16(h + 14);
    return true;
}

bool PsdSize(const uint8_t* h, int64_t& width, int64_t& height)
{
    if (std::memcmp(h, "8BPS", 4) != 0) return false;
    height = LoadBe32(h + 14);
    width = LoadBe32(h + 18);
    return true;
}

const struct {
    const char* extension;
    size_t need;  // bytes of header the sides lie in
    bool (*size)(const uint8_t* header, int64_t& width, int64_t& height);
} kHeaderSizes[] = {
    {".bmp", 26, BmpSize},
    {".tga", 18, TgaSize},
    {".psd", 26, PsdSize},
};

}  // namespace

bool ReadDeclaredPictureSize(const std::string& path, const std::string& extension, int64_t& width, int64_t& height)
{
    if (extension == ".png") {
        CPngDecoder decoder;
        if (!decoder.Open(path)) return false;
        width = decoder.GetWidth();
        height = decoder.GetHeight();
        return true;
    }
    if (extension == ".jpg" || extension == ".jpeg") return ReadJpegSize(path, width, height);
    if (extension == ".tif" || extension == ".tiff") return ReadTiffSize(path, width, height);
    for (const auto& format : kHeaderSizes) {
        if (extension != format.extension) continue;
        uint8_t prefix[kPrefixBytes];
        return ReadPrefix(path, prefix, format.need) && format.size(prefix, width, height);
    }
    return false;
}

}  // namespace vorn
