/*
 * Turns 32-bit pictures into an AVI file whose headers are written twice: provisionally by Open,
 * to hold their place, and again over the same bytes by Close, once the counts are known. Between
 * the two, WriteFrame appends chunks and records each in index_, filling skipped periods through
 * WriteGapChunks. fileEnd_ marks the end of the last good chunk and, with index_, supplies every
 * size and offset, so the two must change together. Close turns index_ into the idx1 chunk and
 * publishes the file.
 */
#include "imageio/avi_encoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/tick_clock.h"

namespace vorn {

namespace {

// The file's layout:
//   RIFF 'AVI '
//     LIST 'hdrl'  avih (56) | LIST 'strl' strh (56) strf (40) strn (6)
//     LIST 'movi'  '00db' chunks, one per frame index (empty for a gap)
//   idx1          16 bytes per frame index
// Offsets in idx1 count from the 'movi' tag.
constexpr uint32_t kAvihBytes = 56, kStrhBytes = 56, kStrfBytes = 40;
constexpr char kStreamName[] = "Video";  // with its zero: 6 bytes, even
constexpr uint32_t kStrnBytes = sizeof kStreamName;
// Each list size starts with 4 for its kind tag, and each chunk inside adds 8 for its own header:
// 4 + 64 + 48 + 14 = 130 here, and 206 for hdrl.
constexpr uint32_t kStrlBytes = 4 + 8 + kStrhBytes + 8 + kStrfBytes + 8 + kStrnBytes;
constexpr uint32_t kHdrlBytes = 4 + 8 + kAvihBytes + 8 + kStrlBytes;
// 12 bytes of RIFF header, 8 + 206 of hdrl and 8 of the movi list header put the tag at byte 234.
// The first chunk starts at 238, so its index offset is 4.
constexpr uint32_t kMoviTagOffset = 12 + 8 + kHdrlBytes + 8;
constexpr uint32_t kHeaderBytes = kMoviTagOffset + 4;
constexpr uint32_t kChunkHeaderBytes = 8, kIndexEntryBytes = 16;
constexpr uint32_t kAvifHasIndex = 0x10, kAviifKeyFrame = 0x10;
// Frame indexes a file may hold (written and empty alike): 19 hours at 60
// frames per second, so that a clock that jumps cannot grow the index
// without bound.
constexpr int64_t kMaxFrameIndexes = int64_t{1} << 22;

// Appends little-endian fields to a vector it only refers to, which must outlive it. Sizes are
// written as given, so callers work them out beforehand.
class CByteWriter {
public:
    explicit CByteWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Tag(const char* fourcc) { out_.insert(out_.end(), fourcc, fourcc + 4); }
    void U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U16(uint16_t v)
    {
        out_.push_back(static_cast<uint8_t>(v));
        out_.push_back(static_cast<uint8_t>(v >> 8));
    }
    void Chunk(const char* fourcc, uint32_t size)
    {
        Tag(fourcc);
        U32(size);
    }
    // The size must include the four bytes of the kind, which follow it.
    void List(const char* kind, uint32_t size)
    {
        Chunk("LIST", size);
        Tag(kind);
    }

private:
    std::vector<uint8_t>& out_;
};

}  // namespace

bool CAVIEncoder::Open(const std::string& path, int32_t width, int32_t height, int32_t framesPerSecond,
                       uint32_t streamLength, int& result)
{
    // An unfinished earlier file is dropped even when the new open is then refused.
    file_.reset();
    // Computed in 64 bits before the range check, so a huge width cannot overflow; a width of 5
    // gives 15 bytes, rounded up to 16.
    const int64_t stride = (int64_t{std::max(width, 0)} * 3 + 3) / 4 * 4;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        static_cast<uint64_t>(stride) * static_cast<uint64_t>(height) > kMaxFrameBytes) {
        result = kAviFormatRefused;
        return false;
    }
    width_ = width;
    height_ = height;
    stride_ = static_cast<int32_t>(stride);
    rate_ = framesPerSecond;
    // Zero becomes 1 here and the next line raises negative rates to 1, so timingRate_ can always
    // be a divisor.
    timingRate_ = framesPerSecond > 0 ? framesPerSecond : framesPerSecond + 1;
    if (timingRate_ < 1) timingRate_ = 1;
    streamLength_ = streamLength;
    lastFrameTime_ = 0;
    firstFrame_ = true;
    frameIndex_ = -1;
    index_.clear();
    const size_t frameBytes = static_cast<size_t>(stride_) * static_cast<size_t>(height_);
    // Zeroed once: the row padding is never set again and must not carry
    // stale memory into the file.
    frame_.reset(new (std::nothrow) uint8_t[frameBytes]());
    if (!frame_) {
        result = kAviOutOfMemory;
        return false;
    }
    // Must precede Headers, which derives the RIFF and movi sizes from it.
    fileEnd_ = kHeaderBytes;
    auto file = std::make_unique<CReplacingFile>();
    const std::vector<uint8_t> headers = Headers(false);
    if (!file->Open(path) || !file->Write(headers.data(), headers.size())) {
        result = kAviFileFailed;
        return false;  // the private file goes with `file`
    }
    // Handed over only once the headers are written, so IsOpen stays false after any failure.
    file_ = std::move(file);
    result = kAviOpenOk;
    return true;
}

