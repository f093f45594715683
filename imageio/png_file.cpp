#include "imageio/png_file.h"

#include <csetjmp>
#include <memory>
#include <new>
#include <sys/stat.h>

#include <png.h>

#include "document/manga_core.h"
#include "foundation/binary_file.h"
#include "foundation/pixel.h"
#include "imageio/image_io_status.h"
#include "imageio/tile_rows_io.h"
#include "platform/file_status.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

constexpr int kSignatureBytes = 8;
constexpr uint64_t kDeflateMaxRatio = 1032;

// libpng's error handler: the message becomes the failure text and control
// returns to the setjmp of the call in progress, which releases everything.
[[noreturn]] void OnPngError(png_structp png, png_const_charp message)
{
    ImageIoFail(std::string("PNG: ") + (message ? message : "damaged file"));
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace

CPngDecoder::~CPngDecoder()
{
    if (rows) {
        for (int32_t y = 0; y < height; ++y) delete[] rows[y];
        delete[] rows;
    }
    delete[] row;
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (stream) std::fclose(stream);
}

bool CPngDecoder::Open(const std::string& path)
{
    if (png || stream) return ImageIoFail("PNG: the decoder is already in use");
    uint8_t signature[kSignatureBytes];
    stream = OpenRegularFileForReading(path);
    if (!stream) return ImageIoFail("PNG: the file cannot be read");
    if (std::fread(signature, kSignatureBytes, 1, stream) != 1 || png_sig_cmp(signature, 0, kSignatureBytes) != 0)
        return ImageIoFail("PNG: not a PNG file");
    std::rewind(stream);
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (png) info = png_create_info_struct(png);
    if (!png || !info) return ImageIoFail("PNG: not enough memory");
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, kMaxCanvasSide, kMaxCanvasSide);
    // Of the chunks only the header, the palette with its transparency and
    // the pixels are used.
    // The others (text, profiles) are passed over unread: libpng would take
    // and clear a buffer of whatever length such a chunk declares, up to
    // 2 GB for a file of a few bytes.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // A fuzzer cannot mend checksums; past them it reaches the decoding.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#endif
    png_init_io(png, stream);
    png_read_info(png, info);
    return ReadHeader();
}

bool CPngDecoder::ReadHeader()
{
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
    if (!IsImageSizeAllowed(w, h)) return ImageIoFail("PNG: the picture size is out of range");
    // Deflate packs at most 1032 bytes into one, so a picture larger than
    // that cannot come from this file: refused before pixel memory is taken.
    struct stat st;
    const uint64_t storedRow = (uint64_t{w} * png_get_channels(png, info) * depth + 7) / 8 + 1;
    if (fstat(fileno(stream), &st) != 0 || storedRow * h > uint64_t(st.st_size) * kDeflateMaxRatio)
        return ImageIoFail("PNG: the picture is larger than its data");
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    colourType = type;
    png_set_strip_16(png);
    png_set_packing(png);
    switch (type) {
    case PNG_COLOR_TYPE_GRAY:
        if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        outputBits = 8;
        // A transparency chunk names the one grey that is transparent:
        // libpng turns it into an alpha channel, and the file reads as grey
        // plus alpha.
        if (png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_set_tRNS_to_alpha(png);
            outputBits = 32;
            colourType = PNG_COLOR_TYPE_GRAY_ALPHA;
        }
        break;
    case PNG_COLOR_TYPE_PALETTE: {
        outputBits = 8;
        png_colorp entries = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &entries, &count) == 0) count = 0;
        // The transparency chunk gives the alpha of the first entries.
        png_bytep alphas = nullptr;
        int alphaCount = 0;
        if (png_get_tRNS(png, info, &alphas, &alphaCount, nullptr) == 0 || !alphas) alphaCount = 0;
        for (int i = 0; i < count && i < 256; ++i)
            palette[i] = MakeArgb(i < alphaCount ? alphas[i] : 255, entries[i].red, entries[i].green, entries[i].blue);
        for (int i = count; i < 256; ++i) palette[i] = 0xFF000000u;
        break;
    }
    case PNG_COLOR_TYPE_RGB:
        outputBits = 24;
        // A transparency chunk names the one colour that is transparent:
        // libpng turns it into an alpha channel.
        if (png_get_valid(png, info, PNG_INFO_tRNS)) {
            png_set_tRNS_to_alpha(png);
            outputBits = 32;
        }
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
    case PNG_COLOR_TYPE_RGB_ALPHA: outputBits = 32; break;
    default: return ImageIoFail("PNG: unknown colour type");
    }
    interlaced = interlace != PNG_INTERLACE_NONE;
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The decoded row must hold what the conversions read: a byte a sample.
    const int channels = png_get_channels(png, info);
    const png_size_t rowBytes = png_get_rowbytes(png, info);
    const int wanted = colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : outputBits / 8;
    if (channels != wanted || rowBytes != static_cast<png_size_t>(width) * wanted)
        return ImageIoFail("PNG: unexpected row layout");
    return true;
}

