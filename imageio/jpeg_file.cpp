#include "imageio/jpeg_file.h"

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <sys/stat.h>

#include <jpeglib.h>
#include <jerror.h>

#include "foundation/binary_file.h"
#include "foundation/pixel_rules.h"
#include "imageio/image_io_status.h"
#include "platform/file_status.h"

namespace vorn {

namespace {

constexpr uint64_t kMaxPixelsPerByte = 4 * 512;
constexpr uint64_t kMaxArithmeticPixelsPerByte = uint64_t{1} << 18;

// libjpeg's error manager with a way back: error_exit records the message
// and jumps to the call in progress, which destroys the codec.
struct TJpegError {
    jpeg_error_mgr manager;
    jmp_buf back;
    bool cutShort = false;  // the data ended before the picture did
};

[[noreturn]] void OnJpegError(j_common_ptr codec)
{
    char text[JMSG_LENGTH_MAX];
    codec->err->format_message(codec, text);
    ImageIoFail(std::string("JPEG: ") + text);
    std::longjmp(reinterpret_cast<TJpegError*>(codec->err)->back, 1);
}

// Warnings are passed over, except that the file ended early: libjpeg then
// makes up the missing rows, and the picture is not the file's.
void OnJpegMessage(j_common_ptr codec, int level)
{
    if (level < 0 && codec->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<TJpegError*>(codec->err)->cutShort = true;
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
    uint64_t fileBytes = 0;
    ~TJpegReader()
    {
        jpeg_destroy_decompress(&codec);
        if (stream) std::fclose(stream);
    }
};

// The rows of a picture decoded straight into its pixels: libjpeg-turbo
// writes blue, green, red and an opaque fourth byte, which is the memory
// order of a 32-bit pixel.
bool Decode(TJpegReader& r, CImage32& picture)
{
    if (setjmp(r.error.back)) return false;
    jpeg_read_header(&r.codec, TRUE);
    if (!IsImageSizeAllowed(r.codec.image_width, r.codec.image_height))
        return ImageIoFail("JPEG: the picture size is out of range");
    // Huffman-coded data needs at least one bit for each 8 x 8 block's DC
    // value, so a picture of more than 512 pixels for every file byte cannot
    // come from this file (the bound keeps a margin of four): refused before
    // its memory is taken. Arithmetic-coded data has no such floor: once the
    // coder has learnt a flat colour a block costs a small fraction of a bit
    // (a blank 4960 x 7016 colour page is 211 bytes), and a marker inside the
    // data legally stands for zeros to the end, so a few hundred bytes can
    // declare any size. Those pictures are held to a bound that a blank page
    // of that size still meets (165000 pixels a byte).
    const uint64_t pixels = uint64_t{r.codec.image_width} * r.codec.image_height;
    const uint64_t perByte = r.codec.arith_code ? kMaxArithmeticPixelsPerByte : kMaxPixelsPerByte;
    if (pixels > perByte * r.fileBytes) return ImageIoFail("JPEG: the picture is larger than its data");
    if (r.codec.jpeg_color_space == JCS_CMYK || r.codec.jpeg_color_space == JCS_YCCK)
        return ImageIoFail("JPEG: CMYK pictures are not supported");
    r.codec.out_color_space = JCS_EXT_BGRA;
    r.codec.dct_method = JDCT_ISLOW;
    if (!picture.Create(static_cast<int32_t>(r.codec.image_width), static_cast<int32_t>(r.codec.image_height)))
        return ReportOutOfMemory(r.codec.image_width, r.codec.image_height);
    jpeg_start_decompress(&r.codec);
    while (r.codec.output_scanline < r.codec.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(picture.GetPixelAddress(0, static_cast<int32_t>(r.codec.output_scanline)));
        jpeg_read_scanlines(&r.codec, &row, 1);
    }
    jpeg_finish_decompress(&r.codec);
    if (r.error.cutShort) return ImageIoFail("JPEG: the file ends before the picture");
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
    TJpegReader r;
    InitError(r.error);
    r.codec.err = &r.error.manager;
    jpeg_create_decompress(&r.codec);
    r.stream = OpenRegularFileForReading(path);
    struct stat st;
    if (!r.stream || fstat(fileno(r.stream), &st) != 0) return ImageIoFail("JPEG: the file cannot be read");
    r.fileBytes = static_cast<uint64_t>(st.st_size);
    jpeg_stdio_src(&r.codec, r.stream);
    return Decode(r, picture);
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
