#include "commands/layer_mirror.h"

#include <memory>
#include <new>
#include <string>

#include "commands/command_frame.h"
#include "commands/edit_change.h"
#include "commands/layer_pixels.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/undo_history.h"
#include "foundation/ui_text_id.h"
#include "platform/system_hooks.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

// Writes one pixel; false when a non-zero value inside the image found no
// tile to go to (writes outside the image are dropped by design).
template <class TTiled>
bool StorePixel(TTiled& image, int32_t x, int32_t y, typename TTiled::TStored value)
{
    image.SetPixel(x, y, value);
    const bool inside = x >= 0 && y >= 0 && x < image.width && y < image.height;
    return value == 0 || !inside || image.GetPixel(x, y) == value;
}

// Reverses the pixels of each line of a rectangle through a buffer of the
// line: along x for a row (mirror), along y for a column (upside down).
// False when the buffer or a tile could not be allocated; the rectangle is
// then partly turned.
template <class TTiled>
bool TurnRect(TTiled& image, const NRECT& rect, bool alongX, const TProgressProc& progress)
{
    const int32_t lines = alongX ? rect.height : rect.width;
    const int32_t length = alongX ? rect.width : rect.height;
    if (lines <= 0 || length <= 0) return true;
    std::unique_ptr<typename TTiled::TStored[]> buffer(new (std::nothrow) typename TTiled::TStored[length]);
    if (!buffer) return false;
    uint32_t clock = GetTickMs();
    for (int32_t line = 0; line < lines; ++line) {
        for (int32_t j = 0; j < length; ++j)
            buffer[j] = alongX ? image.GetPixel(rect.x + j, rect.y + line) : image.GetPixel(rect.x + line, rect.y + j);
        for (int32_t j = 0; j < length; ++j) {
            const int32_t to = length - 1 - j;
            const bool stored = alongX ? StorePixel(image, rect.x + to, rect.y + line, buffer[j])
                                       : StorePixel(image, rect.x + line, rect.y + to, buffer[j]);
            if (!stored) return false;
        }
        ReportProgressRows(progress, clock, line, lines);
    }
    return true;
}

// The rectangle of one of the layer's images turned, all or nothing: a copy
// of the layer is made first, the image turns in place and takes the copy's
// image back when memory runs out (false, the history untouched). Only after
// the turn is the step recorded: the copy itself when `wholeLayer`, else the
// rectangle's former pixels.
template <class TTiled>
bool TurnImage(CMangaUndo& undo, CMangaLayer& layer, TTiled CMangaLayer::*member, int index, const NRECT& rect,
               bool alongX, bool wholeLayer, const std::string& label)
{
    auto before = std::make_unique<CMangaLayer>();
    if (!before->Assign(layer, layer.owner)) return false;
    TTiled& image = layer.*member;
    if (!TurnRect(image, rect, alongX, TProgressProc())) {
        image.Swap((*before).*member);
        return false;
    }
    if (wholeLayer) undo.PushLayer(std::move(before), index, label);
    else PushLayerPixels(undo, (*before).*member, rect, index, label);
    return true;
}

bool TurnLayer(CMangaUndo& undo, CMangaLayer& layer, int index, const NRECT& rect, bool alongX, bool wholeLayer,
               const std::string& label)
{
    switch (layer.kind) {
    case kLayer32: return TurnImage(undo, layer, &CMangaLayer::image32, index, rect, alongX, wholeLayer, label);
    case kLayer8: return TurnImage(undo, layer, &CMangaLayer::image8, index, rect, alongX, wholeLayer, label);
    default: return TurnImage(undo, layer, &CMangaLayer::image1, index, rect, alongX, wholeLayer, label);
    }
}

uint32_t EditLayerTurn(CEditContext& context, bool mirror)
{
    const std::string label = mirror ? "Layer Edit (Mirror)" : "Layer Edit (Upside Down)";
    TEditTarget target;
    CMangaUndo* undo = context.GetUndo();
    if (IsEngineBusy() || !LookUpEditTarget(context, target) || !target.layer || !undo) return 0;
    CMangaLayer& layer = *target.layer;
    if (!IsLayerEditable(layer)) return 0;
    CMangaEngine& document = *target.document;
    const bool selected = IsSelectionActive(target.selection);
    NRECT rect(0, 0, layer.GetWidth(), layer.GetHeight());
    if (selected) {
        if (target.selection->state == kSelectShape) return 0;
        rect = target.selection->mask.GetOpaqueBounds8();
        rect.x -= layer.prop.ofsx;
        rect.y -= layer.prop.ofsy;
    }
    if (layer.kind == kLayerVector) {
        if (layer.objects.CountSelected() == 0) return kChangeNone;
        std::unique_ptr<CMangaLayer> before = CopyLayer(layer);
        if (!before) {
            context.ShowMessageBox(context.GetUIText(kTextNoMemory), kMbIconWarning, kMbOk);
            return 0;
        }
        undo->PushLayer(std::move(before), target.layerIndex, mirror ? "Vector Mirror" : "Vector UpsideDown");
        for (int32_t i = 0; i < layer.objects.count; ++i) {
            if (!layer.objects.IsSelected(i)) continue;
            CMangaVector* object = layer.objects.Get(i);
            if (mirror) object->FlipHorizontal(document.width, document.height);
            else object->FlipVertical(document.width, document.height);
        }
    } else if (!TurnLayer(*undo, layer, target.layerIndex, rect, mirror, !selected, label)) {
        context.ShowMessageBox(context.GetUIText(kTextNoMemory), kMbIconWarning, kMbOk);
        return 0;
    }
    NotifyLayerChanged(&document, &layer);
    return layer.kind == kLayerVector ? kChangeObjects : kChangeLayerContent;
}

}  // namespace

uint32_t EditLayerMirror(CEditContext& context) { return EditLayerTurn(context, true); }
uint32_t EditLayerUpsideDown(CEditContext& context) { return EditLayerTurn(context, false); }

}  // namespace vorn
