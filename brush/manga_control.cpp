/*
 * Wires up the tool settings and answers for the current colours and brush; colour changes go
 * straight into the shared fields, and the ink values are worked out from the foreground at each
 * call.
 */
#include "brush/manga_control.h"

#include <utility>

#include "brush/brush_tool.h"
#include "brush/color_mix.h"

namespace vorn {

CMangaControl::CMangaControl() : current_(&brush)
{
    // SetBrushInfo of this class changes only current_, so the stroke keeps this brush until it is
    // given another itself.
    stroke.SetBrushInfo(&brush);
    eraser.minR = 0.0;
    stamp.size = kDefaultStampSize;
}

void CMangaControl::SetForeColor(TBpp32 colour)
{
    foreColor = colour | 0xFF000000u;
}

void CMangaControl::SwapColors()
{
    std::swap(foreColor, backColor);
}

void CMangaControl::ResetColors()
{
    foreColor = kDefaultFore;
    backColor = kDefaultBack;
}

uint8_t CMangaControl::GetForeValue8() const
{
    return ColorToInk8(foreColor);
}

uint8_t CMangaControl::GetForeBit() const
{
    return ColorToInk1(foreColor);
}

CBrushInfo* CMangaControl::GetToolBrushInfo(uint8_t tool)
{
    if (tool == kSubEraser) return &eraser;
    if (tool == kSubStamp) return &stamp;
    return current_;
}

}  // namespace vorn
