#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "foundation/image32.h"
#include "imageio/avi_encoder.h"
#include "imageio/desktop_source.h"
#include "imageio/recording_settings.h"

namespace vorn {

// What a recording needs besides the desktop: whether one of the program's
// windows is in front, a blocking wait, a message box (information or
// warning) and the status line. Every hook may be empty.
struct TRecorderHooks {
    std::function<bool()> isOwnWindowActive;
    std::function<void(uint32_t ms)> wait;
    std::function<void(const std::string& text, bool warning)> message;
    std::function<void(const std::string& text)> status;
};

// Messages of a recording.
constexpr const char* kRecordingOpenFailedText = "録画の初期化に失敗しました";
constexpr const char* kRecordingLimitText = "ファイルサイズの上限に達したので録画を終了します";
constexpr const char* kRecordingWriteFailedText = "録画ファイルに書き込めないので録画を終了します";
constexpr const char* kRecordingSaveFailedText = "録画ファイルを保存できませんでした";

// One desktop recording at a time into an AVI file: the rectangle is copied
// from the desktop, the pointer drawn in, the frame scaled and handed to the
// encoder, whose frame clock decides which attempts write. Frames are
// attempted from the main window's watch timer and idle time.
class CDesktopRecorder {
public:
    // The recorder writes through `encoder` and draws `cursor` (an arrow on
    // its key colour, see cursor_arrow.h) into the frames.
    CDesktopRecorder(CAVIEncoder& encoder, const CImage32& cursor, IDesktopSource& desktop, TRecorderHooks hooks);

    // Starts recording the area (already read and cut to the desktop) at
    // the scale into `path`. False, with the message "録画の初期化に失敗しま
    // した" and no file left, when the file cannot be made or the frames
    // cannot be had; false silently while a recording runs.
    bool Begin(const TRecordingArea& area, int scale, bool activeOnly, const std::string& path);
    // Takes one frame when a recording runs, the program is in front (if
    // asked) and the encoder finds a frame due; the status line then shows
    // the load and the file's size. A file past the size limit ends the
    // recording with its message, and so does a frame the file does not
    // take (a full disk), the film kept up to the last good frame.
    void RecordFrame();
    // Ends a running recording: one last frame when due, the wait, then the
    // file is completed; one that cannot be put in place (its folder moved
    // or gone meanwhile) is told with "録画ファイルを保存できませんでした".
    // Does nothing when none runs, also when called again from within the
    // ending.
    void Stop();
    bool IsRecording() const { return recording_; }

    // The size past which the recording ends (1800 MiB).
    void SetSizeLimit(uint64_t bytes) { sizeLimit_ = bytes; }
    static constexpr uint64_t kDefaultSizeLimit = uint64_t{1800} << 20;
    // The wait before the file is completed.
    static constexpr uint32_t kStopWaitMs = 5000;

    // The last frame written as the encoder got it (full, half or quarter
    // size).
    const CImage32& LastFrame() const { return scale_ == kRecordFullSize ? frame_ : scaled_; }

private:
    // Copies the rectangle, draws the pointer and scales; false when the
    // desktop cannot be read.
    bool GrabRecordingFrame();
    void Say(const std::string& text, bool warning) const;

    CAVIEncoder& encoder_;
    const CImage32& cursor_;
    IDesktopSource& desktop_;
    TRecorderHooks hooks_;
    bool recording_ = false;
    bool stopping_ = false;
    bool activeOnly_ = false;
    TRecordingArea area_;
    int scale_ = kRecordFullSize;
    CImage32 frame_;
    CImage32 scaled_;
    int32_t cursorX_ = 0, cursorY_ = 0;
    uint64_t sizeLimit_ = kDefaultSizeLimit;
};

}  // namespace vorn
