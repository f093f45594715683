#include "commands/vector_clipboard.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "commands/clipboard_exchange.h"
#include "commands/object_commands.h"
#include "document/document_client.h"
#include "document/manga_engine.h"
#include "document/undo_history.h"
#include "foundation/byte_order.h"

namespace vorn {

namespace {

// The header and payload of the last block this run put up; empty when the
// run has none (at start, and once a block was emptied).
TClipBytes& OwnBlock()
{
    static TClipBytes block;
    return block;
}

// The identities of the objects the block names, in its order. The block
// names them by their places, which a drag in the list, or a delete and an
// add, give to other objects while the count stays.
std::vector<uint64_t>& OwnObjects()
{
    static std::vector<uint64_t> objects;
    return objects;
}

void ForgetOwnBlock()
{
    OwnBlock().clear();
    OwnObjects().clear();
}

TClipBytes BlockBytes(const TClipHeader& header, const TClipBytes& payload)
{
    TClipBytes bytes(TClipHeader::kBytes + payload.size());
    std::memcpy(bytes.data(), header.magic, 4);
    StoreLe32(bytes.data() + 4, static_cast<uint32_t>(header.tag));
    StoreLe32(bytes.data() + 8, static_cast<uint32_t>(header.size));
    if (!payload.empty()) std::memcpy(bytes.data() + TClipHeader::kBytes, payload.data(), payload.size());
    return bytes;
}

const TClipDocument* FindWindow(const TClipDocuments& open, int32_t window)
{
    for (const TClipDocument& d : open) {
        if (d.window == window && d.document) return &d;
    }
    return nullptr;
}

// The block on the clipboard when it is this run's last one. Another run
// writes the same bytes for its own objects when its window, layer and
// indices happen to match, so the clipboard must still be this run's.
bool ReadOwnBlock(TClipHeader& header, TClipBytes& payload)
{
    if (OwnBlock().empty() || !ClipboardHoldsOwnPut()) return false;
    if (!GetPrivateClipboard(header, &payload)) return false;
    return BlockBytes(header, payload) == OwnBlock();
}

// The layer's pictures and every view of the document.
void Redraw(CMangaEngine& document, CMangaLayer& layer)
{
    layer.UpdateVectorImage();
    layer.UpdateThumbnail();
    layer.MarkChanged();
    document.InvalidateAll();
    document.modified = true;
    document.TellClients([](CDocumentClient& view) {
        view.VectorLayersNeedRender(-1);
        view.ViewNeedsRedraw();
    });
}

// A cut within one layer moves the objects to its end in their order, which
// needs no free room.
void MoveToEnd(CMangaLayer& layer, const std::vector<CMangaVector*>& objects)
{
    auto& list = layer.objects;
    for (CMangaVector* object : objects) {
        for (int32_t i = 0; i < list.count; ++i) {
            if (list.Get(i) != object) continue;
            list.MoveItem(list.count - 1, i);
            list.flags.MoveItem(list.flags.count - 1, i);
            break;
        }
    }
}

// Where the objects of this run's block lie in the layer now, in index
// order; false when the layer no longer holds every one of them.
bool PlacesNow(const CMangaLayer& layer, std::vector<int32_t>& places)
{
    const std::vector<uint64_t>& own = OwnObjects();
    places.clear();
    for (int32_t i = 0; i < layer.objects.count; ++i)
        if (std::find(own.begin(), own.end(), layer.objects.Get(i)->identity) != own.end()) places.push_back(i);
    return places.size() == own.size();
}

// Whether the places hold the objects of this run's block, in its order.
bool HoldsOwnObjects(const CMangaLayer& layer, const std::vector<int32_t>& places)
{
    if (places.size() != OwnObjects().size()) return false;
    for (size_t i = 0; i < places.size(); ++i) {
        const CMangaVector* object = layer.objects.Get(places[i]);
        if (!object || object->identity != OwnObjects()[i]) return false;
    }
    return true;
}

}  // namespace

bool PutVectorsOnClipboard(int32_t tag, const TClipDocument& source, const TClipDocuments& open)
{
    if (!source.document) return false;
    TVectorClipReference reference;
    reference.window = source.window;
    reference.layer = source.document->layers.GetCurrentIndex();
    if (const CMangaLayer* layer = source.document->GetActiveLayer()) {
        reference.objectCount = layer->objects.count;
        for (int32_t i = 0; i < layer->objects.count; ++i) {
            if (layer->objects.IsSelected(i)) reference.indices.push_back(i);
        }
    }
    const TClipBytes payload = PackVectorClipReference(reference);
    TClipHeader header;
    header.tag = tag;
    header.size = static_cast<int32_t>(payload.size());
    const bool put = PutPrivateClipboard(header, payload.data(), true);
    ForgetOwnBlock();
    if (put) {
        OwnBlock() = BlockBytes(header, payload);
        const CMangaLayer* layer = source.document->GetActiveLayer();
        for (int32_t index : reference.indices) OwnObjects().push_back(layer->objects.Get(index)->identity);
    }
    MarkCutObjects(open);
    return put;
}

bool ResolveVectorClipboard(const TClipDocuments& open, TResolvedVectors& out)
{
    TClipHeader header;
    TClipBytes payload;
    if (!ReadOwnBlock(header, payload)) return false;
    if (header.tag != CLIP_VECTOR_COPY && header.tag != CLIP_VECTOR_CUT) return false;
    TVectorClipReference reference;
    if (!UnpackVectorClipReference(payload, reference)) return false;
    const TClipDocument* source = FindWindow(open, reference.window);
    if (!source) return false;
    CMangaLayer* layer = ResolveVectorClipReference(reference, source->document);
    if (!layer || layer->objects.count != reference.objectCount) return false;
    TResolvedVectors resolved;
    resolved.tag = header.tag;
    resolved.source = *source;
    resolved.layer = reference.layer;
    // A cut moves the objects it took and marked, so it takes them only from
    // their places; a copy takes the objects copied wherever they now lie.
    // Neither takes other objects put in their places.
    if (header.tag == CLIP_VECTOR_CUT) {
        if (!HoldsOwnObjects(*layer, reference.indices)) return false;
        resolved.indices = reference.indices;
    } else if (!PlacesNow(*layer, resolved.indices)) {
        return false;
    }
    for (int32_t index : resolved.indices) resolved.objects.push_back(layer->objects.Get(index));
    out = std::move(resolved);
    return true;
}

TPasteResult PasteVectors(const TClipDocument& destination, const TClipDocuments& open)
{
    TResolvedVectors clip;
    if (!ResolveVectorClipboard(open, clip)) {
        ClearVectorClipboard();
        MarkCutObjects(open);
        return kPasteNothing;
    }
    int targetIndex;
    CMangaLayer* target = destination.document ? GetActiveVectorLayer(*destination.document, &targetIndex) : nullptr;
    if (!target || !destination.undo) return kPasteNothing;
    CMangaEngine& sourceDocument = *clip.source.document;
    CMangaLayer& source = *sourceDocument.layers.Get(clip.layer);
    const bool cut = clip.tag == CLIP_VECTOR_CUT;
    const bool inPlace = cut && &source == target;
    // Moving the objects out would edit the locked layer.
    if (cut && source.prop.locked) return kPasteLocked;
    const int32_t n = static_cast<int32_t>(clip.objects.size());
    if (!inPlace && target->objects.count + n > kMaxVectorObjects) return kPasteFull;

    // The copies are made before anything changes: a picture or text
    // without memory pastes nothing rather than a blank object.
    std::vector<CMangaVector> copies(inPlace ? 0 : clip.objects.size());
    for (size_t i = 0; i < copies.size(); ++i)
        if (!copies[i].Assign(*clip.objects[i], destination.document)) return kPasteNoMemory;

    const bool sameWindow = clip.source.window == destination.window;
    if (cut && sameWindow && !inPlace)
        destination.undo->PushLayerPair(source, *target, clip.layer, targetIndex, "Cut/Paste Vector");
    else
        destination.undo->PushLayer(*target, targetIndex, inPlace ? "Cut/Paste Vector" : "Paste Vector");
    if (cut && !sameWindow && clip.source.undo) clip.source.undo->PushLayer(source, clip.layer, "Cut Vector");

    auto& list = target->objects;
    const int32_t first = inPlace ? list.count - n : list.count;
    if (inPlace) {
        MoveToEnd(*target, clip.objects);
    } else {
        for (CMangaVector& copy : copies) {
            list.flags.AddNew();
            CMangaVector* added = list.AddNew();
            added->SetDocument(destination.document);
            added->SwapContent(copy);
        }
    }
    destination.document->ClearObjectFlags();
    list.ClearSelection();
    for (int32_t i = first; i < list.count; ++i) list.flags.SetAt(i, true);
    list.SetCurrent(list.count - 1);
    list.ValidateSelection();
    Redraw(*destination.document, *target);

    if (cut) {
        if (!inPlace) {
            source.DeleteObjects(clip.objects);
            Redraw(sourceDocument, source);
        }
        ClearVectorClipboard();
        MarkCutObjects(open);
    }
    return kPasteDone;
}

void MarkCutObjects(const TClipDocuments& open)
{
    for (const TClipDocument& d : open) {
        if (d.document) d.document->ClearObjectFlags();
    }
    TResolvedVectors clip;
    if (!ResolveVectorClipboard(open, clip) || clip.tag != CLIP_VECTOR_CUT) return;
    for (CMangaVector* object : clip.objects) object->prop.cutMark = true;
}

bool ClearVectorClipboard()
{
    ForgetOwnBlock();
    return PutPrivateClipboard(TClipHeader(), nullptr, false);
}

void ForgetVectorClipboard()
{
    ForgetOwnBlock();
}

bool CanPasteVector()
{
    TClipHeader header;
    TClipBytes payload;
    return ReadOwnBlock(header, payload) && header.size != 0 &&
           (header.tag == CLIP_VECTOR_COPY || header.tag == CLIP_VECTOR_CUT);
}

}  // namespace vorn
