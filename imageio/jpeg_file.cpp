#include "imageio/jpeg_file.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "foundation/binary_file.h"
#include "foundation/pixel.h"
#include "foundation/pixel_rules.h"
#include "imageio/image_io_status.h"
#include "platform/file_status.h"
#include "platform/memory_status.h"

namespace vorn {

namespace {

constexpr uint64_t kPictureBytesPerPixel = 4;
const char kEndsEarly[] = "JPEG: the file ends before the picture";

// libjpeg's error manager with a way back: error_exit records the message
// and jumps to the call in progress, which destroys the codec.
struct TJpegError {
    jpeg_error_mgr manager;
    jmp_buf back;
    // Whether the file may end without its end marker (see Decode).
    bool endMarkerOptional = false;
};

[[noreturn]] void OnJpegError(j_common_ptr codec)
{
    char text[JMSG_LENGTH_MAX];
    codec->err->format_message(codec, text);
    ImageIoFail(std::string("JPEG: ") + text);
    std::longjmp(reinterpret_cast<TJpegError*>(codec->err)->back, 1);
}

// Warnings are passed over, except that the data ran out: the file ended,
// or a Huffman-coded scan met a marker (arithmetic-coded data legally ends
// in one). libjpeg would make up every row still missing, which for a
// picture that declares far more than its data holds takes seconds, and
// the picture is not the file's: the decode stops there.
void OnJpegMessage(j_common_ptr codec, int level)
{
    const int code = codec->err->msg_code;
    if (level >= 0 || (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER)) return;
    TJpegError* error = reinterpret_cast<TJpegError*>(codec->err);
    if (code == JWRN_JPEG_EOF && error->endMarkerOptional) return;
    ImageIoFail(kEndsEarly);
    std::longjmp(error->back, 1);
}

void InitError(TJpegError& error)
{
    jpeg_std_error(&error.manager);
    error.manager.error_exit = OnJpegError;
    error.manager.emit_message = OnJpegMessage;
}

// Decompression with its file; both released however the call ends.
struct TJpegReader {
    jpeg_decompress_struct codec;
    TJpegError error;
    std::FILE* stream = nullptr;
    ~TJpegReader()
    {
        jpeg_destroy_decompress(&codec);
        if (stream) std::fclose(stream);
    }
};

// Sets up the decoder to read the file; false when it cannot be opened.
bool OpenForReading(TJpegReader& r, const std::string& path)
{
    InitError(r.error);
    r.codec.err = &r.error.manager;
    jpeg_create_decompress(&r.codec);
    r.stream = OpenRegularFileForReading(path);
    if (!r.stream) return ImageIoFail("JPEG: the file cannot be read");
    jpeg_stdio_src(&r.codec, r.stream);
    return true;
}

// The headers up to the first scan; false when libjpeg finds them damaged.
bool ReadHeader(TJpegReader& r)
{
    if (setjmp(r.error.back)) return false;
    jpeg_read_header(&r.codec, TRUE);
    return true;
}

// A row of four inks (cyan, magenta, yellow, black) decoded into the
// picture's pixels, made opaque colour in place: each of red, green and
// blue is what its ink and the black leave of white. Adobe's files, which
// most CMYK pictures come from, store every ink inverted (255 for none).
void InksToColour(TBpp32* pixels, JDIMENSION width, bool inverted)
{
    const uint32_t flip = inverted ? 0 : 255;
    for (JDIMENSION x = 0; x < width; ++x) {
        const uint8_t* ink = reinterpret_cast<const uint8_t*>(pixels + x);
        const uint32_t black = ink[3] ^ flip;
        const auto left = [black, flip](uint8_t v) { return ((v ^ flip) * black + 127) / 255; };
        pixels[x] = MakeArgb(255, left(ink[0]), left(ink[1]), left(ink[2]));
    }
}

// The rows of a picture decoded straight into its pixels: libjpeg-turbo
// writes blue, green, red and an opaque fourth byte, which is the memory
// order of a 32-bit pixel. The picture and libjpeg's own buffers together
// stay within `memoryBytes`.
bool Decode(TJpegReader& r, CImage32& picture, uint64_t memoryBytes)
{
    if (setjmp(r.error.back)) return false;
    jpeg_read_header(&r.codec, TRUE);
    // Some cameras and programs leave out the end marker. A Huffman-coded
    // picture of one scan is whole without it: were its data cut short, the
    // decoder still meets the end with bits missing. A file of several
    // scans may end between two of them, and arithmetic-coded data reads a
    // missing end as zeros, so theirs stays required.
    r.error.endMarkerOptional = !r.codec.arith_code && !jpeg_has_multiple_scans(&r.codec);
    if (!IsImageSizeAllowed(r.codec.image_width, r.codec.image_height))
        return ImageIoFail("JPEG: the picture size is out of range");
    // The size a header states is no proof that the data is there: a few
    // hundred bytes of arithmetic-coded data legally stand for a blank page
    // of any size (a marker in the data stands for zeros to the end), and
    // padding makes any file as long as wanted. So the picture is held to
    // the memory the system can give, and what is left of that is libjpeg's
    // own limit, which refuses the whole-picture buffers of progressive and
    // multi-scan pictures before they are taken.
    const uint64_t pictureBytes = uint64_t{r.codec.image_width} * r.codec.image_height * kPictureBytesPerPixel;
    if (pictureBytes >= memoryBytes) return ReportOutOfMemoryAloud(r.codec.image_width, r.codec.image_height);
    r.codec.mem->max_memory_to_use = static_cast<long>(std::min<uint64_t>(memoryBytes - pictureBytes, LONG_MAX));
    // Pictures for print come as four inks (YCCK in Adobe's files), which
    // libjpeg hands over as CMYK, four bytes a pixel like the colour rows.
    const bool inks = r.codec.jpeg_color_space == JCS_CMYK || r.codec.jpeg_color_space == JCS_YCCK;
    r.codec.out_color_space = inks ? JCS_CMYK : JCS_EXT_BGRA;
    r.codec.dct_method = JDCT_ISLOW;
    if (!picture.Create(static_cast<int32_t>(r.codec.image_width), static_cast<int32_t>(r.codec.image_height)))
        return ReportOutOfMemoryAloud(r.codec.image_width, r.codec.image_height);
    jpeg_start_decompress(&r.codec);
    while (r.codec.output_scanline < r.codec.output_height) {
        TBpp32* pixels = picture.GetPixelAddress(0, static_cast<int32_t>(r.codec.output_scanline));
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels);
        jpeg_read_scanlines(&r.codec, &row, 1);
        if (inks) InksToColour(pixels, r.codec.output_width, r.codec.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&r.codec);
    return true;
}

// Compression into memory; the buffer and the codec released however the
// call ends.
struct TJpegWriter {
    jpeg_compress_struct codec;
    TJpegError error;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    ~TJpegWriter()
    {
        jpeg_destroy_compress(&codec);
        std::free(buffer);
    }
};

bool Encode(TJpegWriter& w, const CImage32& picture, int quality, TBpp32* row)
{
    if (setjmp(w.error.back)) return false;
    jpeg_mem_dest(&w.codec, &w.buffer, &w.size);
    w.codec.image_width = static_cast<JDIMENSION>(picture.width);
    w.codec.image_height = static_cast<JDIMENSION>(picture.height);
    w.codec.input_components = 4;
    w.codec.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&w.codec);
    jpeg_set_quality(&w.codec, quality, TRUE);
    w.codec.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&w.codec, TRUE);
    while (w.codec.next_scanline < w.codec.image_height) {
        const TBpp32* source = picture.GetPixelAddress(0, static_cast<int32_t>(w.codec.next_scanline));
        for (int32_t x = 0; x < picture.width; ++x) {
            row[x] = source[x];
            FlattenOntoWhite(row[x]);
        }
        JSAMPROW samples = reinterpret_cast<JSAMPROW>(row);
        jpeg_write_scanlines(&w.codec, &samples, 1);
    }
    jpeg_finish_compress(&w.codec);
    return true;
}

}  // namespace

