#include "foundation/blit_desc.h"

namespace vorn {

bool BlendModeNeedsSource(int mode)
{
    return !(mode == kBlitCopy || mode == kBlitIntersect || mode == kBlitPaintOutside ||
             mode == kBlitEraseOutside);
}

}  // namespace vorn
