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
// Also records the text as the failure; returns false. While a
// CQuietImageIo lives only the text is recorded.
bool ReportOutOfMemory(int64_t width, int64_t height);

// As ReportOutOfMemory, with the box shown even while a CQuietImageIo lives:
// the BMP and JPEG picture readers tell it whoever reads through them.
bool ReportOutOfMemoryAloud(int64_t width, int64_t height);

// A read the person did not ask for, such as the open dialog's preview of
// the file they only selected: while one lives, a reader that runs out of
// memory fails without a box, as it does for a damaged file. They nest.
class CQuietImageIo {
public:
    CQuietImageIo();
    ~CQuietImageIo();
    CQuietImageIo(const CQuietImageIo&) = delete;
    CQuietImageIo& operator=(const CQuietImageIo&) = delete;
};

}  // namespace vorn
