#pragma once
#include <cstdint>
#include <string>

#include "brush/color_mix.h"
#include "brush/stroke.h"

namespace vorn {

// Brush kinds of a brush record (`type`).
enum TBrushType : int8_t {
    kBrushPen = 0,
    kBrushEraser = 1,
    kBrushWatercolor = 2,
    kBrushAirbrush = 3,
    kBrushEdgePen = 4,
    // A kind no record of ours is made with; the smoothing of a finished
    // stroke leaves records that carry it alone, as it does the soft kinds.
    kBrushUnsmoothed = 6,
};

// One brush as the user designs it: kind, name, size, opacity and the way
// pen pressure acts on width and opacity. Text is UTF-8.
class CBrushInfo {
public:
    static constexpr double kDefaultSize = 10.0;

    int8_t type = kBrushPen;
    std::string name = "NONAME";
    double size = kDefaultSize;  // current diameter at full pressure
    double R = kDefaultSize;     // designed diameter
    double alpha = 1.0;          // opacity 0..1
    double minR = 0.0;           // width at zero pressure, as a fraction of the full width
    uint8_t pressWidth = 1;      // pressure controls the width
    uint8_t pressTrans = 0;      // pressure controls the opacity
    double control = 1.0;        // pressure exponent
    uint8_t softEdge = 0;        // linear fall-off toward the rim (eraser, smooth stamp)
    int32_t stampOffsetX = 0;    // stamp source minus destination
    int32_t stampOffsetY = 0;
    int32_t dotSize = 1;  // side of the dot pen's square, 1..3
    TColorMix carried{};  // watercolour state of one stroke; never copied

    CBrushInfo() = default;
    // Constructs, then Assign: the carried colour is not copied.
    CBrushInfo(const CBrushInfo& other);
    CBrushInfo& operator=(const CBrushInfo& other);

    // Copies every designed field; the carried colour stays this record's.
    void Assign(const CBrushInfo& other);
    // Sets size and R to `newSize` and the three pressure fields.
    void SetSizeAndPressure(double newSize, uint8_t widthByPressure, uint8_t opacityByPressure, double minimum);
    // Width in pixels at a pressure for a size: the size without pressWidth,
    // else size x (1 - minR) x pressure + size x minR.
    double GetWidthFor(double forSize, double pressure) const;
    double GetWidth(double pressure) const { return GetWidthFor(size, pressure); }
    // Pressure raised to the exponent `control`.
    double ApplyPressureCurve(double pressure) const;
    bool IsEraser() const { return type == kBrushEraser; }
};

// value x minimum + (1 - minimum) x value x t: the width rule without the
// pressWidth test.
double WidthWithMinimum(double value, double minimum, double t);

// A stroke with the brush it is drawn with (not owned, null at first).
class CBrushStroke : public CStroke {
public:
    void SetBrushInfo(CBrushInfo* brush) { brush_ = brush; }
    CBrushInfo* GetBrushInfo() const { return brush_; }

private:
    CBrushInfo* brush_ = nullptr;
};

}  // namespace vorn
