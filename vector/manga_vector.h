#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "brush/fill_style.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "foundation/image_tile.h"
#include "foundation/manga_mipmap.h"
#include "foundation/rect.h"
#include "foundation/shape.h"
#include "foundation/vector2.h"
#include "vector/canvas_info.h"
#include "vector/stroke_point.h"
#include "vector/text_balloon.h"
#include "vector/vector_draw_param.h"
#include "vector/vector_kind.h"
#include "vector/vector_prop.h"

namespace vorn {

// One object of a vector layer: its properties, the geometry of its kind,
// the embedded image of image and text objects with its mip chain, the text
// of text objects, its fill style, two thumbnails for the object list, and
// the outline and handles its last draw left behind for hit tests.
//
// An object is created empty (kind 0) and given its kind by one set-up;
// geometry of other kinds may remain in it and is ignored. It owns every
// list, image and string in it; the document is borrowed.
class CMangaVector {
public:
    static constexpr int kThumbnailSide = 40;       // thumbnails fit 40 x 40
    static constexpr int kGuideThumbnailWidth = 28;  // comic page guides are 28 x 40
    static constexpr int kBoxHandleCount = 8;

    const TCanvasInfo* document = nullptr;  // borrowed: the document that holds the object
    TMangaVectorProp prop;
    int32_t depth = 0;            // 32, 8 or 1 for image and text objects, else 0
    CImageTile32 image32;         // the embedded image of the object's depth
    CImageTile8 image8;
    CImageTile1 image1;
    CMangaMipmap32 mip32;         // reduced levels of the embedded images
    CMangaMipmap8 mip8;
    CMangaMipmap1 mip1;
    std::vector<uint8_t> fileData;  // bytes of the image file an image object came from
    std::string fileExt;            // that file's extension
    CTextBalloon balloon;         // text objects
    CFiller filler;               // fill entries of fillable kinds
    NRECT box;                    // box objects (1, 3, 11, 12), document pixels; images and
                                  // text: the image's pixel size
    TPointList vertices;          // polygons, frames, lines
    std::vector<CStrokePoint> strokePoints;  // strokes
    CImage32 thumb32;             // thumbnail of every kind
    CImage8 thumb8;               // thumbnail of 8-bit and 1-bit images
    TPointList handles;           // collected by a draw that asks: document pixels + move
    CShape outline;               // the last draw's closed outline, target pixels
    CShape2 outlines;             // the last draw's frame rings
    int32_t drawTime = 0;         // milliseconds the last draw took
    double rotation = 0;          // rectangles and ellipses: turn about the box centre, radians
    double pointRotation = 0;     // total turn the layer rotation gave the points, radians
    // Tells this object from every other one made in this run; Assign and
    // SwapContent leave it, so a copy is another object. Only a layer's or a
    // document's copy kept for undo takes its objects' identities, for the
    // objects it puts back are the ones that were there.
    uint64_t identity;

    CMangaVector();
    CMangaVector(const CMangaVector&) = delete;
    CMangaVector& operator=(const CMangaVector&) = delete;

    void SetDocument(const TCanvasInfo* doc) { document = doc; }
    // Makes this object a deep copy of the source bound to the document: the
    // properties, rotations, box, fill style, the text rendered anew at the
    // document's resolution, the image of the source's depth with its mip
    // chain (for a text only when both render at one resolution), the file
    // bytes (only when the source has some), the vertices,
    // the stroke points of a stroke and the thumbnails. Copying onto itself
    // only rebinds the document. False when memory for the copied picture
    // of an image object or the rendered text ran out.
    bool Assign(const CMangaVector& source, const TCanvasInfo* doc);
    // Exchanges with another object what Assign copies (the file bytes
    // always); the document and the last draw's outline and handles stay.
    // Nothing is allocated, so a copy made apart with Assign goes in whole
    // while the object stays the one that windows point at.
    void SwapContent(CMangaVector& other);

