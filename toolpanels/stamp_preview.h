#pragma once
#include "foundation/image32.h"

namespace vorn {

class CMangaEvent;
class CMangaLayer;

// The layer drawn over a preview so that its image point (sx, sy) lies at
// the preview's centre: a colour layer by its own alpha (white beyond the
// canvas), an ink layer as coverage, a line-art layer as ink, both in the
// layer's colour. A vector layer draws nothing.
void DrawLayerAround(CImage32& preview, const CMangaLayer& layer, int sx, int sy);
// The stamp's previews from the controller: its source point in the first;
// once the first stroke has fixed the offset, the point it samples now under
// the pointer in the second.
void DrawStampPreviews(CImage32& source, CImage32& sample, const CMangaEvent& controller);

}  // namespace vorn
