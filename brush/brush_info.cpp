/*
 * Copies brush records and turns pen pressure into stroke widths. The copy constructor and the
 * assignment both go through Assign, so a new designed field must be added there or copies lose
 * it.
 */
#include "brush/brush_info.h"

#include <cmath>

namespace vorn {

CBrushInfo::CBrushInfo(const CBrushInfo& other)
{
    Assign(other);
}

CBrushInfo& CBrushInfo::operator=(const CBrushInfo& other)
{
    Assign(other);
    return *this;
}

void CBrushInfo::Assign(const CBrushInfo& other)
{
    if (&other == this) return;
    type = other.type;
    name = other.name;
    size = other.size;
    R = other.R;
    alpha = other.alpha;
    minR = other.minR;
    pressWidth = other.pressWidth;
    pressTrans = other.pressTrans;
    control = other.control;
    softEdge = other.softEdge;
    stampOffsetX = other.stampOffsetX;
    stampOffsetY = other.stampOffsetY;
    dotSize = other.dotSize;
}

void CBrushInfo::SetSizeAndPressure(double newSize, uint8_t widthByPressure, uint8_t opacityByPressure, double minimum)
{
    size = R = newSize;
    pressWidth = widthByPressure;
    pressTrans = opacityByPressure;
    minR = minimum;
}

double CBrushInfo::GetWidthFor(double forSize, double pressure) const
{
    if (!pressWidth) return forSize;
    // Size 20, minR 0.25 and pressure 0.5 give 7.5 + 5 = 12.5.
    return forSize * (1.0 - minR) * pressure + forSize * minR;
}

double CBrushInfo::ApplyPressureCurve(double pressure) const
{
    // Exponents above 1 soften light pressure: 0.5 with control 2 becomes 0.25.
    return std::pow(pressure, control);
}

double WidthWithMinimum(double value, double minimum, double t)
{
    return value * minimum + (1.0 - minimum) * value * t;
}

}  // namespace vorn