    void SetName(std::string name) { prop.name = std::move(name); }
    std::string GetName() const { return prop.name; }
    // Box objects move their box to (x, y); other kinds are left unchanged.
    void SetPosition(int32_t x, int32_t y);
    int32_t GetBoxX() const { return box.x; }
    std::string GetFileExt() const { return fileExt; }
    // 8 for image and text objects of depth 8 or 1 (the list shows thumb8),
    // else 32.
    int GetThumbnailDepth() const;
    // Sizes both thumbnails (the image's or the bounds' aspect fitted into
    // 40 x 40; comic page guides 28 x 40) and clears them: 32-bit opaque
    // white, 8-bit 0.
    void PrepareThumbnail();
    // Draws the object into the two images, which the caller has sized.
    // Shapes are drawn with a margin of an eighth of their bounds on each
    // side, antialiased; this rebuilds the outline in thumbnail pixels.
    void DrawThumbnail(CImage32& target32, CImage8& target8);
    // DrawThumbnail into the object's own thumbnails.
    void UpdateThumbnail() { DrawThumbnail(thumb32, thumb8); }
    // Sizes the own thumbnails for the object as it now is and draws it into
    // them: after any change of its shape.
    void RedrawThumbnail()
    {
        PrepareThumbnail();
        UpdateThumbnail();
    }

    // Set-ups: each writes the kind and the geometry of that kind and leaves
    // every other property. Boxes are truncated toward zero; widths to
    // whole pixels.
    void SetRect(double x, double y, double width, double height);
    void SetEllipse(double x, double y, double width, double height);
    void SetPolygon(const TPointList& points, bool round, double roundRate);
    void SetLine(const TPointList& points, bool round, double roundRate, double width);
    void SetFrame(const TPointList& points, double width);
    void SetStroke(const std::vector<CStrokePoint>& points, double width, double minRatio, bool pressureWidth);
    // Image set-ups (kind 11 image or 12 rendered text): the image of that
    // depth becomes a copy, the box (0, 0, its size), then the mip chain and
    // thumbnails are rebuilt. False when memory runs out.
    bool SetImageTile32(const CImageTile32& image, int8_t kind);
    bool SetImageTile8(const CImageTile8& image, int8_t kind);
    bool SetImageTile1(const CImageTile1& image, int8_t kind);
    bool SetImage32(const CImage32& image, int8_t kind);
    bool SetImage8(const CImage8& image, int8_t kind);
    bool SetImage1(const CImage1& image, int8_t kind);
    // Keeps the bytes and extension of the image file the object came from.
    void SetImageFile(const uint8_t* bytes, size_t length, const std::string& extension);
    // The mip chain of the object's depth rebuilt from its image, then the
    // thumbnails prepared and drawn. False when memory runs out.
    bool BuildImageMipmaps();
    // Kind 12 with depth 32 and no image yet: RenderText makes it.
    void MakeText(const std::string& name);
    // Kind 30; the caller sets the dimensions.
    void MakeComicGuide(const std::string& name);

    // Builds `outline` (or the two `outlines` of a frame) in the pixels of a
    // target of the clip size for the placement, and with the placement's
    // handle flag set collects `handles`. Image and text objects get the
    // eight points of their drawn box; comic guide and bucket objects get no
    // outline here, nor does a stroke lying wholly outside the target.
    void BuildOutline(TClipSize clip, const TVectorDrawParam& param);
    // Box handle 0..7 clockwise from the top-left corner, over the box's
    // displayed size (images: with the resolution ratio and zoom), document
    // pixels; (0, 0) for another index. The rotation is not applied.
    CVector2<double> GetBoxHandle(int index) const;
    int GetBoxHandleCount() const { return kBoxHandleCount; }

