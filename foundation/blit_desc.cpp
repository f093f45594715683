/*
 * Sorts blit modes by their effect where the source is empty; a mode in neither list yields true,
 * then false.
 */
#include "foundation/blit_desc.h"

namespace vorn {

bool BlendModeNeedsSource(int mode)
{
    return !(mode == kBlitCopy || mode == kBlitIntersect || mode == kBlitPaintOutside ||
             mode == kBlitEraseOutside);
}

bool BlendModeKeepsEmpty(int mode)
{
    return mode == kBlitMixByAlpha || mode == kBlitMultiplyByAlpha || mode == kBlitAddByAlpha ||
           mode == kBlitInverse || mode == kBlitOver;
}

}  // namespace vorn
