/*
 * Grabs the whole virtual screen into a picture, with one warning for every kind of failure.
 */
#include "shell/desktop_snapshot.h"

#include "imageio/image_io_status.h"

namespace vorn {

bool TakeDesktopSnapshot(IDocumentHost& host, IDesktopSource& desktop, CImage32& picture)
{
    const TScreenBox box = desktop.VirtualScreen();
    // The order matters: a size not allowed stops the test before Grab is called.
    if (!IsImageSizeAllowed(box.width, box.height) || !desktop.Grab(box.x, box.y, box.width, box.height, picture) ||
        picture.width != box.width || picture.height != box.height) {
        host.ShowMessage(TMessageOwner::kMainWindow, kSnapshotFailedText, kIconWarning, kButtonsOk);
        return false;
    }
    return true;
}

}  // namespace vorn
