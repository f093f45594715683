#pragma once
#include "files/document_host.h"
#include "foundation/image32.h"

namespace vorn {

// A captured picture (the desktop, a capture device's frame) as a new
// document: made opaque, opened as a 32-bit image, the windows laid out
// again. False when no document could be made.
bool NewDocumentFromCapture(IDocumentHost& host, CImage32& picture);

}  // namespace vorn
