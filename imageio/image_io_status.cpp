/*
 * Keeps the text of the last image failure and the number of live quiet scopes, both shared by the
 * whole program. Each new failure replaces the text, which stays until it is cleared.
 */
#include "imageio/image_io_status.h"

#include "document/manga_core.h"
#include "platform/system_hooks.h"

namespace vorn {

namespace {

std::string& LastError()
{
    static std::string text;
    return text;
}

int& QuietDepth()
{
    static int depth = 0;
    return depth;
}

bool RecordOutOfMemory(int64_t width, int64_t height, bool aloud)
{
    // Whole mebibytes, rounded down: 1024 x 1024 pixels give 4, 500 x 500 give 0.
    const int64_t mebibytes = width * height * 4 / 1048576;
    const std::string text = "Not enough memory\n\n" + std::to_string(mebibytes) + " MB";
    if (aloud) ShowMessageBox(nullptr, text, kMbIconWarning, kMbOk);
    return ImageIoFail(text);
}

}  // namespace

const std::string& GetImageIoError() { return LastError(); }

void ClearImageIoError() { LastError().clear(); }

bool ImageIoFail(const std::string& text)
{
    LastError() = text;
    return false;
}

bool IsImageSizeAllowed(int64_t width, int64_t height)
{
    return width >= 1 && height >= 1 && width <= kMaxCanvasSide && height <= kMaxCanvasSide;
}

bool ReportOutOfMemory(int64_t width, int64_t height)
{
    return RecordOutOfMemory(width, height, QuietDepth() == 0);
}

bool ReportOutOfMemoryAloud(int64_t width, int64_t height) { return RecordOutOfMemory(width, height, true); }

// A count, not a flag, so that the end of an inner scope does not bring the boxes back while an
// outer one lives.
CQuietImageIo::CQuietImageIo() { ++QuietDepth(); }

CQuietImageIo::~CQuietImageIo() { --QuietDepth(); }

}  // namespace vorn
