/*
 * Holds a layer's construction, copying, swapping and simple queries; the switch on the layer's
 * kind picks which image or object list is used. Assign copies the pixels with their reduced
 * levels and remakes what can be derived, while SwapContent exchanges the same data without
 * allocating, so a copy that may fail is finished before the layer in use is touched. CopyLayer
 * builds on Assign and then carries over the object identities. Stale flags travel with the caches
 * they describe, so that a later Ensure call still redraws them.
 */
#include "document/manga_layer.h"

#include <cstdlib>
#include <utility>

#include "document/layer_image.h"
#include "document/manga_engine.h"
#include "foundation/text_encoding.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {


// Centre of the first present tile, rows from the top, tiles from the left.
template <class TTiled>
bool FirstTileCentre(const TTiled& image, int& x, int& y)
{
    for (int32_t r = 0; r < image.gridRows; ++r) {
        for (int32_t c = 0; c < image.gridColumns; ++c) {
            if (!image.HasTile(c, r)) continue;
            // Half a tile is added to reach the middle: with 128-pixel tiles, column 2 of row 1
            // gives x = 256 + 64 = 320 and y = 128 + 64 = 192. The result is in layer pixels, not
            // canvas pixels.
            x = c * kTileSide + kTileSide / 2;
            y = r * kTileSide + kTileSide / 2;
            return true;
        }
    }
    return false;
}

}  // namespace

CMangaLayer::CMangaLayer()
{
    // Images not yet sized hold no pixels.
    thumbnail32.Free();
    thumbnail8.Free();
    vectorImage.Free();
    // Each chain below reads its full-size level from an image of this same object. That pointer
    // stays valid because the class cannot be copied, and it has to be set before the resize,
    // which takes the sizes from it.
    viewImage.Free();
    // Levels of 0 x 0 images need no pixels.
    mipmap32.levels[0] = &image32;
    static_cast<void>(mipmap32.ResizeLevels());
    mipmap8.levels[0] = &image8;
    static_cast<void>(mipmap8.Resize());
    mipmap1.source = &image1;
    static_cast<void>(mipmap1.Resize());
}

CMangaLayer::~CMangaLayer() = default;

int CMangaLayer::GetWidth() const
{
    switch (kind) {
    case kLayer1: return image1.width;
    case kLayer8: return image8.width;
    case kLayer32: return image32.width;
    // Vector layers have no image of their own to measure, so their size is stored apart.
    default: return vectorWidth;
    }
}

int CMangaLayer::GetHeight() const
{
    switch (kind) {
    case kLayer1: return image1.height;
    case kLayer8: return image8.height;
    case kLayer32: return image32.height;
    default: return vectorHeight;
    }
}

int CMangaLayer::GetCanvasWidth() const { return owner ? owner->width : GetWidth(); }

int CMangaLayer::GetCanvasHeight() const { return owner ? owner->height : GetHeight(); }

std::unique_ptr<CMangaLayer> CopyLayer(const CMangaLayer& layer)
{
    return CopyLayer(layer, layer.owner);
}

// A failed Assign leaves a partial copy, which is freed here when the null is returned. The serial
// number and the canvas-side render images are not carried over.
std::unique_ptr<CMangaLayer> CopyLayer(const CMangaLayer& layer, CMangaEngine* document)
{
    auto copy = std::make_unique<CMangaLayer>();
    if (!copy->Assign(layer, document)) return nullptr;
    KeepObjectIdentities(*copy, layer);
    return copy;
}

// Objects are paired by index, which works because Assign appends them in the source's order. The
// shorter list sets the end, so differing counts are harmless.
void KeepObjectIdentities(CMangaLayer& copy, const CMangaLayer& source)
{
    for (int32_t i = 0; i < copy.objects.count && i < source.objects.count; ++i)
        copy.objects.Get(i)->identity = source.objects.Get(i)->identity;
}

bool CMangaLayer::Assign(const CMangaLayer& source, CMangaEngine* document)
{
    owner = document;
    // Copying onto itself would clear the object list before reading it, so only the owner and the
    // histograms are refreshed.
    if (&source == this) {
        UpdateHistogram();
        return true;
    }
    prop = source.prop;
    kind = source.kind;
    objectScroll = source.objectScroll;
    // The getters are used rather than the source's fields, so a raster source gives its image
    // size here.
    vectorWidth = source.GetWidth();
    vectorHeight = source.GetHeight();

    bool copied = true;
    switch (kind) {
    case kLayer32:
        copied = image32.CopyFrom(source.image32) && mipmap32.CopyLevels(source.mipmap32);
        break;
    case kLayer8:
        copied = image8.CopyFrom(source.image8) && mipmap8.CopyLevels(source.mipmap8);
        // The dots in image1 are not copied but made again from the coverage, which is why image8
        // has to be filled first.
        SetHalftone(prop.halftoneType, prop.halftoneLine);
        UpdateHalftone();
        break;
    case kLayer1:
        copied = image1.CopyFrom(source.image1) && mipmap1.CopyLevels(source.mipmap1);
        break;
    default:
        // The counter goes with the objects it named: a copy, or a layer
        // given back by undo, names its next object after them, not "1 ..."
        // again beside the "1 ..." it holds.
        vectorCount = source.vectorCount;
        objects.Clear();
        objects.flags.Clear();
        // The selection flags and the objects are parallel lists, so each pass adds one entry to
        // both. The Assign call stands before "&& copied" so that a failure with one object does
        // not stop the others from being copied.
        for (int32_t i = 0; i < source.objects.count && objects.count < kMaxVectorObjects; ++i) {
            objects.flags.AddNew();
            CMangaVector* copy = objects.AddNew();
            copied = copy->Assign(*source.objects.Get(i), document) && copied;
        }
        for (int32_t i = 0; i < objects.count; ++i) objects.flags.SetAt(i, source.objects.IsSelected(i));
        // The current object too: each add made the last one current, and a
        // layer given back so by undo would then act on an unselected object.
        if (objects.Holds(source.objects.current)) {
            objects.SetCurrent(source.objects.current);
            objects.flags.SetCurrent(source.objects.current);
        }
        break;
    }
    // The thumbnails are copied even when they are out of date, and the flag below keeps them
    // waiting for EnsureThumbnail in the copy too.
    copied = CopyPlainImage(thumbnail32, source.thumbnail32) && copied;
    copied = CopyPlainImage(thumbnail8, source.thumbnail8) && copied;
    thumbnailStale = source.thumbnailStale;
    UpdateHistogram();
    return copied;
}

