// The renderer's composite: the touched rectangle restored from the
// pre-stroke copy, then the coverage masks blended in once.
#include "brush/color_mix.h"
#include "brush/manga_brush.h"
#include "foundation/blit_desc.h"
#include "foundation/clip.h"
#include "foundation/tile_blit.h"

namespace vorn {

namespace {

// Which masks a kind blends in after the restore, by depth. Kinds that paint
// into the layer (airbrush, watercolour, stamp) restore nothing.
bool UsesMasks(int kind, int depth)
{
    switch (kind) {
    case kRenderPen:
    case kRenderDotPen:
    case kRenderEraser: return depth != 1;
    case kRenderEdgePen: return true;
    default: return false;
    }
}

template <class TTiled>
void Restore(TTiled& layer, const TTiled& copy, const NRECT& r)
{
    typename TTiled::TDesc copyDesc;  // mode 0: absent tiles of the copy come back as zero
    layer.BlendTile(copyDesc, r.x, r.y, copy, r.x, r.y, r.width, r.height);
}

}  // namespace

void CMangaBrush::Composite(NRECT rect, const TBrushDrawParam& param)
{
    if (!UsesMasks(kind, depth)) return;
    if (depth == 32) {
        if (!bind32.layer || !bind32.copy || !bind32.maskA) return;
        CImageTile32& layer = *bind32.layer;
        if (!ClipRectToSize(TClipSize{layer.width, layer.height}, rect)) return;
        Restore(layer, *bind32.copy, rect);
        TBltDesc desc;
        desc.mode = protectAlpha ? kBlitMixByAlpha : kBlitOver;
        desc.paintColor = param.color;
        if (kind == kRenderEraser) desc.mode = kBlitErase;
        BlendTile8IntoTile32(desc, layer, rect.x, rect.y, *bind32.maskA, rect.x, rect.y, rect.width, rect.height);
        if (kind == kRenderEdgePen && bind32.maskB) {
            desc.paintColor = param.subColor;
            BlendTile8IntoTile32(desc, layer, rect.x, rect.y, *bind32.maskB, rect.x, rect.y, rect.width, rect.height);
        }
    } else if (depth == 8) {
        if (!bind8.layer || !bind8.copy || !bind8.maskA) return;
        CImageTile8& layer = *bind8.layer;
        if (!ClipRectToSize(TClipSize{layer.width, layer.height}, rect)) return;
        Restore(layer, *bind8.copy, rect);
        TBltDesc8 desc;
        desc.mode = kind == kRenderEraser ? kBlitSubtract : kBlitPaintValue;
        desc.paintValue = ColorToInk8(param.color);
        BlendTileTile8(desc, layer, rect.x, rect.y, *bind8.maskA, rect.x, rect.y, rect.width, rect.height);
        if (kind == kRenderEdgePen && bind8.maskB) {
            desc.paintValue = ColorToInk8(param.subColor);
            BlendTileTile8(desc, layer, rect.x, rect.y, *bind8.maskB, rect.x, rect.y, rect.width, rect.height);
        }
    } else if (depth == 1) {
        if (!bind1.layer || !bind1.copy || !bind1.maskA || !bind1.maskB) return;
        CImageTile1& layer = *bind1.layer;
        if (!ClipRectToSize(TClipSize{layer.width, layer.height}, rect)) return;
        Restore(layer, *bind1.copy, rect);
        TBltDesc8 desc;
        desc.mode = kBlitOr;  // set where the outer disc is inked
        layer.CompositeMask(desc, rect.x, rect.y, *bind1.maskA, rect.x, rect.y, rect.width, rect.height);
        desc.mode = kBlitSubtract;  // clear where the inner disc is inked
        layer.CompositeMask(desc, rect.x, rect.y, *bind1.maskB, rect.x, rect.y, rect.width, rect.height);
    }
}

}  // namespace vorn