bool CAVIEncoder::IsFrameDue() const
{
    // The period is in whole milliseconds, rounded down: 33 at 30 frames per second.
    return firstFrame_ || GetTickMs() - lastFrameTime_ >= static_cast<uint32_t>(1000 / timingRate_);
}

TAviFrameResult CAVIEncoder::WriteFrame(const CImage32& image, bool force)
{
    if (!file_ || !frame_ || image.width != width_ || image.height != height_ || !image.pixels)
        return TAviFrameResult::kRefused;
    if (!force && !IsFrameDue()) return TAviFrameResult::kRefused;

    for (int32_t i = 0; i < height_; ++i) {
        // Row 0 of the frame buffer takes the picture's bottom row, as the positive height in strf
        // demands.
        const TBpp32* src = image.GetPixelAddress(0, height_ - 1 - i);
        uint8_t* dst = frame_.get() + static_cast<size_t>(i) * static_cast<size_t>(stride_);
        for (int32_t x = 0; x < width_; ++x) {
            const TBpp32 p = src[x];
            // Lowest byte first gives the blue, green, red order of a 24-bit DIB; the top byte is
            // dropped.
            dst[0] = static_cast<uint8_t>(p);
            dst[1] = static_cast<uint8_t>(p >> 8);
            dst[2] = static_cast<uint8_t>(p >> 16);
            dst += 3;
        }
    }

    const uint32_t now = GetTickMs();
    int64_t advance = 0;
    if (!firstFrame_) {
        // Unsigned subtraction stays right when the tick counter wraps past zero between two
        // frames.
        const uint32_t periods = (now - lastFrameTime_) / static_cast<uint32_t>(1000 / timingRate_);
        // At 10 frames per second, 450 ms make 4 periods: advance 3, with 2 gaps. A forced early
        // frame has 0 periods and still advances by 1; the signed type lets 0 - 1 go below zero.
        advance = std::max<int64_t>(int64_t{periods} - 1, 1);
    }
    const int64_t gaps = firstFrame_ ? 0 : advance - 1;
    const uint64_t frameBytes = static_cast<uint64_t>(stride_) * static_cast<uint64_t>(height_);
    const uint64_t slots = index_.size() + static_cast<uint64_t>(gaps) + 1;
    const uint64_t end = fileEnd_ + static_cast<uint64_t>(gaps) * kChunkHeaderBytes + kChunkHeaderBytes + frameBytes;
    // Counts the idx1 chunk Close will add, so a frame accepted here leaves room for it under the
    // cap. Nothing has changed yet, so no rollback is needed.
    if (slots > static_cast<uint64_t>(kMaxFrameIndexes) || end + 8 + slots * kIndexEntryBytes > kMaxFileBytes)
        return TAviFrameResult::kWriteFailed;

    const size_t goodEntries = index_.size();
    const uint64_t goodEnd = fileEnd_;
    std::vector<uint8_t> head;
    CByteWriter(head).Chunk("00db", static_cast<uint32_t>(frameBytes));
    // Gaps go first so that index_ keeps file order. WriteGapChunks moves fileEnd_ and index_
    // itself, hence the copies taken above.
    const bool written = WriteGapChunks(gaps) && file_->Write(head.data(), head.size()) &&
                         file_->Write(frame_.get(), static_cast<size_t>(frameBytes));
    if (!written) {
        // Keep the file whole up to the last good frame.
        index_.resize(goodEntries);
        fileEnd_ = goodEnd;
        file_->TruncateTo(static_cast<int64_t>(goodEnd));
        return TAviFrameResult::kWriteFailed;
    }
    // Rows are multiples of 4 bytes, so the chunk size is even and needs no RIFF padding byte.
    index_.push_back({static_cast<uint32_t>(fileEnd_ - kMoviTagOffset), static_cast<uint32_t>(frameBytes)});
    fileEnd_ += kChunkHeaderBytes + frameBytes;
    // Keeps frameIndex_ equal to index_.size() - 1, as the gaps and this frame add exactly
    // `advance` entries.
    frameIndex_ += firstFrame_ ? 1 : advance;
    firstFrame_ = false;
    // Set only on success: after a failed write the next frame still measures from the last good
    // one.
    lastFrameTime_ = now;
    return TAviFrameResult::kWritten;
}

