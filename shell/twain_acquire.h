#pragma once
#include <cstdint>

#include "files/document_host.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "imageio/scanner_connection.h"

namespace vorn {

// Scans one picture: the only scanner, or the one `choose` picks among
// several. On success exactly one image holds it, named by `depth`: 1 the
// 1-bit image, 8 the 8-bit one (ink = 255 minus the grey), 32 the 32-bit one
// (a 24-bit scan, opaque); the others are untouched. `resolution` is the
// whole dots per inch of the scan, at least 10. False, with every image
// untouched, when the library cannot start or the user cancels the choice
// (silently), when no scanner exists (UI text kTextNoScanner), when the scan fails
// ("TWAIN Failed..."), for a scan of another depth (silently), and when the
// picture's image cannot be had (UI text kTextNoMemory). Window
// messages are dispatched while the picture arrives; a scan asked for
// meanwhile returns false at once.
bool AcquireTwainImage(const TSourceChooser& choose, CImage32& image32, CImage8& image8, CImage1& image1,
                       int32_t& depth, int32_t& resolution);

// Whether a scan is under way (its messages are being dispatched): windows
// that it may outlive refuse to close meanwhile.
bool IsScanRunning();

// File > scan: a scanned picture as a new, active document window at the
// scan's resolution, its one layer named with UI text kTextScanImport; the windows are
// laid out again. False, with nothing made, when AcquireTwainImage fails or the
// document cannot be made (the open documents stay as they were).
bool NewDocumentFromScan(IDocumentHost& host, const TSourceChooser& choose);

}  // namespace vorn
