#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "brush/fill_style.h"
#include "vector/vector_draw_param.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "foundation/rect.h"
#include "foundation/vector2.h"
#include "vector/vector_kind.h"

namespace vorn {

class CMangaEngine;

// The settings of one vector object.
struct TMangaVectorProp {
    int8_t kind = kVectorNone;   // a TVectorKind
    bool visible = true;
    std::string name;
    uint32_t color = 0xFF000000;
    uint8_t alpha = 255;
    bool antialias = false;
    bool cutMark = false;        // set on objects cut to the object clipboard

    bool IsBoxObject() const
    {
        return kind == kVectorRect || kind == kVectorEllipse || kind == kVectorImage || kind == kVectorText;
    }
    bool IsMovable() const { return kind != kVectorComicGuide; }
    bool IsRotatable() const
    {
        return kind == kVectorPolygon || kind == kVectorFrame || kind == kVectorStroke || kind == kVectorLine;
    }
};

// One object of a vector layer. This is the part of the object that the
// document model relies on: its properties, its box, its life cycle, its
// copy, its drawing and its thumbnails. Only box objects have geometry here;
// they draw as their box filled in the object's colour and opacity.
class CMangaVector {
public:
    CMangaEngine* document = nullptr;  // borrowed: the document that holds the object
    TMangaVectorProp prop;
    NRECT box;                         // position and size of box objects, canvas pixels
                                       // (the bounds of the points of the others)
    std::vector<CVector2<double>> points;  // vertices or stroke points, canvas pixels
    double angle = 0;                  // rotation angle, radians
    CFiller filler;                    // fill style
    CImage32 thumb32;
    CImage8 thumb8;

    void SetDocument(CMangaEngine* doc) { document = doc; }
    // Makes this object an independent copy of the source bound to the document.
    void Assign(const CMangaVector& source, CMangaEngine* doc);
    // Draws the object into the target at the placement; returns 1.
    int Draw(CImage32& target, const TVectorDrawParam& param);
    // The centre of the object's bounds, with integer halves.
    void GetCenter(double& x, double& y) const;
    // Sizes the thumbnails to fit 40 x 40 with the object's aspect (a comic
    // page guide 28 x 40) and clears them: 32-bit white, 8-bit 0.
    void PrepareThumbnail();
    // Draws the object into its thumbnails with a margin of an eighth of its
    // size on each side.
    void UpdateThumbnail();

    // Transforms (vector_transform.cpp). Box objects keep their box, the
    // others their points; fill reference points move along.
    void Move(int dx, int dy);
    void Scale(double sx, double sy, bool keepPosition);
    // Rotates the points about (cx, cy); box objects are left alone.
    void RotatePoints(double angle, double cx, double cy);
    // Turn or flip the object with the canvas, whose size before the change
    // is given.
    void RotateRight(int canvasWidth, int canvasHeight);
    void RotateLeft(int canvasWidth, int canvasHeight);
    void FlipHorizontal(int canvasWidth, int canvasHeight);
    void FlipVertical(int canvasWidth, int canvasHeight);
    void Rotate180(int canvasWidth, int canvasHeight);
};

}  // namespace vorn