bool CPngDecoder::IsGrey() const { return outputBits == 8 && colourType != PNG_COLOR_TYPE_PALETTE; }

bool CPngDecoder::ReadAllRows(void (*take)(void* context, int32_t y, const uint8_t* r), void* context)
{
    if (!png || !info || outputBits == 0) return ImageIoFail("PNG: the decoder holds no file");
    const size_t rowBytes = png_get_rowbytes(png, info);
    // Interlaced files come whole; the others a row at a time.
    if (interlaced) {
        rows = new (std::nothrow) uint8_t*[static_cast<size_t>(height)]();
        for (int32_t y = 0; rows && y < height; ++y) {
            rows[y] = new (std::nothrow) uint8_t[rowBytes];
            if (!rows[y]) return ReportOutOfMemory(width, height);
        }
        if (!rows) return ReportOutOfMemory(width, height);
    } else {
        row = new (std::nothrow) uint8_t[rowBytes];
        if (!row) return ReportOutOfMemory(width, 1);
    }
    if (setjmp(png_jmpbuf(png))) return false;
    if (interlaced) {
        png_read_image(png, rows);
        for (int32_t y = 0; y < height; ++y) take(context, y, rows[y]);
    } else {
        for (int32_t y = 0; y < height; ++y) {
            png_read_row(png, row, nullptr);
            take(context, y, row);
        }
    }
    png_read_end(png, nullptr);
    return true;
}

namespace {

// One decoded row as 32-bit colour.
void RowToColour(const CPngDecoder& decoder, const uint8_t* p, TBpp32* out)
{
    const int32_t w = decoder.GetWidth();
    switch (decoder.GetOutputBits()) {
    case 24:
        for (int32_t x = 0; x < w; ++x, p += 3) out[x] = MakeArgb(255, p[0], p[1], p[2]);
        break;
    case 32:
        if (decoder.GetColourType() == PNG_COLOR_TYPE_GRAY_ALPHA) {
            for (int32_t x = 0; x < w; ++x, p += 2) out[x] = MakeArgb(p[1], p[0], p[0], p[0]);
        } else {
            for (int32_t x = 0; x < w; ++x, p += 4) out[x] = MakeArgb(p[3], p[0], p[1], p[2]);
        }
        break;
    default:
        if (decoder.GetColourType() == PNG_COLOR_TYPE_PALETTE) {
            const uint32_t* table = decoder.GetPalette();
            for (int32_t x = 0; x < w; ++x) out[x] = table[p[x]];
        } else {
            for (int32_t x = 0; x < w; ++x) out[x] = MakeArgb(255, p[x], p[x], p[x]);
        }
        break;
    }
}

}  // namespace

bool PngToImage32(CPngDecoder& decoder, CImage32& picture, const TProgressProc& progress)
{
    if (decoder.GetOutputBits() == 0) return ImageIoFail("PNG: the decoder holds no file");
    if (!picture.Create(decoder.GetWidth(), decoder.GetHeight()))
        return ReportOutOfMemory(decoder.GetWidth(), decoder.GetHeight());
    uint32_t stamp = GetTickMs();
    return decoder.ReadRows([&](int32_t y, const uint8_t* p) {
        RowToColour(decoder, p, picture.GetPixelAddress(0, y));
        ReportProgressRows(progress, stamp, y, decoder.GetHeight());
    });
}

