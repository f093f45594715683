// Fuzz target: the clipboard readers. The first byte picks the format the
// rest goes under: even bytes a packed bitmap, odd ones the private block.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "commands/clipboard_exchange.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "platform/clipboard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vorn;
    if (size == 0) return 0;
    const TClipFormat format = data[0] & 1 ? CF_DIF : CF_DIB;
    OpenClipboardHold();
    EmptyClipboardData();
    PutClipboardData(format, std::vector<uint8_t>(data + 1, data + size));
    CloseClipboardHold();
    CImage32 i32;
    CImage8 i8;
    CImage1 i1;
    int depth = 0;
    GetClipboardImage(&i32, &i8, &i1, depth);
    TClipHeader header;
    std::vector<uint8_t> payload;
    if (GetPrivateClipboard(header, &payload)) {
        TVectorClipReference reference;
        UnpackVectorClipReference(payload, reference);
    }
    ClipboardHasOwnImage();
    return 0;
}
