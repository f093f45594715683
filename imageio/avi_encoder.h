#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/image32.h"
#include "platform/safe_save.h"

namespace vorn {

// Why CAVIEncoder::Open failed (0 on success).
enum TAviOpenResult : int {
    kAviOpenOk = 0,
    kAviFileFailed = 1,     // the file could not be created
    kAviOutOfMemory = 4,    // no frame buffer
    kAviFormatRefused = 6,  // a frame size the file cannot hold
};

// What became of a frame handed to CAVIEncoder::WriteFrame.
enum class TAviFrameResult {
    kWritten,
    kRefused,      // not open, not due, or of the wrong size: nothing written
    kWriteFailed,  // the file took no more (a full disk, the size cap): the
                   // file still ends with the last whole frame
};

// Writes 32-bit pictures as the one video stream of an AVI file: RIFF "AVI ",
// stream "vids" / "DIB " named "Video", uncompressed bottom-up 24-bit DIB
// frames, each a key frame, and an "idx1" index. The encoder keeps its own
// frame clock on GetTickMs(): a frame is written only when a frame period
// has passed, and its place in the stream follows the time since the
// previous frame, so pauses become empty frames and the film keeps time.
//
// The file is written under a private name beside the target and put in
// its place by Close, so an old file of that name stays whole until the new
// one is complete, and a failed open leaves nothing behind.
class CAVIEncoder {
public:
    CAVIEncoder() = default;
    CAVIEncoder(const CAVIEncoder&) = delete;
    CAVIEncoder& operator=(const CAVIEncoder&) = delete;
    // Drops a file that was never closed.
    ~CAVIEncoder() = default;

    // Starts a file of width x height frames. `framesPerSecond` goes into
    // the stream header as given; the frame clock takes 1 for 0 or less.
    // `streamLength` is the header's length until Close writes the real one.
    // False, with `result` telling why and no file made: a side outside
    // 1..32767 or a frame above 256 MiB (kAviFormatRefused), a folder that
    // takes no new file (kAviFileFailed), no memory for the frame buffer.
    bool Open(const std::string& path, int32_t width, int32_t height, int32_t framesPerSecond,
              uint32_t streamLength, int& result);
    bool IsOpen() const { return file_ != nullptr; }

    // Whether a frame period has passed since the last written frame (the
    // first frame is always due).
    bool IsFrameDue() const;
    // Writes the picture as the next frame, when due or when forced. The
    // first frame takes index 0; a later one written q periods after the
    // previous one takes the index q - 1 further on, at least 1 (so one or
    // two periods both advance by one), the indexes between left empty.
    TAviFrameResult WriteFrame(const CImage32& image, bool force);

    // Completes the headers and the index and puts the file in place of the
    // target. True when a file was published; false when none was open or
    // the file could not be completed (the target then stays as it was).
    bool Close();

    // The bytes of the file as it stands (0 when none is open).
    uint64_t FileSize() const;
    // Bytes from one frame row to the next: width x 3 rounded up to 4.
    int32_t Stride() const { return stride_; }
    // The index the last written frame took (-1 before the first).
    int64_t LastFrameIndex() const { return frameIndex_; }

    static constexpr int32_t kMaxSide = 32767;
    static constexpr uint64_t kMaxFrameBytes = uint64_t{256} << 20;
    // Classic AVI readers take files below 2 GiB; frames that would reach it
    // are not written.
    static constexpr uint64_t kMaxFileBytes = 0x7FFFFFFFu;

private:
    // The headers with the counts as they stand; always kHeaderBytes long.
    std::vector<uint8_t> Headers(bool indexed) const;
    // Empty frame chunks for the `count` indexes before the next frame.
    bool WriteGapChunks(int64_t count);

    std::unique_ptr<CReplacingFile> file_;
    std::unique_ptr<uint8_t[]> frame_;  // one bottom-up frame, padding zeroed
    int32_t width_ = 0, height_ = 0, stride_ = 0;
    int32_t rate_ = 0;        // as written in the headers
    int32_t timingRate_ = 1;  // as the frame clock uses it
    uint32_t streamLength_ = 0;
    uint32_t lastFrameTime_ = 0;
    bool firstFrame_ = true;
    int64_t frameIndex_ = -1;
    uint64_t fileEnd_ = 0;  // end of the last whole chunk
    // One entry per index: the chunk's offset from the "movi" tag and its
    // size (0 for an empty frame).
    struct TIndexEntry {
        uint32_t offset;
        uint32_t size;
    };
    std::vector<TIndexEntry> index_;
};

}  // namespace vorn
