/*
 * Turns embedded image data into plain 32-bit pictures by two separate paths. Encoded file bytes
 * are written to a temporary file, because the importer takes a path, and are decoded from there.
 * A tiled image held by an object is copied pixel by pixel, each stored depth mapped to a 32-bit
 * colour. Both paths report failure by returning false and share no state.
 */
#include "files/vector_image_bytes.h"

#include <cstdlib>
#include <unistd.h>

#include "foundation/text_convert.h"
#include "imageio/image_import.h"

namespace vorn {

namespace {

const char* const kImageExtensions[] = {"png", "bmp", "jpg", "jpeg", "tga", "tif", "tiff", "psd"};
constexpr uint32_t kOpaque = 0xFF000000u;
constexpr uint32_t kGreyStep = 0x00010101u;

bool IsImageExtension(const std::string& lower)
{
    for (const char* e : kImageExtensions)
        if (lower == e) return true;
    return false;
}

bool WriteAll(int fd, const uint8_t* p, size_t n)
{
    while (n > 0) {
        // A write may take fewer bytes than asked, so the loop moves on by what was taken; a
        // result of 0 counts as failure, or the loop could spin.
        const ssize_t k = write(fd, p, n);
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

std::string TemporaryFolder()
{
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

// The plain pixel of stored pixel v of each depth.
uint32_t PictureOf(uint32_t v, int bits)
{
    if (bits == 32) return v;
    // Ink counts down from white: 0 gives 0xFFFFFFFF, 100 gives 0xFF9B9B9B (255 - 100 = 155 per
    // channel), 255 gives 0xFF000000.
    if (bits == 8) return kOpaque | (255 - (v & 0xFF)) * kGreyStep;
    return v ? kOpaque : 0xFFFFFFFFu;
}

template <class TTiled>
bool CopyTiled(const TTiled& image, CImage32& picture)
{
    if (image.width < 1 || image.height < 1 || !picture.Create(image.width, image.height)) return false;
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x)
            picture.pixels[static_cast<size_t>(y) * image.width + x] =
                PictureOf(static_cast<uint32_t>(image.GetPixel(x, y)), TTiled::kBits);
    return true;
}

}  // namespace

bool DecodeImageBytes(const uint8_t* bytes, size_t length, const std::string& extension, CImage32& picture)
{
    const std::string lower = LowerCase(extension);
    if (!IsImageExtension(lower) || length == 0) return false;
    std::string path = TemporaryFolder() + "/vorn_image_XXXXXX";
    const int fd = mkstemp(&path[0]);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes, length);
    const bool closed = close(fd) == 0;
    int resolution = 0;
    // An error that only close reports also stops the import; the unlink below runs whichever step
    // failed.
    const bool ok = written && closed && ImportImageFile(picture, path, "." + lower, &resolution);
    unlink(path.c_str());
    return ok;
}

bool ObjectImageToPicture(const CMangaVector& object, CImage32& picture)
{
    switch (object.depth) {
    case 32: return CopyTiled(object.image32, picture);
    case 8: return CopyTiled(object.image8, picture);
    case 1: return CopyTiled(object.image1, picture);
    default: return false;
    }
}

}  // namespace vorn
