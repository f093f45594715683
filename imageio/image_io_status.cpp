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
    const int64_t mebibytes = width * height * 4 / 1048576;
    const std::string text = "Not enough memory\n\n" + std::to_string(mebibytes) + " MB";
    ShowMessageBox(nullptr, text, kMbIconWarning, kMbOk);
    return ImageIoFail(text);
}

}  // namespace vorn
