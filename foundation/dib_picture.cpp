/*
 * Translates between packed bitmaps and clipboard pictures. Inbound, CDIB checks the block, a
 * plain image of matching depth takes the pixels, and Picture turns each into a 32-bit colour.
 * Outbound, the picture is copied into a CImage32 and packed from there. InstallDibPictureCodec
 * registers both directions with the clipboard.
 */
#include "foundation/dib_picture.h"

#include <cstring>

#include "foundation/dib.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"

namespace vorn {

namespace {

// Converts a checked bitmap into the plain image of its depth and writes that
// into the picture, one colour per pixel.
template <class TPlain, class TColourOf>
bool Picture(const CDIB& dib, bool (CDIB::*convert)(TPlain&) const, TColourOf colourOf,
             TClipPicture& picture)
{
    TPlain image;
    // The image must have the bitmap's size before converting, or the conversion refuses it.
    if (!image.Create(dib.width, dib.height) || !(dib.*convert)(image)) return false;
    // Created only after the conversion succeeds, so a refused bitmap leaves the caller's picture
    // alone.
    if (!picture.Create(dib.width, dib.height)) return false;
    for (int y = 0; y < dib.height; ++y) {
        uint32_t* row = picture.Row(y);
        for (int x = 0; x < dib.width; ++x) row[x] = colourOf(image, x, y);
    }
    return true;
}

}  // namespace

bool DibToPicture(const TClipBytes& block, TClipPicture& picture)
{
    CDIB dib(block.data(), block.size());
    if (!dib.IsValid()) return false;
    switch (dib.bitCount) {
    case 1:
        return Picture(
            dib, &CDIB::ToImage1,
            [](const CImage1& i, int x, int y) { return i.GetPixel(x, y) ? 0xFF000000u : 0xFFFFFFFFu; }, picture);
    case 8:
        // Turns ink back into light: ink 55 gives grey 200, or 0xFFC8C8C8.
        return Picture(
            dib, &CDIB::ToImage8,
            [](const CImage8& i, int x, int y) { return 0xFF000000u | 0x010101u * (255 - i.GetPixel(x, y)); },
            picture);
    // Four-bit bitmaps pass IsValid but land here, where ToImage32 refuses them and the result is
    // false.
    default:
        return Picture(
            dib, &CDIB::ToImage32, [](const CImage32& i, int x, int y) { return i.GetPixel(x, y); }, picture);
    }
}

TClipBytes PictureToDib(const TClipPicture& picture)
{
    CImage32 image;
    if (!picture.pixels || !image.Create(picture.width, picture.height)) return {};
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.GetPixelAddress(0, y), picture.Row(y), static_cast<size_t>(picture.width) * 4);
    TClipBytes block(PackedDibSize(image));
    if (!block.empty()) PackImage32AsDib(image, block.data());
    return block;
}

void InstallDibPictureCodec() { SetClipPictureCodec(TClipPictureCodec{DibToPicture, PictureToDib}); }

}  // namespace vorn
