/*
 * Turns a picture file into 32-bit pixels by handing it to the reader its extension names. The
 * path is checked first, so a missing file and a non-regular one get their own messages before any
 * reader runs. Most formats fill the picture directly; TIFF may arrive as grey or bilevel and is
 * then converted here.
 */
#include "imageio/image_import.h"

#include "foundation/image1.h"
#include "foundation/image8.h"
#include "imageio/bmp_file.h"
#include "imageio/image_io_status.h"
#include "imageio/jpeg_file.h"
#include "imageio/png_file.h"
#include "imageio/psd_flat_reader.h"
#include "imageio/tga_file.h"
#include "imageio/tiff_file.h"
#include "platform/file_status.h"

namespace vorn {

namespace {

constexpr int kDefaultResolution = 600;

bool ImportPng(CImage32& picture, const std::string& path)
{
    CPngDecoder decoder;
    // The header must be read before the rows, so a failed Open ends the import; the null argument
    // means no progress is reported.
    return decoder.Open(path) && PngToImage32(decoder, picture, nullptr);
}

// A TIFF of any depth: grey and bilevel pixels become black with the ink as
// alpha.
bool ImportTiff(CImage32& picture, const std::string& path, int* resolution)
{
    CImage8 grey;
    CImage1 bits;
    int depth = 0;
    if (!LoadTiffImage(&picture, &grey, &bits, resolution, &depth, path, nullptr)) return false;
    // The depth tells which of the three images was filled: 24 the picture itself, 8 the grey one,
    // anything else the bits.
    if (depth == 24) return true;
    const CImageBase& source = depth == 8 ? static_cast<const CImageBase&>(grey) : bits;
    if (!picture.Create(source.width, source.height)) return ReportOutOfMemory(source.width, source.height);
    for (int32_t y = 0; y < source.height; ++y) {
        TBpp32* out = picture.GetPixelAddress(0, y);
        for (int32_t x = 0; x < source.width; ++x) {
            const uint32_t ink = depth == 8 ? grey.GetPixel(x, y) : (bits.GetPixel(x, y) ? 255u : 0u);
            // Ink moves into the alpha byte and leaves the colour black: ink 200 gives 0xC8000000,
            // a set bit 0xFF000000, a clear bit 0.
            out[x] = ink << 24;
        }
    }
    return true;
}

}  // namespace

bool ImportImageFile(CImage32& picture, const std::string& path, const std::string& extension, int* resolution)
{
    *resolution = kDefaultResolution;
    // A recent file deleted or moved since is the usual missing one.
    if (!PathExists(path)) return ImageIoFail("the file cannot be read: it is not there (moved or deleted?)");
    if (!IsRegularFile(path)) return ImageIoFail("the file cannot be read: it is no regular file");
    if (extension == ".bmp") return LoadBmpImage32(picture, path);
    if (extension == ".jpg" || extension == ".jpeg") return LoadJpegImage32(picture, path);
    if (extension == ".png") return ImportPng(picture, path);
    if (extension == ".psd") return ReadPsdFlat(path, picture);
    if (extension == ".tga") return LoadTgaImage32(picture, path);
    // Only this reader is given the resolution; for the other formats the default set above
    // stands.
    if (extension == ".tif" || extension == ".tiff") return ImportTiff(picture, path, resolution);
    return ImageIoFail("unknown picture file extension: " + extension);
}

bool IsImportExtension(const std::string& extension)
{
    // Keep this list in step with the chain in ImportImageFile: an extension missing here is
    // denied although a reader exists.
    for (const char* known : {".bmp", ".jpg", ".jpeg", ".png", ".psd", ".tga", ".tif", ".tiff"})
        if (extension == known) return true;
    return false;
}

}  // namespace vorn
