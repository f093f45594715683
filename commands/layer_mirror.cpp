#include "commands/layer_mirror.h"

#include <new>
#include <memory>
#include <string>

#include "commands/command_frame.h"
#include "commands/layer_pixels.h"
#include "document/manga_engine.h"
#include "document/notify.h"
#include "document/refresh_flags.h"
#include "document/undo_history.h"
#include "platform/tick_clock.h"

namespace vorn {

namespace {

constexpr uint32_t kMirrorRefresh = UPDATE_LAYER_LIST | UPDATE_NAVI_RESIZE | UPDATE_VIEW;

// Reverses the pixels of one line of a rectangle through a buffer of the
// line: along x for a row (mirror), along y for a column (upside down).
template <class TTiled>
void TurnRect(TTiled& image, const NRECT& rect, bool alongX, const TProgressProc& progress)
{
    const int32_t lines = alongX ? rect.height : rect.width;
    const int32_t length = alongX ? rect.width : rect.height;
    if (lines <= 0 || length <= 0) return;
    std::unique_ptr<typename TTiled::TStored[]> buffer(new (std::nothrow) typename TTiled::TStored[length]);
    if (!buffer) return;
    uint32_t clock = GetTickMs();
    for (int32_t line = 0; line < lines; ++line) {
        for (int32_t j = 0; j < length; ++j)
            buffer[j] = alongX ? image.GetPixel(rect.x + j, rect.y + line) : image.GetPixel(rect.x + line, rect.y + j);
        for (int32_t j = 0; j < length; ++j) {
            const int32_t to = length - 1 - j;
            if (alongX) image.SetPixel(rect.x + to, rect.y + line, buffer[j]);
            else image.SetPixel(rect.x + line, rect.y + to, buffer[j]);
        }
        ReportProgressRows(progress, clock, line, lines);
    }
}

// The rectangle of the layer's image turned, after an undo step of its
// pixels when a label is given.
template <class TTiled>
void TurnImage(CMangaUndo& undo, TTiled& image, int index, const NRECT& rect, bool alongX, const std::string& label)
{
    if (!label.empty()) PushLayerPixels(undo, image, rect, index, label);
    TurnRect(image, rect, alongX, TProgressProc());
}

void TurnLayer(CMangaUndo& undo, CMangaLayer& layer, int index, const NRECT& rect, bool alongX,
               const std::string& label)
{
    switch (layer.kind) {
    case kLayer32: TurnImage(undo, layer.image32, index, rect, alongX, label); break;
    case kLayer8: TurnImage(undo, layer.image8, index, rect, alongX, label); break;
    default: TurnImage(undo, layer.image1, index, rect, alongX, label); break;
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
        for (int32_t i = 0; i < layer.objects.count; ++i) {
            if (!layer.objects.IsSelected(i)) continue;
            CMangaVector* object = layer.objects.Get(i);
            if (mirror) object->FlipHorizontal(document.width, document.height);
            else object->FlipVertical(document.width, document.height);
        }
    } else {
        if (!selected) undo->PushLayer(layer, target.layerIndex, label);
        TurnLayer(*undo, layer, target.layerIndex, rect, mirror, selected ? label : std::string());
    }
    NotifyLayerChanged(&document, &layer);
    return kMirrorRefresh;
}

}  // namespace

uint32_t EditLayerMirror(CEditContext& context) { return EditLayerTurn(context, true); }
uint32_t EditLayerUpsideDown(CEditContext& context) { return EditLayerTurn(context, false); }

void MirrorRect32(CImageTile32& image, const NRECT& rect, const TProgressProc& progress)
{
    TurnRect(image, rect, true, progress);
}
void MirrorRect8(CImageTile8& image, const NRECT& rect, const TProgressProc& progress)
{
    TurnRect(image, rect, true, progress);
}
void MirrorRect1(CImageTile1& image, const NRECT& rect, const TProgressProc& progress)
{
    TurnRect(image, rect, true, progress);
}
void UpsideDownRect32(CImageTile32& image, const NRECT& rect, const TProgressProc& progress)
{
    TurnRect(image, rect, false, progress);
}
void UpsideDownRect8(CImageTile8& image, const NRECT& rect, const TProgressProc& progress)
{
    TurnRect(image, rect, false, progress);
}
void UpsideDownRect1(CImageTile1& image, const NRECT& rect, const TProgressProc& progress)
{
    TurnRect(image, rect, false, progress);
}

}  // namespace vorn
