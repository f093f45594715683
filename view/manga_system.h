#pragma once
#include <cstdint>
#include <string>

#include "foundation/pixel.h"

namespace vorn {

// Grid units.
enum : uint8_t { kGridPixels = 0, kGridCentimetres = 1, kGridThird = 2 };

// Selection display modes (bit 0 ants, bit 1 tint).
enum : int32_t { kSelectionAnts = 1, kSelectionTint = 2, kSelectionAntsAndTint = 3 };

// The view grid. Each pair setter clamps its sizes and sets the unit.
struct TGridSettings {
    static constexpr int32_t kMinPixels = 5, kMaxPixels = 1000;
    static constexpr double kMinCm = 0.1, kMaxCm = 100.0;

    uint8_t unit = kGridPixels;
    bool visible = true;
    int32_t pixelX = 100, pixelY = 100;  // cell size in image pixels
    double cmX = 1.0, cmY = 1.0;         // cell size in centimetres
    double thirdX = 1.0, thirdY = 1.0;   // cell size of unit 2
    int32_t emphasisInterval = 8;        // every n-th line of the pixel grid is stronger
    bool pixelGrid = true;               // one-pixel grid at high zoom

    void SetPixelSize(int32_t x, int32_t y);
    void SetCmSize(double x, double y);
    void SetThirdSize(double x, double y);
};

// Program-wide settings that are neither tool settings nor window places:
// how views show paper, grid, rulers, selection and brush size, and what the
// last clipboard copy left for the next paste. One record for the run; every
// view reads its display fields on every render.
class CMangaSystem {
public:
    static constexpr int32_t kDefaultCopyDpi = 150;

    int32_t pasteX = 0, pasteY = 0;  // selection corner at the last copy
    int32_t copyDpi = kDefaultCopyDpi;
    uint64_t copySource = 0;  // identity of the document of the last copy, 0 for none
    bool emphasizeActiveLayer = false;
    bool checkerBackground = true;
    bool antsEnabled = true;
    int32_t selectionDisplay = kSelectionAnts;
    TBpp32 maskColor = 0xFF0000FF;
    uint8_t maskOpacity = 96;
    bool showRulers = true;
    TGridSettings grid;
    bool showBrushSize = false;
    bool rotationAntialias = false;

    CMangaSystem();
    // The resolution of the last copy; 0 stores the default.
    void SetCopyDpi(int32_t dpi);
    // The paste position for a document, by its identity: the copy's corner
    // in the document it came from, (0, 0) in any other.
    void GetPastePosition(int32_t& x, int32_t& y, uint64_t document) const;
    // Exact matches of a lower-case extension with its dot.
    static bool IsOpenExtension(const std::string& ext);
    static bool IsSaveExtension(const std::string& ext);
    // File-dialog filters; the first description is the interface language's
    // "image files" text, which the caller passes.
    static std::string GetOpenFilter(const std::string& imageFilesText);
    static std::string GetImageFilter(const std::string& imageFilesText);
};

}  // namespace vorn
