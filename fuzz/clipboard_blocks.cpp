// Fuzz target: the clipboard readers. The first byte picks the format the
// rest goes under: even bytes a packed bitmap, odd ones the private block.
// A packed bitmap is then pasted, as Edit > Paste does, into a document
// whose active layer is of the kind the first byte's next two bits pick.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "commands/clipboard_exchange.h"
#include "commands/copy_paste.h"
#include "commands/edit_context.h"
#include "commands/vector_clipboard.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "foundation/image1.h"
#include "foundation/image32.h"
#include "foundation/image8.h"
#include "fuzz_target.h"
#include "platform/clipboard.h"

namespace {

using namespace vorn;

// An editing context of a small document with no window around it.
class CPasteContext : public CEditContext {
public:
    explicit CPasteContext(int kind) { ready = document.InitDocument(64, 48, kind); }
    CMangaEngine document;
    bool ready = false;
    CMangaUndo undo;

    CMangaEngine* GetDocument() override { return &document; }
    CMangaUndo* GetUndo() override { return &undo; }
    TSelectOptions GetSelectOptions() override { return {}; }
    TFillOptions GetFillOptions() override { return {}; }
    double GetViewAngle() override { return 0; }
    bool NoInputKeyDown() override { return true; }
    bool IsControlDown() override { return false; }
    std::string GetUIText(uint8_t) override { return {}; }
    void BeginProgress(bool) override {}
    void LockProgressCancel() override {}
    void EndProgress() override {}
    void BeginWaitCursor() override {}
    void EndWaitCursor() override {}
    void RenderView() override {}
    int ShowMessageBox(const std::string&, int, int) override { return 0; }
    void SetCopyDpi(int32_t) override {}
    void SetCopyPosition(int32_t, int32_t) override {}
    void SetCopySource(const CMangaEngine*) override {}
    void GetPastePosition(const CMangaEngine*, int32_t& x, int32_t& y) override { x = y = 0; }
};

const int kPasteTargets[] = {kLayer32, kLayer8, kLayer1, kLayerVector};

}  // namespace

VORN_FUZZ_TARGET(clipboard_blocks)
{
    if (size == 0) return 0;
    const TClipFormat format = data[0] & 1 ? CF_DIF : CF_DIB;
    OpenClipboardHold();
    EmptyClipboardData();
    PutClipboardData(format, TClipBytes(data + 1, data + size));
    CloseClipboardHold();
    CImage32 i32;
    CImage8 i8;
    CImage1 i1;
    int depth = 0;
    GetClipboardImage(&i32, &i8, &i1, depth);
    TClipHeader header;
    TClipBytes payload;
    if (GetPrivateClipboard(header, &payload)) {
        TVectorClipReference reference;
        UnpackVectorClipReference(payload, reference);
    }
    ClipboardHasOwnImage();
    if (format == CF_DIB) {
        CPasteContext context(kPasteTargets[(data[0] >> 1) & 3]);
        if (context.ready) EditPaste(context);
    } else {
        // A block this run did not put up pastes no objects.
        CPasteContext context(kLayerVector);
        const TClipDocument window{1, &context.document, &context.undo};
        CanPasteVector();
        PasteVectors(window, {window});
    }
    return 0;
}