// The cut at the zero byte comes before the UTF-8 cleaning. Without a zero byte find gives npos,
// and substr then takes the whole name.
void CMangaLayer::SetName(const std::string& name) { prop.name = SanitizeUtf8(name.substr(0, name.find('\0'))); }

// Owner, serial, the changed mark, vectorImage and viewImage stay where they are. A field newly
// added to Assign has to be swapped here as well, or an exchanged layer would mix old and new
// content.
void CMangaLayer::SwapContent(CMangaLayer& other)
{
    std::swap(kind, other.kind);
    std::swap(prop, other.prop);
    std::swap(objectScroll, other.objectScroll);
    std::swap(vectorWidth, other.vectorWidth);
    std::swap(vectorHeight, other.vectorHeight);
    image32.Swap(other.image32);
    image8.Swap(other.image8);
    image1.Swap(other.image1);
    SwapChainLevels(mipmap32, other.mipmap32);
    SwapChainLevels(mipmap8, other.mipmap8);
    SwapChainLevels(mipmap1, other.mipmap1);
    halftone.Swap(other.halftone);
    std::swap(halftoneStale, other.halftoneStale);
    objects.Swap(other.objects);
    thumbnail32.Swap(other.thumbnail32);
    thumbnail8.Swap(other.thumbnail8);
    std::swap(thumbnailStale, other.thumbnailStale);
    std::swap(histogram, other.histogram);
    std::swap(histogramR, other.histogramR);
    std::swap(histogramG, other.histogramG);
    std::swap(histogramB, other.histogramB);
    std::swap(histogramStale, other.histogramStale);
}

void CMangaLayer::SetVectorSize(int width, int height)
{
    vectorWidth = width;
    vectorHeight = height;
}

void CMangaLayer::SetMoveOffset(double x, double y)
{
    prop.moveX = x;
    prop.moveY = y;
}

void CMangaLayer::AddMoveOffset(double dx, double dy)
{
    prop.moveX += dx;
    prop.moveY += dy;
}

// The table follows the order of the layer blend modes, and a mode of 4 or more is drawn as a
// normal layer.
int CMangaLayer::GetBlendOp() const
{
    static const uint8_t kOps[] = {kBlitOver, kBlitMultiplyByAlpha, kBlitAddByAlpha, kBlitInverse};
    return prop.mode < 4 ? kOps[prop.mode] : static_cast<int>(kBlitOver);
}

// Differs from GetBlendOp only for normal and unknown modes, which mix by alpha here.
int CMangaLayer::GetViewBlendOp() const
{
    static const uint8_t kOps[] = {kBlitMixByAlpha, kBlitMultiplyByAlpha, kBlitAddByAlpha, kBlitInverse};
    return prop.mode < 4 ? kOps[prop.mode] : static_cast<int>(kBlitMixByAlpha);
}

void CMangaLayer::MarkChanged()
{
    changed = true;
    changedTime = GetTickMs();
}

// One selected object that can move is enough for a vector layer; with nothing selected the answer
// is false. Raster layers need only be unlocked.
bool CMangaLayer::IsMovable() const
{
    if (prop.locked) return false;
    if (kind != kLayerVector) return true;
    for (int32_t i = 0; i < objects.count; ++i)
        if (objects.IsSelected(i) && objects.Get(i)->prop.IsMovable()) return true;
    return false;
}

bool CMangaLayer::IsRotatable() const
{
    if (prop.locked || kind != kLayerVector) return false;
    for (int32_t i = 0; i < objects.count; ++i)
        if (objects.IsSelected(i) && objects.Get(i)->prop.IsRotatable()) return true;
    return false;
}

// The absolute value is taken in 64 bits, so even the lowest 32-bit offset has one. With 128-pixel
// tiles an offset of -256 passes and -100 does not.
bool CMangaLayer::IsTileAligned() const
{
    return std::llabs(prop.ofsx) % kTileSide == 0 && std::llabs(prop.ofsy) % kTileSide == 0;
}

// Images of all three depths are summed whatever the kind, since an 8-bit layer may hold dots in
// image1 too. Thumbnails and vectorImage are not counted.
int64_t CMangaLayer::GetMemorySize() const
{
    return TiledImageBytes(image1) + TiledImageBytes(image8) + TiledImageBytes(image32) + LevelBytes(mipmap1) +
           LevelBytes(mipmap8) + LevelBytes(mipmap32) + ImageBytes(viewImage);
}

void CMangaLayer::GetFirstTileCentre(int& x, int& y) const
{
    // Vector layers and images without tiles keep this 0, 0.
    x = y = 0;
    switch (kind) {
    case kLayer32: FirstTileCentre(image32, x, y); break;
    case kLayer8: FirstTileCentre(image8, x, y); break;
    case kLayer1: FirstTileCentre(image1, x, y); break;
    default: break;
    }
}

}  // namespace vorn
