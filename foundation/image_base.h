#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "foundation/clip.h"
#include "foundation/pixel_memory.h"

namespace vorn {

// The size part of every plain image.
class CImageBase {
public:
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;         // bytes per row
    bool isPowerOfTwo = false;  // square with a power-of-two side
    int32_t sideMask = 0;       // side − 1 for a square image, else 0

    // Sets the five fields; the stride is ceil(width × bytes per pixel).
    // False, with every field zero, when the size is negative or the stride
    // does not fit 32 bits.
    bool SetSize(int32_t w, int32_t h, double bytesPerPixel);

    // Whether 0 ≤ x < width and 0 ≤ y < height (negative positions are outside).
    bool Inside(int32_t x, int32_t y) const
    {
        return static_cast<uint32_t>(x) < static_cast<uint32_t>(width) &&
               static_cast<uint32_t>(y) < static_cast<uint32_t>(height);
    }
    TClipSize Size() const { return {width, height}; }
    // height × stride, computed in size_t: a large 32-bit canvas passes 4 GiB.
    size_t BufferBytes() const { return static_cast<size_t>(height) * static_cast<size_t>(stride); }

protected:
    // The common part of Create: keeps the pixels when the size is the same
    // (and there are pixels); otherwise frees them, raises the size to at
    // least 1 × 1 and allocates new, uncleared pixels from the pixel memory.
    // A failed allocation leaves no pixels and an all-zero size, so nothing
    // can reach the buffer.
    template <class T>
    bool AllocatePixels(T*& pixels, int32_t w, int32_t h, double bytesPerPixel)
    {
        if (pixels && w == width && h == height) return true;
        ReleasePixels(pixels);
        if (SetSize(std::max(w, 1), std::max(h, 1), bytesPerPixel))
            pixels = static_cast<T*>(AllocatePixelMemory(BufferBytes()));
        if (!pixels) ClearSize();
        return pixels != nullptr;
    }

    template <class T>
    static void ReleasePixels(T*& pixels)
    {
        ReleasePixelMemory(pixels);
        pixels = nullptr;
    }

    // Exchanges the five size fields with another image's.
    void SwapSize(CImageBase& other)
    {
        std::swap(width, other.width);
        std::swap(height, other.height);
        std::swap(stride, other.stride);
        std::swap(isPowerOfTwo, other.isPowerOfTwo);
        std::swap(sideMask, other.sideMask);
    }

    // The size of an image without pixels: every field zero.
    void ClearSize()
    {
        width = height = stride = sideMask = 0;
        isPowerOfTwo = false;
    }
};

// Orders the ends of a line across `length` pixels so that a ≤ b and clamps
// them to 0 .. length − 1; false when the line misses.
inline bool ClampLineEnds(int32_t& a, int32_t& b, int32_t length)
{
    if (a > b) std::swap(a, b);
    if (b < 0 || a >= length) return false;
    a = std::max(a, 0);
    b = std::min(b, length - 1);
    return true;
}

// Whether all n bytes equal v; stops at the first difference.
bool AllBytesEqual(const uint8_t* p, size_t n, uint8_t v);

}  // namespace vorn
