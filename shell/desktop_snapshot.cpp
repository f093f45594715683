#include "shell/desktop_snapshot.h"

#include "files/open_dispatch.h"
#include "imageio/image_io_status.h"

namespace vorn {

bool NewDocumentFromDesktop(IDocumentHost& host, IDesktopSource& desktop)
{
    const TScreenBox box = desktop.VirtualScreen();
    CImage32 picture(1, 1);
    if (!IsImageSizeAllowed(box.width, box.height) || !desktop.Grab(box.x, box.y, box.width, box.height, picture) ||
        picture.width != box.width || picture.height != box.height) {
        host.ShowMessage(TMessageOwner::kMainWindow, kSnapshotFailedText, kIconWarning, kButtonsOk);
        return false;
    }
    constexpr int kOrOp = 1;  // every pixel opaque
    picture.ApplyPixelOp(kOrOp, 0xFF000000);
    NewDocumentFromImage(host, &picture, nullptr, nullptr);
    host.ResizeDocumentWindows();
    return host.GetActiveDocument() != nullptr;
}

}  // namespace vorn