bool PngToTile32(CPngDecoder& decoder, CImageTile32& image, const TProgressProc& progress)
{
    if (decoder.GetOutputBits() == 0) return ImageIoFail("PNG: the decoder holds no file");
    if (!image.Resize(decoder.GetWidth(), decoder.GetHeight()))
        return ReportOutOfMemory(decoder.GetWidth(), decoder.GetHeight());
    CTileRows<CImageTile32> rows(image.gridColumns);
    if (!rows.IsReady()) return ReportOutOfMemory(image.width, 1);
    uint32_t stamp = GetTickMs();
    return decoder.ReadRows([&](int32_t y, const uint8_t* p) {
        RowToColour(decoder, p, rows.Data());
        rows.Write(image, y);
        ReportProgressRows(progress, stamp, y, decoder.GetHeight());
    });
}

bool PngToTile8(CPngDecoder& decoder, CImageTile8& image, const TProgressProc& progress)
{
    if (decoder.GetOutputBits() != 8) return ImageIoFail("PNG: not an 8-bit file");
    if (!image.Resize(decoder.GetWidth(), decoder.GetHeight()))
        return ReportOutOfMemory(decoder.GetWidth(), decoder.GetHeight());
    CTileRows<CImageTile8> rows(image.gridColumns);
    if (!rows.IsReady()) return ReportOutOfMemory(image.width, 1);
    uint32_t stamp = GetTickMs();
    const int32_t w = decoder.GetWidth();
    return decoder.ReadRows([&](int32_t y, const uint8_t* p) {
        uint8_t* out = rows.Data();
        for (int32_t x = 0; x < w; ++x) out[x] = static_cast<uint8_t>(255 - p[x]);
        rows.Write(image, y);
        ReportProgressRows(progress, stamp, y, decoder.GetHeight());
    });
}

namespace {

// The write side: libpng hands its bytes to the caller's sink.
struct TPngSinkCall {
    bool (*sink)(void* context, const uint8_t* data, size_t length);
    void* context;
};

void WriteToSink(png_structp png, png_bytep data, png_size_t length)
{
    const auto* call = static_cast<const TPngSinkCall*>(png_get_io_ptr(png));
    if (length > 0 && !call->sink(call->context, data, length)) png_error(png, "the file could not be written");
}

void NoFlush(png_structp) {}

// The libpng calls, with nothing between the error jump and them that
// needs a destructor to run.
bool WriteRows(png_structp png, png_infop info, const TPngLayout& layout, uint8_t* row,
               const TProgressProc& progress, void (*fill)(void* context, int32_t y, uint8_t* row),
               void* fillContext)
{
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width), static_cast<png_uint_32>(layout.height), 8,
                 layout.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color_8 significant = {8, 8, 8, 8, 8};
    png_set_sBIT(png, info, &significant);
    // One filter for every row: trying all five costs each row five trial
    // encodings, and Paeth alone gives files as small on our pictures.
    if (layout.filters == TPngFilters::kPaethOnly) png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
    png_write_info(png, info);
    uint32_t stamp = GetTickMs();
    for (int32_t y = 0; y < layout.height; ++y) {
        fill(fillContext, y, row);
        png_write_row(png, row);
        // A cancel stops the save before it replaces the old file.
        if (!ReportProgressRows(progress, stamp, y, layout.height)) return false;
    }
    png_write_end(png, nullptr);
    return true;
}

static_assert(kPngColourGrey == PNG_COLOR_TYPE_GRAY && kPngColourRgb == PNG_COLOR_TYPE_RGB &&
                  kPngColourRgba == PNG_COLOR_TYPE_RGB_ALPHA,
              "the colour types are PNG's own");

}  // namespace

