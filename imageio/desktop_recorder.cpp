#include "imageio/desktop_recorder.h"

#include <utility>

#include "imageio/cursor_arrow.h"
#include "platform/tick_clock.h"

namespace vorn {

CDesktopRecorder::CDesktopRecorder(CAVIEncoder& encoder, const CImage32& cursor, IDesktopSource& desktop,
                                   TRecorderHooks hooks)
    : encoder_(encoder), cursor_(cursor), desktop_(desktop), hooks_(std::move(hooks))
{
}

bool CDesktopRecorder::Begin(const TRecordingArea& area, int scale, bool activeOnly, const std::string& path)
{
    if (recording_) return false;
    area_ = area;
    scale_ = scale;
    activeOnly_ = activeOnly;
    const int32_t w = ScaledRecordingSide(area.width, scale), h = ScaledRecordingSide(area.height, scale);
    int result = kAviOpenOk;
    const bool ready = frame_.Create(area.width, area.height) && (scale == kRecordFullSize || scaled_.Create(w, h)) &&
                       encoder_.Open(path, w, h, area.framesPerSecond, 0, result);
    if (!ready) {
        Say(kRecordingOpenFailedText, true);
        return false;
    }
    recording_ = true;
    return true;
}

void CDesktopRecorder::RecordFrame()
{
    if (!recording_) return;
    if (activeOnly_ && hooks_.isOwnWindowActive && !hooks_.isOwnWindowActive()) return;
    if (!encoder_.IsFrameDue()) return;
    desktop_.CursorPos(cursorX_, cursorY_);
    const uint32_t start = GetTickMs();
    // A desktop that cannot be read this time is tried again at the next
    // attempt; only the file decides whether the recording goes on.
    if (!GrabRecordingFrame()) return;
    const TAviFrameResult written = encoder_.WriteFrame(LastFrame(), false);
    if (written == TAviFrameResult::kRefused) return;
    if (written == TAviFrameResult::kWriteFailed) {
        // The ending's own last frame fails quietly: the film is kept
        // up to the frame before it all the same.
        if (!stopping_) {
            Stop();
            Say(kRecordingWriteFailedText, true);
        }
        return;
    }
    const double load = static_cast<double>(GetTickMs() - start) * area_.framesPerSecond * 0.001 * 100.0;
    const uint64_t size = encoder_.FileSize();
    if (hooks_.status) hooks_.status(RecordingLoadText(load, static_cast<double>(size) / 1024.0 / 1024.0));
    if (size > sizeLimit_ && !stopping_) {
        Stop();
        Say(kRecordingLimitText, false);
    }
}

void CDesktopRecorder::Stop()
{
    if (!recording_ || stopping_) return;
    stopping_ = true;
    RecordFrame();
    if (hooks_.wait) hooks_.wait(kStopWaitMs);
    recording_ = false;
    stopping_ = false;
    const bool saved = encoder_.Close();
    // The frame buffers shrink back to one pixel, which needs no new memory
    // worth reporting.
    static_cast<void>(frame_.Create(1, 1));
    static_cast<void>(scaled_.Create(1, 1));
    if (hooks_.status) hooks_.status("");
    if (!saved) Say(kRecordingSaveFailedText, true);
}

bool CDesktopRecorder::GrabRecordingFrame()
{
    if (!desktop_.Grab(area_.left, area_.top, area_.width, area_.height, frame_)) return false;
    DrawCursorArrow(frame_, cursor_, cursorX_ - area_.left, cursorY_ - area_.top);
    if (scale_ == kRecordHalfSize) scaled_.HalveFrom(frame_);
    else if (scale_ == kRecordQuarterSize) scaled_.QuarterFrom(frame_);
    return true;
}

void CDesktopRecorder::Say(const std::string& text, bool warning) const
{
    if (hooks_.message) hooks_.message(text, warning);
}

}  // namespace vorn