    // Draws the object into the target at the placement; returns 1.
    int Draw(CImage32& target, const TVectorDrawParam& param);
    // Bounding rectangle in document pixels; (0, 0, 1, 1) for kinds without
    // geometry and for empty results.
    NRECT GetBounds() const;
    // The centre of the box: x + width / 2, y + height / 2 with integer halves.
    void GetCenter(double& x, double& y) const;
    // Renders the balloon into the object's image at the document's
    // resolution: 32-bit antialiased in the object's colour (which becomes
    // the balloon's text colour) when the object is antialiased, else 1-bit. The box keeps its position and takes the
    // image's size; the thumbnails are redrawn. False when memory runs out.
    bool RenderText(CTextBalloon& source);

    // Transforms (vector_transform.cpp). Box objects keep their box, the
    // others their points; fill reference points move along.
    void Move(int dx, int dy);
    // Whether the object lies where `other` does: the same box corner and
    // points. The fill's reference points are not compared.
    bool LiesAs(const CMangaVector& other) const;
    // Scaling renders a text object again: false when memory for its new
    // picture ran out, the object then incomplete, for the caller to put
    // back from a copy.
    bool Scale(double sx, double sy, bool keepPosition);
    // A text in points and an image placed at a resolution are sized through
    // the document's resolution. Before that changes by the factor 1 / ratio
    // (old dpi / new dpi), this multiplies their sizes (text size and
    // spacings, image zooms) by ratio, so that they keep their size in
    // pixels. Nothing is rendered: the text's picture is for the caller.
    void KeepPixelSizeAcrossResolution(double ratio);
    // Rotates the points about (cx, cy); box objects are left alone.
    void RotatePoints(double angle, double cx, double cy);
    // Turn or flip the object with the canvas, whose size before the change
    // is given.
    void RotateCanvasRight(int canvasWidth, int canvasHeight);
    void RotateCanvasLeft(int canvasWidth, int canvasHeight);
    void FlipHorizontal(int canvasWidth, int canvasHeight);
    void FlipVertical(int canvasWidth, int canvasHeight);
    void RotateCanvas180(int canvasWidth, int canvasHeight);

private:
    // The canvas turn or flip `op` (kTurnRight and the others) with a
    // canvas of w x h pixels: points, box, image content and thumbnails.
    void TurnCanvas(int op, int w, int h);
    // A text object's box under a quarter turn: its centre goes where the
    // turn sends it and the box keeps its sides, for the text stays upright.
    void TurnTextBox(int op, int w, int h);
    // Width and height of the box as drawn: images scaled by the resolution
    // ratio and zoom.
    double DisplayedWidth() const;
    double DisplayedHeight() const;
    // Document dpi / image dpi, 1 without a document or resolution.
    double ResolutionRatio() const;
    // The outline of a stroke; nothing when it lies outside the target.
    void BuildStrokeOutline(TClipSize clip, const TVectorDrawParam& param);
    // Where an image or text object lands: the target pixel of its top-left
    // corner and the target pixels per image pixel along each axis.
    void PlaceImage(const TVectorDrawParam& param, double& x0, double& y0, double& sx, double& sy) const;
    // Pixel size of the embedded image of the object's depth; 0 x 0 without.
    void GetImageSize(int32_t& w, int32_t& h) const;
    void DrawImage(CImage32& target, const TVectorDrawParam& param);
    void DrawComicGuide(CImage32& target, const TVectorDrawParam& param) const;
};

// The mip level for drawing an 8-bit or 1-bit image at scale s: 0 above 0.5,
// else the first k in 1..6 with s > 0.5^(k + 1); -1 at or below 1/128.
int SelectMipmapLevel8(double s, double& levelScale, double& remainder);
int SelectMipmapLevel1(double s, double& levelScale, double& remainder);

// Copies a whole plain image into a tiled one at (x, y), every pixel as it
// is; tiles appear where non-zero data arrives. False when nothing of it
// lands or a tile cannot be allocated.
bool CopyImage32ToTile(CImageTile32& tiled, int32_t x, int32_t y, const CImage32& image);
bool CopyImage8ToTile(CImageTile8& tiled, int32_t x, int32_t y, const CImage8& image);
bool CopyImage1ToTile(CImageTile1& tiled, int32_t x, int32_t y, const CImage1& image);

}  // namespace vorn