bool EncodePngRows(const TPngLayout& layout, const TProgressProc& progress,
                   bool (*sink)(void* context, const uint8_t* data, size_t length), void* sinkContext,
                   void (*fill)(void* context, int32_t y, uint8_t* row), void* fillContext)
{
    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[static_cast<size_t>(layout.width) * layout.channels]);
    if (!row) return ReportOutOfMemory(layout.width, 1);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (!png || !info) {
        ImageIoFail("PNG: not enough memory");
    } else {
        TPngSinkCall call{sink, sinkContext};
        png_set_write_fn(png, &call, WriteToSink, NoFlush);
        ok = WriteRows(png, info, layout, row.get(), progress, fill, fillContext);
    }
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    return ok;
}

namespace {

// Writes one PNG of `type` with `channels` bytes a pixel, each row built by
// `fill(y, row)`, through a replacing save.
template <class TFill>
bool WritePngFile(const std::string& path, int32_t width, int32_t height, int type, int channels,
                  const TProgressProc& progress, TFill fill)
{
    if (!IsImageSizeAllowed(width, height)) return ImageIoFail("PNG: the picture size is out of range");
    CFileSeek file;
    if (!file.OpenWriteReplacing(path)) return ImageIoFail("PNG: the file cannot be created");
    const TPngLayout layout{width, height, type, channels, TPngFilters::kPaethOnly};
    const auto sink = [&](const uint8_t* data, size_t length) {
        return file.Write(data, static_cast<int32_t>(length));
    };
    if (!EncodePng(layout, progress, sink, fill)) return false;
    if (!file.Commit()) return ImageIoFail("PNG: the file could not be written");
    return true;
}

// The 32-bit writers: red, green, blue and, for RGBA, alpha of each pixel.
bool SavePngTile32(const std::string& path, const CImageTile32& image, bool alpha, const TProgressProc& progress)
{
    CTileRows<CImageTile32> rows(image.gridColumns);
    if (!rows.IsReady()) return ReportOutOfMemory(image.width, 1);
    const int channels = alpha ? 4 : 3;
    return WritePngFile(path, image.width, image.height, alpha ? kPngColourRgba : kPngColourRgb, channels, progress,
                        [&](int32_t y, uint8_t* out) {
                            const TBpp32* p = rows.Read(image, y);
                            for (int32_t x = 0; x < image.width; ++x, out += channels) {
                                out[0] = RedOf(p[x]);
                                out[1] = GreenOf(p[x]);
                                out[2] = BlueOf(p[x]);
                                if (alpha) out[3] = AlphaOf(p[x]);
                            }
                        });
}

}  // namespace

bool SavePngTile32Rgba(const std::string& path, const CImageTile32& image, const TProgressProc& progress)
{
    return SavePngTile32(path, image, true, progress);
}

bool SavePngTile32Rgb(const std::string& path, const CImageTile32& image, const TProgressProc& progress)
{
    return SavePngTile32(path, image, false, progress);
}

bool SavePngTile8(const std::string& path, const CImageTile8& image, const TProgressProc& progress)
{
    CTileRows<CImageTile8> rows(image.gridColumns);
    if (!rows.IsReady()) return ReportOutOfMemory(image.width, 1);
    return WritePngFile(path, image.width, image.height, kPngColourGrey, 1, progress, [&](int32_t y, uint8_t* out) {
        const uint8_t* ink = rows.Read(image, y);
        for (int32_t x = 0; x < image.width; ++x) out[x] = static_cast<uint8_t>(255 - ink[x]);
    });
}

bool SavePngTile1(const std::string& path, const CImageTile1& image, const TProgressProc& progress)
{
    CTileRows<CImageTile1> rows(image.gridColumns);
    if (!rows.IsReady()) return ReportOutOfMemory(image.width, 1);
    return WritePngFile(path, image.width, image.height, kPngColourGrey, 1, progress, [&](int32_t y, uint8_t* out) {
        const uint8_t* bits = rows.Read(image, y);
        for (int32_t x = 0; x < image.width; ++x) out[x] = ((bits[x >> 3] >> (x & 7)) & 1) ? 0 : 255;
    });
}

}  // namespace vorn
