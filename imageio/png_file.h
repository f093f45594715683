#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/image_tile.h"
#include "foundation/progress.h"

// libpng's structures, declared as its header declares them.
struct png_struct_def;
struct png_info_def;

namespace vorn {

// One PNG file being read through libpng: Open reads the header and asks
// for 8-bit samples (16-bit samples stripped, grey below 8 bits expanded,
// packed pixels one a byte, interlacing undone); one conversion then reads
// the pixels. Every libpng error (damaged data, a file cut short) ends the
// call with false and the reason in GetImageIoError(); sizes above the
// canvas limits are refused by libpng's own limits. Everything is released
// by the destructor, whatever happened.
class CPngDecoder {
public:
    CPngDecoder() = default;
    ~CPngDecoder();
    CPngDecoder(const CPngDecoder&) = delete;
    CPngDecoder& operator=(const CPngDecoder&) = delete;

    // Opens the file and reads everything up to the pixels.
    bool Open(const std::string& path);

    // Output bits per pixel: 8 (grey level or palette index), 24 (RGB) or 32
    // (RGBA, grey plus alpha, and RGB or grey with a transparent colour); 0
    // before a successful Open.
    int GetOutputBits() const { return outputBits; }
    // The colour type as the rows are decoded: grey with a transparent grey
    // reads as grey plus alpha.
    int GetColourType() const { return colourType; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    // Whether the open dispatcher keeps the file as an 8-bit ink layer: grey
    // without alpha (palette files become 32-bit layers).
    bool IsGrey() const;
    // Colours of a palette file, with the alpha its transparency chunk gives
    // (opaque without one); opaque black past its end.
    const uint32_t* GetPalette() const { return palette; }

    // Reads the decoded rows one by one into `take(y, row)`; false on any
    // libpng error. Used by the conversions below.
    template <class TTake>
    bool ReadRows(TTake take);

private:
    bool ReadHeader();
    bool ReadAllRows(void (*take)(void* context, int32_t y, const uint8_t* row), void* context);

    std::FILE* stream = nullptr;
    png_struct_def* png = nullptr;
    png_info_def* info = nullptr;
    uint8_t** rows = nullptr;   // the whole image, for interlaced files
    uint8_t* row = nullptr;     // one row, for the others
    int outputBits = 0;
    int colourType = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool interlaced = false;
    uint32_t palette[256] = {};
};

template <class TTake>
bool CPngDecoder::ReadRows(TTake take)
{
    return ReadAllRows([](void* context, int32_t y, const uint8_t* r) { (*static_cast<TTake*>(context))(y, r); },
                       &take);
}

// The conversions: 32-bit colour with straight alpha (opaque where the file
// has neither an alpha channel nor a transparency chunk), or for grey files
// without transparency 8-bit ink = 255 minus the grey level.
bool PngToImage32(CPngDecoder& decoder, CImage32& picture, const TProgressProc& progress);
bool PngToTile32(CPngDecoder& decoder, CImageTile32& image, const TProgressProc& progress);
bool PngToTile8(CPngDecoder& decoder, CImageTile8& image, const TProgressProc& progress);

// The colour types the writers use, as PNG stores them.
enum : int { kPngColourGrey = 0, kPngColourRgb = 2, kPngColourRgba = 6 };

// How rows are filtered before compression: libpng's own choice for each
// row, or Paeth for every row.
enum class TPngFilters { kLibraryChoice, kPaethOnly };

// One PNG as a writer lays it out: 8 bits a sample, `channels` bytes a
// pixel (1 grey, 3 RGB, 4 RGBA), no interlacing, default compression.
struct TPngLayout {
    int32_t width = 0;
    int32_t height = 0;
    int colourType = kPngColourRgb;
    int channels = 3;
    TPngFilters filters = TPngFilters::kPaethOnly;
};

// Encodes one PNG (header, sBIT 8 for each channel, the rows, end) and
// hands its bytes to `sink(data, length)`, which returns false when it
// cannot take them; each row is built by `fill(y, row)`. Rows report
// progress every 64 rows at most every 50 ms. False when memory, libpng or
// the sink fails, with the reason in GetImageIoError(). The size is not
// checked here: callers hold their own limits.
template <class TSink, class TFill>
bool EncodePng(const TPngLayout& layout, const TProgressProc& progress, TSink sink, TFill fill);

// The untyped form under EncodePng.
bool EncodePngRows(const TPngLayout& layout, const TProgressProc& progress,
                   bool (*sink)(void* context, const uint8_t* data, size_t length), void* sinkContext,
                   void (*fill)(void* context, int32_t y, uint8_t* row), void* fillContext);

template <class TSink, class TFill>
bool EncodePng(const TPngLayout& layout, const TProgressProc& progress, TSink sink, TFill fill)
{
    return EncodePngRows(
        layout, progress,
        [](void* context, const uint8_t* data, size_t length) { return (*static_cast<TSink*>(context))(data, length); },
        &sink, [](void* context, int32_t y, uint8_t* row) { (*static_cast<TFill*>(context))(y, row); }, &fill);
}

// Writers at 8 bits a sample, through a replacing save; false when any
// write fails. RGBA keeps alpha; RGB drops it (no background mix); grey from
// an 8-bit image is 255 minus the ink, from a 1-bit image 0 for ink and 255
// elsewhere.
bool SavePngTile32Rgba(const std::string& path, const CImageTile32& image, const TProgressProc& progress);
bool SavePngTile32Rgb(const std::string& path, const CImageTile32& image, const TProgressProc& progress);
bool SavePngTile8(const std::string& path, const CImageTile8& image, const TProgressProc& progress);
bool SavePngTile1(const std::string& path, const CImageTile1& image, const TProgressProc& progress);

}  // namespace vorn
