/*
 * Forces the capture opaque, opens it as a new document marked unsaved, and lays the windows out
 * again even when opening failed.
 */
#include "shell/captured_document.h"

#include "files/open_dispatch.h"

namespace vorn {

bool NewDocumentFromCapture(IDocumentHost& host, CImage32& picture)
{
    picture.ApplyPixelOp(kPixelOpOr, 0xFF000000);  // every pixel opaque
    if (NewDocumentFromImage(host, &picture, nullptr, nullptr)) MarkActiveDocumentUnsaved(host);
    host.ResizeDocumentWindows();
    return host.GetActiveDocument() != nullptr;
}

}  // namespace vorn
