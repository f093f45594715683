#pragma once
#include <cstdint>
#include <vector>

#include "platform/clipboard.h"

namespace vorn {

// The picture of a packed bitmap as other programs get it: ink black on white
// at 1 bit, ink as grey at 8 bits, the colours themselves above. False when
// the block fails the bitmap reader's checks or the picture does not fit in
// memory.
bool DibToPicture(const TClipBytes& dib, TClipPicture& picture);

// A picture as a 32-bit packed bitmap; empty when it does not fit in memory.
TClipBytes PictureToDib(const TClipPicture& picture);

// Lets the desktop clipboard trade pictures with other programs through the
// two conversions above.
void InstallDibPictureCodec();

}  // namespace vorn
