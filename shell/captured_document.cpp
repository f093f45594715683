#include "shell/captured_document.h"

#include "files/open_dispatch.h"

namespace vorn {

bool NewDocumentFromCapture(IDocumentHost& host, CImage32& picture)
{
    constexpr int kOrOp = 1;  // every pixel opaque
    picture.ApplyPixelOp(kOrOp, 0xFF000000);
    NewDocumentFromImage(host, &picture, nullptr, nullptr);
    host.ResizeDocumentWindows();
    return host.GetActiveDocument() != nullptr;
}

}  // namespace vorn
