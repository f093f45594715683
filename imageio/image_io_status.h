#pragma once
#include <cstdint>
#include <string>

namespace vorn {

// Why the last exchange-image read or write failed, in words a person can
// read ("BMP: the pixel rows pass the end of the file"). Every reader and
// writer of this folder sets it when it returns false; the callers that tell
// the user show it beside their own text. Empty after a success.
const std::string& GetImageIoError();
void ClearImageIoError();
// Stores the text and returns false, so a reader can `return ImageIoFail(..)`.
bool ImageIoFail(const std::string& text);

// Whether both sides lie within the canvas limits, 1..kMaxCanvasSide.
bool IsImageSizeAllowed(int64_t width, int64_t height);

// Tells the user that a picture of width x height could not be allocated:
// "Not enough memory", a blank line and the size in MiB (4 bytes a pixel).
// Also records the text as the failure; returns false.
bool ReportOutOfMemory(int64_t width, int64_t height);

}  // namespace vorn
