#include "view/manga_system.h"

#include <algorithm>

#include "foundation/config_file.h"

namespace vorn {

namespace {

const char* const kOpenExtensions[] = {".jpg", ".jpeg", ".png", ".tga", ".tif", ".tiff",
                                       ".bmp", ".rvl",  ".kep", ".kel", ".kelmob", ".psd"};
const char* const kSaveExtensions[] = {".jpg", ".jpeg", ".png", ".tga", ".tif",
                                       ".tiff", ".bmp", ".kep", ".kel", ".psd"};

// Pattern and choice parts, each with its leading "|".
const char* const kOpenFilterParts[] = {
    "|*.bmp;*.png;*.jpeg;*.jpg;*.tga;*.tif;*.tiff;*.kep;*.kel;*.kelbin;*.kelmob;*.rvl;*.psd",
    "|kelpad (*.kep)|*.kep",
    "|kelpad (*.kel+.kelbin)|*.kel;*.kelbin",
    "|kelpad mobile (*.kelmob)|*.kelmob",
    "|PSD (*.psd)|*.psd",
    "|PNG (*.png)|*.png",
    "|BMP (*.bmp)|*.bmp",
    "|JPEG (*.jpg)|*.jpg;*.jpeg",
    "|TGA (*.tga)|*.tga",
    "|TIFF (*.tif)|*.tif;*.tiff",
};
const char* const kImageFilterParts[] = {
    "|*.bmp;*.png;*.jpeg;*.jpg;*.tga;*.tif;*.tiff",
    "|PNG (*.png)|*.png",
    "|BMP (*.bmp)|*.bmp",
    "|JPEG (*.jpg)|*.jpg;*.jpeg",
    "|TGA (*.tga)|*.tga",
    "|TIFF (*.tif)|*.tif;*.tiff",
};

template <size_t N>
bool InTable(const char* const (&table)[N], const std::string& ext)
{
    return std::any_of(std::begin(table), std::end(table), [&](const char* e) { return ext == e; });
}

template <size_t N>
std::string JoinFilter(const std::string& first, const char* const (&parts)[N])
{
    std::string text = first;
    for (const char* part : parts) text += part;
    return text;
}

}  // namespace

void TGridSettings::SetPixelSize(int32_t x, int32_t y)
{
    pixelX = std::clamp(x, kMinPixels, kMaxPixels);
    pixelY = std::clamp(y, kMinPixels, kMaxPixels);
    unit = kGridPixels;
}

void TGridSettings::SetCmSize(double x, double y)
{
    cmX = std::clamp(x, kMinCm, kMaxCm);
    cmY = std::clamp(y, kMinCm, kMaxCm);
    unit = kGridCentimetres;
}

void TGridSettings::SetThirdSize(double x, double y)
{
    thirdX = std::clamp(x, kMinCm, kMaxCm);
    thirdY = std::clamp(y, kMinCm, kMaxCm);
    unit = kGridThird;
}

CMangaSystem::CMangaSystem()
{
    grid.SetPixelSize(100, 100);
    grid.SetCmSize(1.0, 1.0);
    grid.SetThirdSize(1.0, 1.0);
    grid.unit = kGridPixels;
}

namespace {

constexpr int32_t kMinMaskOpacity = 16, kMaxMaskOpacity = 240;
constexpr int32_t kMinEmphasis = 2, kMaxEmphasis = 256;

}  // namespace

void CMangaSystem::LoadSettings(const CConfigFile& store, const std::string& section)
{
    store.GetBool(section, "ActiveEmphasis", emphasizeActiveLayer);
    store.GetBool(section, "CheckerBG", checkerBackground);
    bool ants = true, tint = true;
    store.GetBool(section, "SelectAnts", ants);
    store.GetBool(section, "SelectColor", tint);
    if (ants || tint) selectionDisplay = (ants ? kSelectionAnts : 0) | (tint ? kSelectionTint : 0);
    int32_t number = static_cast<int32_t>(maskColor);
    if (store.GetNum(section, "SelectColorValue", number)) maskColor = static_cast<TBpp32>(number);
    number = maskOpacity;
    if (store.GetNum(section, "SelectColorAlpha", number))
        maskOpacity = static_cast<uint8_t>(std::clamp(number, kMinMaskOpacity, kMaxMaskOpacity));
    store.GetBool(section, "RulerShow", showRulers);
    store.GetBool(section, "BrushsizeShow", showBrushSize);
    store.GetBool(section, "RotAA", rotationAntialias);
    store.GetBool(section, "GridShow", grid.visible);
    store.GetBool(section, "GridZoomEnabled", grid.pixelGrid);
    number = grid.emphasisInterval;
    if (store.GetNum(section, "GridZoom", number)) grid.emphasisInterval = std::clamp(number, kMinEmphasis, kMaxEmphasis);
    // Each pair is set when either of its keys is stored (both are read).
    int32_t px = grid.pixelX, py = grid.pixelY;
    if (store.GetNum(section, "GridPixelX", px) | store.GetNum(section, "GridPixelY", py)) grid.SetPixelSize(px, py);
    double cx = grid.cmX, cy = grid.cmY;
    if (store.GetReal(section, "GridCmX", cx) | store.GetReal(section, "GridCmY", cy)) grid.SetCmSize(cx, cy);
    number = grid.unit;
    if (store.GetNum(section, "GridUnit", number))
        grid.unit = static_cast<uint8_t>(std::clamp<int32_t>(number, kGridPixels, kGridThird));
}

void CMangaSystem::SaveSettings(CConfigFile& store, const std::string& section) const
{
    store.SetBool(section, "ActiveEmphasis", emphasizeActiveLayer);
    store.SetBool(section, "CheckerBG", checkerBackground);
    store.SetBool(section, "SelectAnts", (selectionDisplay & kSelectionAnts) != 0);
    store.SetBool(section, "SelectColor", (selectionDisplay & kSelectionTint) != 0);
    store.SetNum(section, "SelectColorValue", static_cast<int32_t>(maskColor));
    store.SetNum(section, "SelectColorAlpha", maskOpacity);
    store.SetBool(section, "RulerShow", showRulers);
    store.SetBool(section, "BrushsizeShow", showBrushSize);
    store.SetBool(section, "RotAA", rotationAntialias);
    store.SetBool(section, "GridShow", grid.visible);
    store.SetBool(section, "GridZoomEnabled", grid.pixelGrid);
    store.SetNum(section, "GridZoom", grid.emphasisInterval);
    store.SetNum(section, "GridPixelX", grid.pixelX);
    store.SetNum(section, "GridPixelY", grid.pixelY);
    store.SetReal(section, "GridCmX", grid.cmX);
    store.SetReal(section, "GridCmY", grid.cmY);
    store.SetNum(section, "GridUnit", grid.unit);
}

void CMangaSystem::SetCopyDpi(int32_t dpi) { copyDpi = dpi == 0 ? kDefaultCopyDpi : dpi; }

void CMangaSystem::GetPastePosition(int32_t& x, int32_t& y, const void* document) const
{
    const bool same = document == copySource;
    x = same ? pasteX : 0;
    y = same ? pasteY : 0;
}

bool CMangaSystem::IsOpenExtension(const std::string& ext) { return InTable(kOpenExtensions, ext); }

bool CMangaSystem::IsSaveExtension(const std::string& ext) { return InTable(kSaveExtensions, ext); }

std::string CMangaSystem::GetOpenFilter(const std::string& imageFilesText)
{
    return JoinFilter(imageFilesText, kOpenFilterParts);
}

std::string CMangaSystem::GetImageFilter(const std::string& imageFilesText)
{
    return JoinFilter(imageFilesText, kImageFilterParts);
}

}  // namespace vorn
