#pragma once

namespace vorn {

class CImage32;

// The 12 x 12 icons of the layer kinds in the list's slots, inside a
// one-pixel near-black frame: 0 colour (a hue ramp), 1 grey (a ramp from
// dark to light), 2 mono (black and white halves), 3 vector (a purple
// rectangle under a yellow disc on white).
void DrawLayerKindIcon(CImage32& icon, int slot);

}  // namespace vorn
