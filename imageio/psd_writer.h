#pragma once
#include <cstdint>
#include <string>

#include "document/manga_engine.h"
#include "foundation/binary_file.h"
#include "foundation/progress.h"

namespace vorn {

// Saves the document as a PSD file: every layer a PSD layer of four
// channels (red, green, blue, transparency) with its opacity, visibility,
// alpha protection, name (code page 932, cut to 255 bytes at a character
// boundary, and whole in UTF-16 beside it) and position, then the
// composite over white as the merged image. A document of one plain layer,
// which the flat form shows whole (not vector, at 0, 0, canvas-sized,
// visible, at full opacity, blending normally, black ink at 8 and 1 bits as
// its colour planes would carry it, without halftone dots, no transparent
// pixel at 32), is written flat at its own depth: RGB, greyscale (255 minus
// ink) or bitmap.
//
// `compress` codes every channel with PackBits; `ignoreColour` gives the
// colour planes of 1-bit and 8-bit layers their black-or-white colour.
// Writes through a replacing save: false, with the reason in
// GetImageIoError() and any old file untouched, when the canvas passes the
// format's 30000-pixel limit or any write fails. Vector layers are
// rasterised into their 32-bit images for the call and emptied again.
bool WritePsd(const std::string& path, CMangaEngine& engine, bool compress, bool ignoreColour,
              const TProgressProc& progress);

// The channel writers: one channel's pixel data (without its compression
// field) over the rectangle x, y, w, h of the image, at the file's position;
// channel 0..2 take red, green, blue (of the pixel, or of the layer colour
// for 8 and 1-bit images), channel 3 alpha, ink or 255 for a set bit. The
// size written, or -1 when a write failed.
int64_t WritePsdChannel32(CFileSeek& file, const CImageTile32& image, int channel, bool compress, int32_t x,
                          int32_t y, int32_t w, int32_t h);
int64_t WritePsdChannel8(CFileSeek& file, const CImageTile8& image, uint32_t colour, int channel, bool compress,
                         int32_t x, int32_t y, int32_t w, int32_t h);
int64_t WritePsdChannel1(CFileSeek& file, const CImageTile1& image, uint32_t colour, int channel, bool compress,
                         int32_t x, int32_t y, int32_t w, int32_t h);

// Whether reading the file back gives the document as it is. The format
// has no field for vector objects, a blend mode other than normal or a
// halftone screen, and with `ignoreColour` a 1-bit or 8-bit layer of
// another colour than black or white is written in one of those.
bool PsdKeepsDocument(const CMangaEngine& engine, bool ignoreColour);

// Whether any pixel of the image has alpha below 255; an absent tile counts
// as transparent.
bool HasTransparentPixel(const CImageTile32& image);

// The layer name as the PSD stores it: code page 932, at most 255 bytes,
// never ending inside a double-byte character.
std::string PsdLayerName(const std::string& utf8Name);

}  // namespace vorn
