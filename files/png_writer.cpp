#include "files/png_writer.h"

#include <csetjmp>
#include <memory>
#include <new>

#include <png.h>

#include "platform/safe_save.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

// Appends libpng's output to the string; a failed append ends libpng's
// writing through its error jump.
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    try {
        out->append(reinterpret_cast<const char*>(data), length);
    } catch (...) {
        png_error(png, "out of memory");
    }
}

void NoFlush(png_structp) {}

void RgbRow(const CImage32& image, int y, png_byte* row)
{
    for (int x = 0; x < image.width; ++x) {
        const uint32_t p = image.GetPixel(x, y);
        row[3 * x] = static_cast<png_byte>(p >> 16);
        row[3 * x + 1] = static_cast<png_byte>(p >> 8);
        row[3 * x + 2] = static_cast<png_byte>(p);
    }
}

// The libpng part, with nothing between its error jump and the calls that
// needs a destructor to run.
bool EncodeRows(png_structp png, png_infop info, const CImage32& image, png_byte* row,
                const TProgressProc& progress)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_8 bits{};
    bits.red = bits.green = bits.blue = 8;
    png_set_sBIT(png, info, &bits);
    png_write_info(png, info);
    png_set_packing(png);
    uint32_t stamp = GetTickMs();
    for (int y = 0; y < image.height; ++y) {
        RgbRow(image, y, row);
        png_write_row(png, row);
        ReportProgressRows(progress, stamp, y, image.height);
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool EncodePngRgb(const CImage32& image, std::string& out, const TProgressProc& progress)
{
    out.clear();
    if (image.width < 1 || image.height < 1) return false;
    std::unique_ptr<png_byte[]> row(new (std::nothrow) png_byte[static_cast<size_t>(image.width) * 3]);
    if (!row) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    if (info) {
        png_set_write_fn(png, &out, AppendBytes, NoFlush);
        ok = EncodeRows(png, info, image, row.get(), progress);
    }
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) out.clear();
    return ok;
}

bool WritePngRgb(const std::string& path, const CImage32& image, const TProgressProc& progress)
{
    std::string bytes;
    return EncodePngRgb(image, bytes, progress) && SaveFileReplacing(path, bytes.data(), bytes.size());
}

}  // namespace vorn
