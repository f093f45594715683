#pragma once
#include <cstdint>
#include <string>

#include "foundation/config_file.h"
#include "imageio/desktop_source.h"

namespace vorn {

// How much smaller frames are written: the index of the recording dialog's
// size list.
enum TRecordingScale : int { kRecordFullSize = 0, kRecordHalfSize = 1, kRecordQuarterSize = 2 };

// The recording dialog's fields as the user typed them, with its choices.
// The width and height start empty: the dialog fills them with the primary
// screen's size for windows when the settings hold none.
struct TRecordingFields {
    std::string left = "0", top = "0", width, height;
    std::string framesPerSecond = "8";
    int scale = kRecordQuarterSize;
    bool activeOnly = false;
};

// The rectangle to record in desktop pixels, and the frames per second.
struct TRecordingArea {
    int32_t left = 0, top = 0, width = 1, height = 1;
    int32_t framesPerSecond = 8;
};

// Frames per second the recording takes.
constexpr int32_t kMinRecordingFps = 1, kMaxRecordingFps = 60;

// Reads the fields as integers (spaces around a number allowed). Width and
// height below 1 become 1; frames per second outside 1..60 take the nearest
// end. False when a field is not an integer of 32 bits, with `badField`
// holding its label as the dialog shows it ("X", "Y", "幅", "高さ", "fps").
bool ReadRecordingArea(const TRecordingFields& fields, TRecordingArea& area, std::string& badField);

// The warning for a field that holds no integer, naming it by its label.
std::string RecordingFieldText(const std::string& label);

// Cuts the rectangle to the desktop's box; a rectangle wholly outside keeps
// one pixel at the nearest edge.
void ClipRecordingArea(TRecordingArea& area, const TScreenBox& screen);

// The written side for a scale: the side, its half or its quarter (rounded
// down, so it can be 0 for a tiny rectangle).
int32_t ScaledRecordingSide(int32_t side, int scale);

// The status text of a recording: "録画負荷 12.50 % / 3.21 MB ".
std::string RecordingLoadText(double loadPercent, double megabytes);

// The recording dialog's status text for the pointer at x, y and the
// rectangle starting at left, top.
std::string RecordingCursorText(int32_t x, int32_t y, int32_t left, int32_t top);

// The dialog's fields in the settings section "MovieWindow": "X", "Y",
// "Width", "Height", "Fps" (numbers), "Size" (0..2) and "ActiveOnly". A key
// missing, of another type or out of range keeps the field as it was.
void LoadRecordingFields(const CConfigFile& config, TRecordingFields& fields);
// Writes back the fields that hold integers, the size and the check.
void SaveRecordingFields(CConfigFile& config, const TRecordingFields& fields);

}  // namespace vorn
