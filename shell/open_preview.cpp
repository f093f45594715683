#include "shell/open_preview.h"

#include <algorithm>

#include "files/compact_document.h"
#include "files/native_document.h"
#include "files/single_file.h"
#include "foundation/area_resample.h"
#include "foundation/image_view.h"
#include "foundation/rect.h"
#include "foundation/text_convert.h"
#include "imageio/declared_size.h"
#include "imageio/image_import.h"
#include "imageio/image_io_status.h"
#include "platform/file_status.h"

namespace vorn {

namespace {

constexpr TBpp32 kCheckerWhite = 0xFFFFFFFF, kCheckerGrey = 0xFFE0E0E0;
constexpr TBpp32 kOutlineColour = 0xFF000000;
constexpr int kOutlineOpacity = 128;
constexpr const char* kSizeLabel = "画像サイズ : ";
// The largest picture the preview decodes: 512 MiB of colour, room for an
// A3 page at 600 dpi. A few megabytes of PNG or run-length coded BMP can
// state 30000 x 30000 pixels, which would keep the dialog busy for most of
// a minute and take gigabytes only to be shown 150 pixels wide.
constexpr double kPreviewMaxPixels = 1 << 27;

// Whether the picture is small enough to preview, by its header alone. A
// format whose header is not read here, or a header that cannot be read, is
// left to the import to judge.
bool FitsPreview(const std::string& path, const std::string& extension)
{
    int64_t width = 0, height = 0;
    return !ReadDeclaredPictureSize(path, extension, width, height) ||
           static_cast<double>(width) * static_cast<double>(height) <= kPreviewMaxPixels;
}

bool ReadKelPreview(const std::string& path, CImage32& image, int& width, int& height)
{
    return LoadNativeThumbnail(image, path, width, height);
}

// The XML part is found as opening finds it, whatever the case of its
// extension.
bool ReadKelbinPreview(const std::string& path, CImage32& image, int& width, int& height)
{
    return LoadNativeThumbnail(image, WithExtensionCaseFound(ReplaceExtension(path, ".kel")), width, height);
}

bool ReadPackedPreview(const std::string& path, CImage32& image, int& width, int& height)
{
    return LoadSingleFileThumbnail(image, path, width, height);
}

bool ReadCompactPreview(const std::string& path, CImage32& image, int& width, int& height)
{
    return LoadCompactThumbnail(image, path, width, height, kPreviewMaxPixels);
}

const struct {
    const char* extension;
    bool (*read)(const std::string& path, CImage32& image, int& width, int& height);
} kDocumentReaders[] = {
    {".kel", ReadKelPreview},
    {".kelbin", ReadKelbinPreview},
    {".kep", ReadPackedPreview},
    {".kelmob", ReadCompactPreview},
};

// Fits the picture into the preview, centred, over what is there.
bool DrawFitted(CImage32& preview, const CImage32& picture, const TProgressProc& progress)
{
    NRECT fit;
    FitAspect(preview.width, preview.height, picture.width, picture.height, fit);
    // A strip far wider than tall (or the reverse) still shows as one pixel
    // across, with its size.
    fit.width = std::max(fit.width, 1);
    fit.height = std::max(fit.height, 1);
    CImage32 scaled(1, 1);
    if (!scaled.Create(fit.width, fit.height)) return false;
    scaled.ResampleFrom(picture, kResampleArea, progress);
    const int left = preview.width / 2 - fit.width / 2;
    const int top = preview.height / 2 - fit.height / 2;
    TBltDesc desc;
    desc.mode = kBlitMixByAlpha;
    BlendImage32(preview, desc, left, top, scaled);
    DrawRectOutline32(preview, left, top, fit.width, fit.height, kOutlineColour, kOutlineOpacity);
    return true;
}

}  // namespace

bool ReadDocumentPreview(const std::string& path, const std::string& extension, CImage32& image, int& width,
                         int& height)
{
    for (const auto& reader : kDocumentReaders) {
        if (extension == reader.extension) return reader.read(path, image, width, height);
    }
    return false;
}

std::string PreviewSizeText(bool loaded, int width, int height)
{
    if (!loaded) return kSizeLabel;
    return std::string(kSizeLabel) + std::to_string(width) + " * " + std::to_string(height) + " pixel";
}

bool MakeOpenPreview(const std::string& path, bool enabled, const TPreviewReader& reader, CImage32& preview,
                     std::string& sizeText, const TProgressProc& progress)
{
    ReportProgressPercent(progress, 0);
    preview.FillChecker(kCheckerWhite, kCheckerGrey, kCheckerPeriod);
    bool loaded = false;
    int width = 0, height = 0;
    if (enabled && IsRegularFile(path)) {
        const std::string extension = LowerCase(ExtensionOf(path));
        CImage32 picture(1, 1);
        int resolution = 0;
        const CQuietImageIo quiet;
        bool read = FitsPreview(path, extension) && ImportImageFile(picture, path, extension, &resolution);
        if (read) {
            width = picture.width;
            height = picture.height;
        } else {
            read = reader && reader(path, extension, picture, width, height);
        }
        loaded = read && picture.pixels && DrawFitted(preview, picture, progress);
        if (loaded) ReportProgressPercent(progress, 100);
    }
    sizeText = PreviewSizeText(loaded, width, height);
    return loaded;
}

}  // namespace vorn
