#pragma once
#include <cstdint>
#include <string>

#include "vector/vector_kind.h"

namespace vorn {

// The five dimensions of a comic page guide, in centimetres.
struct TComicGuide {
    double innerWidth = 18.0;   // the basic frame (panel area)
    double innerHeight = 27.0;
    double outerWidth = 22.6;   // the finished, trimmed page
    double outerHeight = 31.6;
    double cutSize = 0.3;       // bleed beyond the finished page on every side

    // The submission preset (the defaults above).
    void SetSubmission();
    // The doujinshi preset: 15.0, 22.0, 18.8, 26.3, 0.3.
    void SetDoujinshi();
};

// The kind of a vector object and every setting the user or a file gives it.
struct TMangaVectorProp {
    int8_t kind = kVectorNone;    // a TVectorKind
    bool visible = true;
    std::string name;             // UTF-8
    uint32_t color = 0xFF000000;  // shapes, strokes, 8-bit and 1-bit images and 1-bit text
    uint8_t alpha = 255;          // fill opacity of shapes, blit opacity of images
    bool antialias = false;       // text: 32-bit antialiased when set, 1-bit otherwise
    bool oddEven = false;         // polygons: even-odd rule when set, non-zero otherwise
    int32_t lineWidth = 1;        // frames, lines and strokes, pixels
    bool round = false;           // rectangles: rounded corners; polygons: a smooth curve
    double roundRate = 1.0;       // corner radius ratio, or the smooth curve's handle factor
    double minRatio = 0.0;        // strokes: width at zero pressure as a fraction of the full width
    bool pressureWidth = true;    // strokes: the width follows each point's pressure
    int32_t dpi = 600;            // images: resolution of the embedded image
    double zoomx = 1.0;           // images: extra scales
    double zoomy = 1.0;
    TComicGuide comic;            // comic page guides
    bool cutMark = false;         // set on objects cut to the object clipboard

    // Every field to its default, the comic guide to the submission preset.
    void SetDefault() { *this = TMangaVectorProp(); }

    // What the kind can do.
    bool HasVertices() const;   // 2, 5, 20, 21
    bool IsBoxObject() const;   // 1, 3, 11, 12
    bool IsBoxShape() const;    // 1, 3
    bool IsPolyline() const;    // 2, 5, 21
    bool IsStroke() const;      // 20
    bool HasLineWidth() const;  // 5, 20, 21
    bool CanHaveFill() const;   // 1, 2, 3, 4, 5, 20, 21
    bool CanRound() const;      // 1, 2
    bool IsMovable() const;     // all but 30
    bool IsRotatable() const;   // 2, 5, 20, 21
};

}  // namespace vorn
