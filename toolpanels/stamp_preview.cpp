/*
 * Paints enlarged-free, pixel-for-pixel views of the active layer around the stamp's source point
 * and around the point now being sampled. Neither function clears its preview first, so the layer
 * mixes with what the caller left there.
 */
#include "toolpanels/stamp_preview.h"

#include "document/manga_engine.h"
#include "document/manga_layer.h"
#include "view/manga_event.h"

namespace vorn {

void DrawLayerAround(CImage32& preview, const CMangaLayer& layer, int sx, int sy)
{
    // Centres the point: in a preview 100 wide, sx = 30 gives ox = -20, so column 50 shows image
    // column 30.
    const int ox = sx - preview.width / 2, oy = sy - preview.height / 2;
    const TBpp32 ink = layer.prop.color | 0xFF000000u;
    const int w = layer.kind == kLayer8 ? layer.image8.width : layer.kind == kLayer1 ? layer.image1.width : layer.image32.width;
    const int h =
        layer.kind == kLayer8 ? layer.image8.height : layer.kind == kLayer1 ? layer.image1.height : layer.image32.height;
    for (int py = 0; py < preview.height; ++py) {
        for (int px = 0; px < preview.width; ++px) {
            const int x = ox + px, y = oy + py;
            const bool inside = x >= 0 && y >= 0 && x < w && y < h;
            switch (layer.kind) {
            case kLayer32: {
                const TBpp32 c = inside ? layer.image32.GetPixel(x, y) : 0xFFFFFFFFu;
                // Alpha is passed as the opacity, so the colour itself is made opaque: 0x80FF0000
                // paints 0xFFFF0000 at 128.
                preview.PaintPixel(px, py, c | 0xFF000000u, c >> 24);
                break;
            }
            case kLayer8:
                if (inside) preview.PaintPixel(px, py, ink, layer.image8.GetPixel(x, y));
                break;
            case kLayer1:
                if (inside && layer.image1.GetPixel(x, y)) preview.PaintPixel(px, py, ink, 255);
                break;
            default: break;
            }
        }
    }
}

void DrawStampPreviews(CImage32& source, CImage32& sample, const CMangaEvent& controller)
{
    const CMangaLayer* layer = controller.ActiveLayer();
    if (!layer || !controller.stampSourceSet) return;
    DrawLayerAround(source, *layer, controller.stampSourceX, controller.stampSourceY);
    if (controller.stampOffsetPending) return;
    // The source follows the pointer's distance from the destination, without its fraction: source
    // 100, destination 40 and pointer 55.5 sample column 115.
    const int dx = static_cast<int>(controller.pointerImageX - controller.stampDestX);
    const int dy = static_cast<int>(controller.pointerImageY - controller.stampDestY);
    DrawLayerAround(sample, *layer, controller.stampSourceX + dx, controller.stampSourceY + dy);
}

}  // namespace vorn
