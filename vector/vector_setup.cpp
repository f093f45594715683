/*
 * Gives a vector object its kind together with the geometry or pixels that kind needs. The shape
 * setters only store fields, from which Draw builds a fresh outline on each call. The image
 * setters also size the box to the picture and rebuild the reduced levels that DrawImage picks
 * from. The depth field ties these together: it tells which of the three images, and which chain,
 * is current.
 */
#include "vector/manga_vector.h"

#include "foundation/numeric.h"

namespace vorn {

namespace {

// Position and size are truncated separately: x 2.7 with width 10.9 gives 2 and 10, so the right
// edge lands at 12, not 13.
NRECT TruncatedBox(double x, double y, double width, double height)
{
    return NRECT(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
                 static_cast<int32_t>(height));
}

// A caller may pass the object's own list back, to change only the kind or the width; the list
// then stays as it is.
template <class TList>
void CopyList(TList& target, const TList& source)
{
    if (&target != &source) target = source;
}

}  // namespace

bool CopyImage32ToTile(CImageTile32& tiled, int32_t x, int32_t y, const CImage32& image)
{
    return tiled.BlendImage(TBltDesc(), x, y, image);
}

bool CopyImage8ToTile(CImageTile8& tiled, int32_t x, int32_t y, const CImage8& image)
{
    return tiled.BlendImage(TBltDesc8(), x, y, image);
}

bool CopyImage1ToTile(CImageTile1& tiled, int32_t x, int32_t y, const CImage1& image)
{
    return tiled.BlendImage(TBltDesc8(), x, y, image);
}

void CMangaVector::SetRect(double x, double y, double width, double height)
{
    prop.kind = kVectorRect;
    box = TruncatedBox(x, y, width, height);
}

void CMangaVector::SetEllipse(double x, double y, double width, double height)
{
    prop.kind = kVectorEllipse;
    box = TruncatedBox(x, y, width, height);
}

void CMangaVector::SetPolygon(const TPointList& points, bool round, double roundRate)
{
    prop.kind = kVectorPolygon;
    prop.round = round;
    prop.roundRate = roundRate;
    CopyList(vertices, points);
}

void CMangaVector::SetLine(const TPointList& points, bool round, double roundRate, double width)
{
    prop.kind = kVectorLine;
    prop.lineWidth = TruncateToInt32(width);
    prop.round = round;
    prop.roundRate = roundRate;
    CopyList(vertices, points);
}

void CMangaVector::SetFrame(const TPointList& points, double width)
{
    prop.kind = kVectorFrame;
    prop.lineWidth = TruncateToInt32(width);
    CopyList(vertices, points);
}

// Without pressureWidth each point counts as full pressure (factor 1.0) when the outline is built,
// though an isolated sharp corner is still pinched.
void CMangaVector::SetStroke(const std::vector<CStrokePoint>& points, double width, double minRatio,
                             bool pressureWidth)
{
    prop.kind = kVectorStroke;
    prop.lineWidth = TruncateToInt32(width);
    prop.minRatio = minRatio;
    prop.pressureWidth = pressureWidth;
    CopyList(strokePoints, points);
}

// Given the object's own image32, the copy is skipped and only the box and the levels are renewed.
bool CMangaVector::SetImageTile32(const CImageTile32& image, int8_t kind)
{
    prop.kind = kind;
    depth = 32;
    if (&image != &image32 && !image32.CopyFrom(image)) return false;
    box.Set(0, 0, image32.width, image32.height);
    return BuildImageMipmaps();
}

bool CMangaVector::SetImageTile8(const CImageTile8& image, int8_t kind)
{
    prop.kind = kind;
    depth = 8;
    if (&image != &image8 && !image8.CopyFrom(image)) return false;
    box.Set(0, 0, image8.width, image8.height);
    return BuildImageMipmaps();
}

bool CMangaVector::SetImageTile1(const CImageTile1& image, int8_t kind)
{
    prop.kind = kind;
    depth = 1;
    if (&image != &image1 && !image1.CopyFrom(image)) return false;
    box.Set(0, 0, image1.width, image1.height);
    return BuildImageMipmaps();
}

bool CMangaVector::SetImage32(const CImage32& image, int8_t kind)
{
    prop.kind = kind;
    depth = 32;
    if (!image32.Resize(image.width, image.height) || !CopyImage32ToTile(image32, 0, 0, image)) return false;
    // The position goes back to (0, 0), so a caller that replaces a picture in place must save and
    // restore it, as RenderText does.
    box.Set(0, 0, image.width, image.height);
    return BuildImageMipmaps();
}

bool CMangaVector::SetImage8(const CImage8& image, int8_t kind)
{
    prop.kind = kind;
    depth = 8;
    if (!image8.Resize(image.width, image.height) || !CopyImage8ToTile(image8, 0, 0, image)) return false;
    box.Set(0, 0, image.width, image.height);
    return BuildImageMipmaps();
}

bool CMangaVector::SetImage1(const CImage1& image, int8_t kind)
{
    prop.kind = kind;
    depth = 1;
    if (!image1.Resize(image.width, image.height) || !CopyImage1ToTile(image1, 0, 0, image)) return false;
    box.Set(0, 0, image.width, image.height);
    return BuildImageMipmaps();
}

// Keeps its own copy of the encoded bytes; the pixels, depth and box are left alone and need a
// separate call.
void CMangaVector::SetImageFile(const uint8_t* bytes, size_t length, const std::string& extension)
{
    fileData.assign(bytes, bytes + length);
    fileExt = extension;
}

// Must run after every change of pixels, or DrawImage would show old reduced levels. Each chain is
// sized before it is filled. With a depth other than 32, 8 or 1 nothing is built and the result is
// true, but the thumbnail is still redrawn.
bool CMangaVector::BuildImageMipmaps()
{
    bool built = true;
    if (depth == 32) built = mip32.ResizeLevels() && mip32.Rebuild();
    if (depth == 8) built = mip8.Resize() && mip8.Rebuild();
    if (depth == 1) built = mip1.Resize() && mip1.Rebuild();
    RedrawThumbnail();
    return built;
}

void CMangaVector::MakeText(const std::string& name)
{
    prop.kind = kVectorText;
    prop.name = name;
    // Holds until RenderText stores a picture, which sets the depth to 32 or 1 by the antialias
    // setting.
    depth = 32;
}

void CMangaVector::MakeComicGuide(const std::string& name)
{
    prop.kind = kVectorComicGuide;
    prop.name = name;
    BuildImageMipmaps();
}

}  // namespace vorn