// Entries are added only after their batch is on file. A later batch may fail after earlier ones
// were recorded; WriteFrame then undoes them all.
bool CAVIEncoder::WriteGapChunks(int64_t count)
{
    // A batch of empty '00db' chunks at a time.
    constexpr int kBatch = 512;
    uint8_t batch[kBatch * kChunkHeaderBytes];
    // The four zeros after the tag are the chunk's size, so the header is the whole chunk.
    for (int i = 0; i < kBatch; ++i) std::memcpy(batch + i * kChunkHeaderBytes, "00db\0\0\0\0", kChunkHeaderBytes);
    while (count > 0) {
        const int n = static_cast<int>(std::min<int64_t>(count, kBatch));
        if (!file_->Write(batch, static_cast<size_t>(n) * kChunkHeaderBytes)) return false;
        for (int i = 0; i < n; ++i) {
            index_.push_back({static_cast<uint32_t>(fileEnd_ - kMoviTagOffset), 0});
            fileEnd_ += kChunkHeaderBytes;
        }
        count -= n;
    }
    return true;
}

bool CAVIEncoder::Close()
{
    if (!file_) return false;
    // Moved to a local so the encoder counts as closed whatever happens next, and an uncommitted
    // file goes with it on return.
    std::unique_ptr<CReplacingFile> file = std::move(file_);
    std::vector<uint8_t> idx;
    idx.reserve(8 + index_.size() * kIndexEntryBytes);
    CByteWriter w(idx);
    w.Chunk("idx1", static_cast<uint32_t>(index_.size() * kIndexEntryBytes));
    for (const TIndexEntry& e : index_) {
        w.Tag("00db");
        w.U32(kAviifKeyFrame);
        w.U32(e.offset);
        w.U32(e.size);
    }
    // Without room for the index the frames still play: readers scan 'movi'.
    bool indexed = file->Write(idx.data(), idx.size());
    // fileEnd_ now includes the index, which Headers(true) expects. On failure the partial index
    // is cut off and the headers leave out its flag.
    if (indexed) fileEnd_ += idx.size();
    else file->TruncateTo(static_cast<int64_t>(fileEnd_));
    const std::vector<uint8_t> headers = Headers(indexed);
    // Commit comes last and only if the rewrite succeeded, so a file with provisional headers
    // never replaces the target.
    const bool done = file->Seek(0) && file->Write(headers.data(), headers.size()) && file->Commit();
    fileEnd_ = 0;
    return done;
}

