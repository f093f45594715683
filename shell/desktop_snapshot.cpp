#include "shell/desktop_snapshot.h"

#include "imageio/image_io_status.h"
#include "shell/captured_document.h"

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
    return NewDocumentFromCapture(host, picture);
}

}  // namespace vorn
