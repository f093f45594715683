/*
 * Holds the program-wide view and clipboard settings and answers which file types can be opened or
 * saved. The grid setters clamp a size pair and switch the grid to that unit, so the last one
 * called decides which unit is in force. Extension tests and dialog filters are static and read
 * constant tables, independent of the settings record.
 */
#include "view/manga_system.h"

#include <algorithm>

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
// The first entry has no description of its own: the caller's text goes in front of it and
// completes the first description|pattern pair.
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
    // Comparing with a std::string matches characters, not pointers, and is case-sensitive: ".png"
    // is found, ".PNG" or "png" is not.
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
    // Each axis is clamped on its own, so (3, 2000) becomes 5 by 1000.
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
    // Needed last, since SetThirdSize has just left the unit at kGridThird.
    grid.unit = kGridPixels;
}

void CMangaSystem::SetCopyDpi(int32_t dpi) { copyDpi = dpi == 0 ? kDefaultCopyDpi : dpi; }

void CMangaSystem::GetPastePosition(int32_t& x, int32_t& y, uint64_t document) const
{
    // An identity of 0 never matches, so before the first copy, when copySource is also 0, the
    // result is (0, 0).
    const bool same = document != 0 && document == copySource;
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
