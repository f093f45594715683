/*
 * Builds new documents and hands them to the host to show in windows. A blank canvas is put
 * together completely, with its background and guide objects, before the host receives it, so a
 * failed initialisation leaves no window. A clipboard picture goes the other way:
 * NewDocumentFromImage makes the window first, and the resolution, layer name and unsaved mark are
 * then set on the host's active document.
 */
#include "files/new_document.h"

#include <memory>

#include "files/open_dispatch.h"

namespace vorn {

namespace {

constexpr uint32_t kOpaqueAlpha = 0xFF000000u;
const char kSubmissionGuideName[] = "投稿用";
const char kDoujinshiGuideName[] = "同人誌用";

// Adds a vector layer above the active one, named as the background.
CMangaLayer* AddBackgroundLayer(IDocumentHost& host, CMangaEngine& document)
{
    CMangaLayer* layer = document.AddLayerVector(nullptr);
    if (layer) layer->SetName(host.GetText(kTextBackground));
    return layer;
}

}  // namespace

bool NewBlankDocument(IDocumentHost& host, const TNewCanvas& canvas)
{
    std::unique_ptr<CMangaEngine> document(new CMangaEngine);
    if (!document->InitDocument(canvas.width, canvas.height, canvas.kind)) {
        host.ShowMessage(TMessageOwner::kMainWindow, host.GetText(kTextNoMemory), kIconWarning, kButtonsOk);
        return false;
    }
    document->dpi = canvas.dpi;
    CMangaLayer* vector = nullptr;
    // The assignment runs only when a background is wanted. Otherwise vector stays null, which
    // tells the template step below to make the layer itself.
    if (canvas.background && (vector = AddBackgroundLayer(host, *document))) {
        CMangaVector* rect = document->AddVectorObject(vector, 0);
        rect->SetName(host.GetText(kTextBackground));
        rect->SetRect(0, 0, document->width, document->height);
        rect->prop.color = canvas.backgroundColour;
        rect->RedrawThumbnail();
    }
    const bool submission = canvas.templateIndex == kTemplateSubmission;
    if ((submission || canvas.templateIndex == kTemplateDoujinshi) &&
        (vector || (vector = AddBackgroundLayer(host, *document)))) {
        // Inserting at the object count appends the guide: index 1 after a background rectangle,
        // index 0 on a layer made just for the guide.
        CMangaVector* guide = document->AddVectorObject(vector, vector->objects.count);
        guide->MakeComicGuide(submission ? kSubmissionGuideName : kDoujinshiGuideName);
        if (submission)
            guide->prop.comic.SetSubmission();
        else
            guide->prop.comic.SetDoujinshi();
        guide->RedrawThumbnail();
    }
    if (vector) vector->Update();
    // The flags list runs parallel to the layers, so both get the same move; moving only one would
    // pair layers with the wrong flags. With two layers and the vector layer active at 1, the
    // first layer moves from 0 to 1 and is made active again there.
    if (document->layers.count >= 2) {
        const int32_t active = document->layers.GetCurrentIndex();
        document->layers.MoveItem(0, active);
        document->layers.flags.MoveItem(0, active);
        document->SetActiveLayer(1);
    }
    return host.AddDocumentWindow(std::move(document));
}

void NewDocumentFromClipboard(IDocumentHost& host)
{
    CImage32 i32;
    CImage8 i8;
    CImage1 i1;
    int depth = 0;
    const TClipRead read = host.GetClipboardImage(i32, i8, i1, depth);
    if (read != TClipRead::kDone) {
        const int text = read == TClipRead::kNoMemory ? kTextNoMemory : kTextUnsupportedColours;
        host.ShowMessage(TMessageOwner::kMainWindow, host.GetText(text), kIconWarning, kButtonsOk);
        return;
    }
    bool made;
    if (depth == 32) {
        // The OR sets the alpha byte and keeps the colour: 0x00123456 becomes 0xFF123456.
        if (!host.ClipboardHasOwnImage() &&
            host.ShowMessage(TMessageOwner::kMainWindow, host.GetText(kTextKeepTransparency), kIconInformation,
                             kButtonsYesNo) != kAnswerYes)
            i32.ApplyPixelOp(kPixelOpOr, kOpaqueAlpha);
        made = NewDocumentFromImage(host, &i32, nullptr, nullptr);
    } else {
        made = NewDocumentFromImage(host, nullptr, depth == 8 ? &i8 : nullptr, depth == 1 ? &i1 : nullptr);
    }
    // NewDocumentFromImage has already told the person about a lack of memory, and the active
    // document would not be the new one.
    if (!made) return;
    CMangaEngine* document = host.GetActiveDocument();
    document->dpi = host.GetClipboardDpi();
    if (CMangaLayer* layer = document->GetActiveLayer()) layer->SetName(host.GetText(kTextFromClipboard));
    MarkActiveDocumentUnsaved(host);
    host.ResizeDocumentWindows();
}

}  // namespace vorn