bool LoadJpegImage32(CImage32& picture, const std::string& path)
{
    return LoadJpegImage32(picture, path, GetAvailableMemoryBytes());
}

bool LoadJpegImage32(CImage32& picture, const std::string& path, uint64_t memoryBytes)
{
    TJpegReader r;
    return OpenForReading(r, path) && Decode(r, picture, memoryBytes);
}

bool ReadJpegSize(const std::string& path, int64_t& width, int64_t& height)
{
    TJpegReader r;
    if (!OpenForReading(r, path) || !ReadHeader(r)) return false;
    width = r.codec.image_width;
    height = r.codec.image_height;
    return true;
}

bool SaveJpegImage32(const CImage32& picture, const std::string& path, uint8_t quality)
{
    if (!picture.pixels || !IsImageSizeAllowed(picture.width, picture.height))
        return ImageIoFail("JPEG: the picture size is out of range");
    std::unique_ptr<TBpp32[]> row(new (std::nothrow) TBpp32[static_cast<size_t>(picture.width)]);
    if (!row) return ReportOutOfMemory(picture.width, 1);
    TJpegWriter w;
    InitError(w.error);
    w.codec.err = &w.error.manager;
    jpeg_create_compress(&w.codec);
    if (!Encode(w, picture, std::clamp<int>(quality, 1, 100), row.get())) return false;
    if (w.size > static_cast<unsigned long>(INT32_MAX)) return ImageIoFail("JPEG: the file would be too large");
    CFileSeek file;
    if (!file.OpenWriteReplacing(path)) return ImageIoFail("JPEG: the file cannot be created");
    if (!(file.Write(w.buffer, static_cast<int32_t>(w.size)) && file.Commit()))
        return ImageIoFail("JPEG: the file could not be written");
    return true;
}

}  // namespace vorn