uint64_t CAVIEncoder::FileSize() const { return file_ ? fileEnd_ : 0; }

// Every field has a fixed width, so the second call overwrites exactly the 238 bytes of the first.
std::vector<uint8_t> CAVIEncoder::Headers(bool indexed) const
{
    const uint32_t frameBytes = static_cast<uint32_t>(stride_) * static_cast<uint32_t>(height_);
    const uint32_t frames = static_cast<uint32_t>(index_.size());
    // A file closed without any frame keeps the length given to Open.
    const uint32_t length = frames > 0 ? frames : streamLength_;
    const uint32_t indexBytes = indexed ? 8 + frames * kIndexEntryBytes : 0;
    // One 1 x 1 frame takes 8 + 4 bytes and ends at 250; its index adds 24, making fileEnd_ 274.
    // Taking the 24 off again gives a movi size of 250 - 234 = 16.
    const uint64_t moviEnd = fileEnd_ - indexBytes;
    std::vector<uint8_t> out;
    out.reserve(kHeaderBytes);
    CByteWriter w(out);
    // A RIFF size leaves out its own tag and size field, 8 bytes.
    w.Chunk("RIFF", static_cast<uint32_t>(std::max<uint64_t>(fileEnd_, kHeaderBytes) - 8));
    w.Tag("AVI ");
    w.List("hdrl", kHdrlBytes);
    w.Chunk("avih", kAvihBytes);
    w.U32(static_cast<uint32_t>(1000000 / timingRate_));           // microseconds per frame
    w.U32(frameBytes * static_cast<uint32_t>(timingRate_));        // max bytes per second
    w.U32(0);                                                      // padding granularity
    w.U32(indexed ? kAvifHasIndex : 0);
    w.U32(length);                                                 // total frames
    w.U32(0);                                                      // initial frames
    w.U32(1);                                                      // streams
    w.U32(frameBytes + kChunkHeaderBytes);                         // suggested buffer
    w.U32(static_cast<uint32_t>(width_));
    w.U32(static_cast<uint32_t>(height_));
    for (int i = 0; i < 4; ++i) w.U32(0);
    w.List("strl", kStrlBytes);
    w.Chunk("strh", kStrhBytes);
    w.Tag("vids");
    w.Tag("DIB ");
    w.U32(0);  // flags
    w.U16(0);  // priority
    w.U16(0);  // language
    w.U32(0);  // initial frames
    w.U32(1);  // scale
    w.U32(static_cast<uint32_t>(rate_));
    w.U32(0);  // start
    w.U32(length);
    w.U32(0);           // suggested buffer
    w.U32(0xFFFFFFFF);  // quality: the default
    w.U32(0);           // sample size
    w.U16(0);
    w.U16(0);
    w.U16(static_cast<uint16_t>(width_));
    w.U16(static_cast<uint16_t>(height_));
    w.Chunk("strf", kStrfBytes);
    w.U32(kStrfBytes);
    w.U32(static_cast<uint32_t>(width_));
    w.U32(static_cast<uint32_t>(height_));  // positive: rows bottom-up
    w.U16(1);                               // planes
    w.U16(24);                              // bits per pixel
    w.U32(0);                               // BI_RGB
    w.U32(frameBytes);
    for (int i = 0; i < 4; ++i) w.U32(0);  // resolutions, colours used and important
    w.Chunk("strn", kStrnBytes);
    out.insert(out.end(), kStreamName, kStreamName + kStrnBytes);
    // Counted from the tag itself, so an empty list has size 4; idx1 lies outside it.
    w.List("movi", static_cast<uint32_t>(moviEnd - kMoviTagOffset));
    return out;
}

}  // namespace vorn
