/*
 * Moves the pixels of whole images and of rectangles to their turned or flipped places.
 * Whole-image moves enter through TransformImage, whose overloads send tiled images to
 * TransformTiled and plain ones to TransformPlain. TurnMap holds the geometry for the tiled path
 * and for plain turns; MapTurn hands out the same mapping, so positions a caller maps agree with
 * the moved pixels. Tiled images are built anew and swapped in at the end, plain mirrors and flips
 * work in place, and the remaining plain turns read from a copy.
 */
#include "foundation/image_transform.h"

#include <algorithm>
#include <utility>

#include "foundation/clip.h"
#include "platform/tick_clock.h"

namespace vorn {

bool IsQuarterTurn(int op) { return op == kTurnRight || op == kTurnLeft; }
// Relies on the codes running without a gap from kTurnRight, the lowest, to kTurnHalf, the
// highest; an op numbered outside that range counts as unknown and leaves a tiled image unchanged.
bool IsTurnOp(int op) { return op >= kTurnRight && op <= kTurnHalf; }

namespace {

// The mapping of an op as nx = ax·x + bx·y + cx, ny = ay·x + by·y + cy.
struct TTurnMap {
    // The defaults are the identity mapping, which TurnMap returns for an unknown op.
    int32_t ax = 1, bx = 0, cx = 0;
    int32_t ay = 0, by = 1, cy = 0;
};

// Here w and h are the size before the turn. The constants keep results at zero or above: a right
// turn of a 4 x 3 image has nx = 2 - y and ny = x, so (0, 0) goes to (2, 0) and (3, 2) to (0, 3),
// the corners of a 3 x 4 image.
TTurnMap TurnMap(int op, int32_t w, int32_t h)
{
    switch (op) {
    case kTurnRight: return {0, -1, h - 1, 1, 0, 0};
    case kTurnLeft: return {0, 1, 0, -1, 0, w - 1};
    case kTurnMirror: return {-1, 0, w - 1, 0, 1, 0};
    case kTurnUpsideDown: return {1, 0, 0, 0, -1, h - 1};
    case kTurnHalf: return {-1, 0, w - 1, 0, -1, h - 1};
    default: return {};
    }
}

// Pixel access inside one plain tile, by depth.
template <class TTile>
struct TTilePixels;
template <>
struct TTilePixels<CImage32> {
    static uint32_t Get(const CImage32& t, int x, int y) { return t.pixels[y * 128 + x]; }
    static void Put(CImage32& t, int x, int y, uint32_t v) { t.pixels[y * 128 + x] = v; }
};
template <>
struct TTilePixels<CImage8> {
    static uint32_t Get(const CImage8& t, int x, int y) { return t.pixels[y * 128 + x]; }
    static void Put(CImage8& t, int x, int y, uint32_t v) { t.pixels[y * 128 + x] = static_cast<uint8_t>(v); }
};
template <>
struct TTilePixels<CImage1> {
    // A row takes 16 bytes and its leftmost pixel is the lowest bit of the first: x = 10 is bit 2
    // of byte 1.
    static uint32_t Get(const CImage1& t, int x, int y) { return (t.bits[y * 16 + (x >> 3)] >> (x & 7)) & 1; }
    // Can set a bit but not clear one, and ignores the value. That suffices because TransformTiled
    // skips zero pixels and writes to an image that starts empty.
    static void Put(CImage1& t, int x, int y, uint32_t) { t.bits[y * 16 + (x >> 3)] |= 1 << (x & 7); }
};

template <class TTiled>
bool TransformTiled(TTiled& image, int op, const TProgressProc& progress)
{
    using TTile = typename TTiled::TTile;
    using TAccess = TTilePixels<TTile>;
    if (!IsTurnOp(op)) return true;
    const int32_t w = image.width, h = image.height;
    // The turned pixels go to an image of their own, which replaces the
    // source only once it is complete: without memory the image stays whole.
    TTiled turned;
    const bool quarter = IsQuarterTurn(op);
    if (!turned.Resize(quarter ? h : w, quarter ? w : h)) return false;
    const TTiled& source = image;
    const TTurnMap m = TurnMap(op, w, h);
    for (int32_t row = 0; row < source.gridRows; ++row) {
        for (int32_t column = 0; column < source.gridColumns; ++column) {
            const TTile* tile = source.PeekTile(column, row);
            if (!tile) continue;
            const int32_t x0 = column * 128, y0 = row * 128;
            // Tiles on the right and bottom edges may reach past the image. With w = 300, column 2
            // starts at 256 and has 44 pixels to read; reading on to x = 300 would mirror to nx =
            // -1.
            const int32_t xn = std::min(128, w - x0), yn = std::min(128, h - y0);
            for (int32_t ty = 0; ty < yn; ++ty) {
                const int32_t y = y0 + ty;
                for (int32_t tx = 0; tx < xn; ++tx) {
                    const uint32_t v = TAccess::Get(*tile, tx, ty);
                    if (!v) continue;  // the image starts empty and every pixel has one source
                    const int32_t x = x0 + tx;
                    const int32_t nx = m.ax * x + m.bx * y + m.cx, ny = m.ay * x + m.by * y + m.cy;
                    // The upper bits pick the tile and the low seven the place in it: nx = 300 is
                    // pixel 44 of tile column 2.
                    TTile* target = turned.GetTile(nx >> 7, ny >> 7);
                    // Giving up here drops the unfinished result, and the source has not been
                    // touched.
                    if (!target) return false;
                    TAccess::Put(*target, nx & 127, ny & 127, v);
                }
            }
        }
        // Counted for rows of absent tiles too, so progress reaches the end on a sparse image.
        ReportProgressStep(progress, row, source.gridRows);
    }
    image.Swap(turned);
    return true;
}

template <class TImage>
bool MirrorPlain(TImage& image, int32_t x, int32_t y, int32_t w, int32_t h, const TProgressProc& progress)
{
    NRECT r(x, y, w, h);
    // The part left after clipping is reversed about its own middle, not about that of the
    // rectangle asked for.
    if (!ClipRectToSize(image.Size(), r)) return false;
    uint32_t stamp = GetTickMs();
    for (int32_t k = 0; k < r.height; ++k) {
        // Widened before multiplying, so the offset of a large image is not computed in 32 bits.
        auto* row = image.pixels + static_cast<size_t>(r.y + k) * image.width + r.x;
        std::reverse(row, row + r.width);
        ReportProgressRows(progress, stamp, k, r.height);
    }
    return true;
}

template <class TImage>
bool FlipPlain(TImage& image, int32_t x, int32_t y, int32_t w, int32_t h, const TProgressProc& progress)
{
    NRECT r(x, y, w, h);
    if (!ClipRectToSize(image.Size(), r)) return false;
    uint32_t stamp = GetTickMs();
    const size_t stride = static_cast<size_t>(image.width);
    // Works column by column, so a progress step here is one column and the total is the width.
    for (int32_t k = 0; k < r.width; ++k) {
        auto* top = image.pixels + static_cast<size_t>(r.y) * stride + r.x + k;
        auto* bottom = top + static_cast<size_t>(r.height - 1) * stride;
        // The two pointers close in from both ends until they meet or cross. With 5 rows, 0 and 4
        // then 1 and 3 are exchanged, and row 2 stays.
        for (; top < bottom; top += stride, bottom -= stride) std::swap(*top, *bottom);
        ReportProgressRows(progress, stamp, k, r.width);
    }
    return true;
}

// Quarter and half turns through a copy of the image.
template <class TImage>
bool TurnPlain(TImage& image, int op, const TProgressProc& progress)
{
    // Kept from before Create, which changes the image's own size on a quarter turn; the loops and
    // TurnMap need the old one.
    const int32_t w = image.width, h = image.height;
    TImage copy(w, h);
    // Must succeed before the image is touched, since the turn overwrites the pixels it would
    // otherwise still have to read.
    if (!copy.CopyFrom(image)) return false;
    if (IsQuarterTurn(op) && !image.Create(h, w)) {
        static_cast<void>(image.CopyFrom(copy));  // back to the old size, if memory is found for it
        return false;
    }
    const TTurnMap m = TurnMap(op, w, h);
    uint32_t stamp = GetTickMs();
    for (int32_t y = 0; y < h; ++y) {
        const auto* from = copy.pixels + static_cast<size_t>(y) * w;
        for (int32_t x = 0; x < w; ++x) {
            const int32_t nx = m.ax * x + m.bx * y + m.cx, ny = m.ay * x + m.by * y + m.cy;
            // The row length is the image's present width, which after a quarter turn is the old
            // height. The mapping is one to one, so the loops fill the whole image and it needs no
            // clearing.
            image.pixels[static_cast<size_t>(ny) * image.width + nx] = from[x];
        }
        ReportProgressRows(progress, stamp, y, h);
    }
    return true;
}

template <class TImage>
bool TransformPlain(TImage& image, int op, const TProgressProc& progress)
{
    if (!image.pixels) return true;
    switch (op) {
    // The result is dropped because false there means an empty rectangle, whereas false from this
    // function means that memory ran out.
    case kTurnMirror: MirrorPlain(image, 0, 0, image.width, image.height, progress); return true;
    case kTurnUpsideDown: FlipPlain(image, 0, 0, image.width, image.height, progress); return true;
    case kTurnRight:
    case kTurnLeft:
    case kTurnHalf: return TurnPlain(image, op, progress);
    default: return true;
    }
}

}  // namespace

// Takes the size before the turn and does not check that the point lies inside it. As x and y come
// by value, nx and ny may be the caller's same variables.
void MapTurn(int op, int32_t width, int32_t height, int32_t x, int32_t y, int32_t& nx, int32_t& ny)
{
    const TTurnMap m = TurnMap(op, width, height);
    nx = m.ax * x + m.bx * y + m.cx;
    ny = m.ay * x + m.by * y + m.cy;
}

bool TransformImage(CImageTile32& image, int op, const TProgressProc& progress)
{
    return TransformTiled(image, op, progress);
}
bool TransformImage(CImageTile8& image, int op, const TProgressProc& progress)
{
    return TransformTiled(image, op, progress);
}
bool TransformImage(CImageTile1& image, int op, const TProgressProc& progress)
{
    return TransformTiled(image, op, progress);
}
bool TransformImage(CImage32& image, int op, const TProgressProc& progress) { return TransformPlain(image, op, progress); }
bool TransformImage(CImage8& image, int op, const TProgressProc& progress) { return TransformPlain(image, op, progress); }

bool MirrorRect(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, const TProgressProc& progress)
{
    return MirrorPlain(image, x, y, w, h, progress);
}
bool MirrorRect(CImage8& image, int32_t x, int32_t y, int32_t w, int32_t h, const TProgressProc& progress)
{
    return MirrorPlain(image, x, y, w, h, progress);
}
bool FlipRect(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, const TProgressProc& progress)
{
    return FlipPlain(image, x, y, w, h, progress);
}
bool FlipRect(CImage8& image, int32_t x, int32_t y, int32_t w, int32_t h, const TProgressProc& progress)
{
    return FlipPlain(image, x, y, w, h, progress);
}

}  // namespace vorn
