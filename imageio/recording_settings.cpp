/*
 * Turns the recording dialog's typed text into a usable rectangle and frame rate, fits that
 * rectangle to the screen, builds the status texts and moves the fields to and from the settings.
 * One table of number fields drives reading, loading and saving, so the three agree on fields and
 * keys. Limits on size and frame rate are applied when the area is read, not when fields are
 * loaded or saved.
 */
#include "imageio/recording_settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "foundation/text_convert.h"

namespace vorn {

namespace {

constexpr const char* kSection = "MovieWindow";

// Writes `value` only on success, so a caller's default survives a failure.
bool ParseInt32(const std::string& text, int32_t& value)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const size_t last = text.find_last_not_of(" \t");
    const std::string number = text.substr(first, last - first + 1);
    // strtoll reports overflow through errno and never clears it, so an old error would reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(number.c_str(), &end, 10);
    // The end check refuses "12a" and the range check "3000000000", which fits a long long but not
    // 32 bits.
    if (errno != 0 || end != number.c_str() + number.size() || v < INT32_MIN || v > INT32_MAX) return false;
    // strtoll takes leading spaces and a "+" within the number; a second
    // sign or an inner space is no integer.
    if (number.find_first_of(" \t", 0) != std::string::npos) return false;
    value = static_cast<int32_t>(v);
    return true;
}

// The fields that hold numbers with their labels and settings keys.
struct TNumberField {
    std::string TRecordingFields::*text;
    const char* label;
    const char* key;
};
// The order matters: ReadRecordingArea picks its values by position in this table.
constexpr TNumberField kNumberFields[] = {
    {&TRecordingFields::left, "X", "X"},          {&TRecordingFields::top, "Y", "Y"},
    {&TRecordingFields::width, "幅", "Width"},    {&TRecordingFields::height, "高さ", "Height"},
    {&TRecordingFields::framesPerSecond, "fps", "Fps"},
};

}  // namespace

bool ReadRecordingArea(const TRecordingFields& fields, TRecordingArea& area, std::string& badField)
{
    // Everything is parsed before `area` is touched, so a bad field leaves it unchanged; the first
    // bad one in table order is reported.
    int32_t values[5] = {};
    for (int i = 0; i < 5; ++i) {
        if (!ParseInt32(fields.*kNumberFields[i].text, values[i])) {
            badField = kNumberFields[i].label;
            return false;
        }
    }
    area.left = values[0];
    area.top = values[1];
    area.width = std::max(values[2], 1);
    area.height = std::max(values[3], 1);
    area.framesPerSecond = std::clamp(values[4], kMinRecordingFps, kMaxRecordingFps);
    return true;
}

std::string RecordingFieldText(const std::string& label)
{
    return "「" + label + "」には整数を入力してください";
}

void ClipRecordingArea(TRecordingArea& area, const TScreenBox& screen)
{
    // An empty box would give the clamp below an upper bound under its lower one.
    if (screen.width < 1 || screen.height < 1) return;
    struct TSpan {
        // References, so the loop writes its results straight into `area`.
        int32_t& start;
        int32_t& size;
        int32_t screenStart, screenSize;
    } spans[] = {{area.left, area.width, screen.x, screen.width}, {area.top, area.height, screen.y, screen.height}};
    for (TSpan& s : spans) {
        // Sums are taken in 64 bits because a start near INT32_MAX plus a size would overflow.
        const int64_t screenEnd = int64_t{s.screenStart} + s.screenSize;
        int64_t begin = std::max<int64_t>(s.start, s.screenStart);
        int64_t end = std::min<int64_t>(int64_t{s.start} + s.size, screenEnd);
        if (end <= begin) {
            // With a screen of 0 to 1920, start 2000 and size 100 give begin 1919 and size 1;
            // start -500 gives begin 0 and size 1.
            begin = std::clamp<int64_t>(s.start, s.screenStart, screenEnd - 1);
            end = begin + 1;
        }
        s.start = static_cast<int32_t>(begin);
        s.size = static_cast<int32_t>(end - begin);
    }
}

int32_t ScaledRecordingSide(int32_t side, int scale)
{
    switch (scale) {
    case kRecordHalfSize: return side / 2;
    case kRecordQuarterSize: return side / 4;
    default: return side;
    }
}

std::string RecordingLoadText(double loadPercent, double megabytes)
{
    return "録画負荷 " + DoubleToStringFixed(loadPercent, 2) + " % / " + DoubleToStringFixed(megabytes, 2) + " MB ";
}

std::string RecordingCursorText(int32_t x, int32_t y, int32_t left, int32_t top)
{
    return "カーソル位置 (" + std::to_string(x) + ", " + std::to_string(y) + " ) : X,Y からの幅・高さ ( " +
           std::to_string(int64_t{x} - left) + ", " + std::to_string(int64_t{y} - top) + " )";
}

void LoadRecordingFields(const CConfigFile& config, TRecordingFields& fields)
{
    for (const TNumberField& f : kNumberFields) {
        int32_t v = 0;
        if (config.GetNum(kSection, f.key, v)) fields.*f.text = std::to_string(v);
    }
    int32_t scale = 0;
    if (config.GetNum(kSection, "Size", scale) && scale >= kRecordFullSize && scale <= kRecordQuarterSize)
        fields.scale = scale;
    config.GetBool(kSection, "ActiveOnly", fields.activeOnly);
}

void SaveRecordingFields(CConfigFile& config, const TRecordingFields& fields)
{
    for (const TNumberField& f : kNumberFields) {
        int32_t v = 0;
        // Text that is no integer is skipped, leaving the stored number alone.
        if (ParseInt32(fields.*f.text, v)) config.SetNum(kSection, f.key, v);
    }
    config.SetNum(kSection, "Size", fields.scale);
    config.SetBool(kSection, "ActiveOnly", fields.activeOnly);
}

}  // namespace vorn
