#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorn {

// One picture as a scanner delivered it: a packed DIB (header, colour table,
// rows bottom row first) that CDIB reads, its size, the bits per pixel of
// the scan, and the horizontal resolution as 16.16 fixed point. All zero
// before an acquisition. A scan of another depth than 1, 8 or 24 bits
// carries its depth but no picture.
struct TTwainImageInfo {
    std::unique_ptr<uint8_t[]> dib;
    size_t dibSize = 0;
    int32_t width = 0;
    int32_t height = 0;
    int bitsPerPixel = 0;
    int16_t xResolutionWhole = 0;
    uint16_t xResolutionFraction = 0;
};

// What a scanner says of the picture it sends: grey or RGB samples of 1,
// 8 or 16 bits, the pixels and bytes of a row (rows may be padded), the
// rows (-1 when unknown until the end), and whether this frame is the
// whole picture.
struct TScanFrame {
    bool rgb = false;
    bool lastFrame = true;
    int depth = 8;
    int32_t pixelsPerLine = 0;
    int32_t lines = 0;
    int32_t bytesPerLine = 0;
};

// The rows a scanner sent for the frame (`size` bytes) as `info`, at the
// resolution given in 16.16 fixed point. The frame is outside data and
// checked whole: a side outside 1..32760, rows shorter than their pixels
// or padded by more than their own length, several frames, fewer rows
// than promised (only whole rows count; a picture of unknown height keeps
// at most 32760) or memory that cannot be had give false with `info`
// unchanged. A frame of another depth than 1, 8 or 24 bits a pixel gives
// its size and depth without a picture.
bool ScanRowsToImage(const TScanFrame& frame, const uint8_t* rows, size_t size, int32_t resolution,
                     TTwainImageInfo& info);

// Picks one of several scanners by their names: the index, or -1 when the
// user cancels.
using TSourceChooser = std::function<int(const std::vector<std::string>& names)>;

// The scanner connection, over the SANE library: made for one acquisition
// and destroyed after it. The library's own device configuration decides
// which scanners exist (SANE_CONFIG_DIR points it elsewhere).
class CTWAIN32 {
public:
    CTWAIN32() = default;
    CTWAIN32(const CTWAIN32&) = delete;
    CTWAIN32& operator=(const CTWAIN32&) = delete;
    // Closes what is still open.
    ~CTWAIN32();

    // Starts the library and lists its scanners; false when it cannot start.
    bool OpenManager();
    // "vendor model (device)" of each scanner found by OpenManager.
    const std::vector<std::string>& SourceNames() const { return names_; }
    // Takes the only scanner, or the one `choose` picks among several. False
    // without a scanner, when the manager is not open, or on a cancel.
    bool SelectSource(const TSourceChooser& choose);
    // Scans one picture from the selected scanner with its current settings
    // into `info`. Everything the device says is checked: a side outside
    // 1..32760, rows shorter than their pixels, several frames, a picture
    // that ends early or memory that cannot be had fail, leaving `info` as
    // it was. `pump` (may be empty) runs between reads.
    bool AcquireNative(TTwainImageInfo& info, const std::function<void()>& pump);
    // Frees the picture; false when there was none.
    static bool FreeNativeImage(TTwainImageInfo& info);
    // Ends the library; false when it was not open.
    bool CloseManager();

private:
    bool open_ = false;
    std::vector<std::string> devices_;
    std::vector<std::string> names_;
    int selected_ = -1;
};

}  // namespace vorn
