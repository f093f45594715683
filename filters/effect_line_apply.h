#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "commands/edit_context.h"
#include "filters/effect_lines.h"
#include "foundation/rect.h"

namespace vorn {

// Draws a generator's strokes with the common parameters into the area, at
// scale 1 (DrawConcentLines, DrawUniLines with the dialog's own settings).
using TDrawEffectLines = std::function<bool(const TEffectLineParam& common, NRECT& area)>;

// The apply step of the effect line dialogs on the active layer, under the
// progress window: the strokes drawn into a coverage mask of the canvas,
// from the program's generator seeded with `seed` (with a selection its mask
// limits the area and its bounds cull the strokes), then filled onto the
// layer in the colour as one undo step under the label
// (FilterActiveLayerThroughMask: a hidden layer takes them too). When
// memory for the mask or for any of its tiles runs out, the person is told
// and nothing changes.
void ApplyEffectLines(CEditContext& context, TEffectLineParam common, uint32_t seed, uint32_t colour,
                      const std::string& label, const TDrawEffectLines& draw);

}  // namespace vorn
