/*
 * Brackets a document-wide change with a backup copy and a restore, and separately notifies
 * clients when the size differs from one the caller noted earlier.
 */
#include "document/whole_document_change.h"

#include "document/document_client.h"
#include "document/manga_engine.h"

namespace vorn {

std::unique_ptr<CMangaEngine> ChangeWholeDocument(CMangaEngine& document, const TProgressProc& progress,
                                                  const std::function<bool()>& change)
{
    auto before = std::make_unique<CMangaEngine>();
    // `change` has not run yet, so a failed copy leaves nothing to restore.
    if (!before->Assign(document, progress)) return nullptr;
    if (change()) return before;
    document.TakeContent(*before);
    return nullptr;
}

void TellWhenCanvasResized(const CMangaEngine& document, int width, int height)
{
    if (document.width != width || document.height != height)
        document.TellClients([](CDocumentClient& v) { v.CanvasResized(); });
}

}  // namespace vorn
