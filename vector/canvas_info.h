#pragma once
#include <cstdint>

namespace vorn {

// The resolution of a new document, in dots per inch.
constexpr int32_t kDefaultDpi = 600;

// The canvas a vector object lies on: what an object reads of the document
// that holds it (the canvas transforms, text rendering at the document's
// resolution, the comic page guide, the resolution ratio of images). The
// document is one.
struct TCanvasInfo {
    int32_t width = 10, height = 10;  // pixels
    int32_t dpi = kDefaultDpi;
};

// The resolution an object on the canvas renders its text at: a new
// document's without a canvas.
inline int32_t CanvasDpi(const TCanvasInfo* canvas)
{
    return canvas ? canvas->dpi : kDefaultDpi;
}

}  // namespace vorn
