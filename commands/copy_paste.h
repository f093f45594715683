#pragma once
#include <cstdint>
#include <string>

#include "commands/edit_context.h"

namespace vorn {

class CImage1;
class CImage8;
class CImage32;

// The raster clipboard commands of a document. None runs while the
// program-wide busy flag is set.

// Copies the selected part of the active raster layer (the whole layer
// without a selection) to the clipboard and records the copy's resolution,
// corner and source document. Vector layers copy nothing. False when the
// clipboard did not take the copy; the user has then been told.
bool EditCopy(CEditContext& context);

// Copies the selected part of the composite of all layers over a clear
// background; without a selection only the resolution and source are
// recorded. False when the clipboard did not take the copy.
bool EditCopyCombined(CEditContext& context);

// Copies like EditCopy, then erases the selected pixels of the active
// raster layer as one undo step "Cut". The pixels are erased only once the
// clipboard holds the copy; otherwise nothing is erased or recorded and the
// user is told. Returns kChangeLayerContent when something was cut, else
// kChangeNone.
uint32_t EditCut(CEditContext& context);

// Pastes the clipboard's bitmap: a 32-bit one as a new 32-bit layer, or as
// an image object named "Paste" on a vector layer; 8 and 1-bit ones as a new
// layer of their depth. An unreadable bitmap shows interface text kTextUnsupportedColours and
// changes nothing. Returns kChangeLayerStack for a new layer, kChangeObjects
// for a new image object, kChangeNone when nothing was pasted.
uint32_t EditPaste(CEditContext& context);

// Paste one image into the document at the paste position as one undo step
// under the label: PasteImage32 as an image object on a vector layer, else
// (and always for 8 and 1 bits) as a new layer above the active one, grown
// to hold the image but never past the largest canvas side. Nothing when
// the layer or object list is full.
void PasteImage32(CEditContext& context, const CImage32& image, const std::string& label);
void PasteImage8(CEditContext& context, const CImage8& image, const std::string& label);
void PasteImage1(CEditContext& context, const CImage1& image, const std::string& label);

}  // namespace vorn
