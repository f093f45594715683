#pragma once
#include <cstdint>

#include "brush/brush_info.h"
#include "foundation/pixel.h"

namespace vorn {

// Choices of the tool options, by their stored numbers.
enum TInterpolation : int32_t { kInterpolateLinear = 0, kInterpolateCurve = 1 };
enum TStampType : int32_t { kStampSolid = 0, kStampSmooth = 1, kStampDither = 2 };
enum TFillReference : int32_t { kReferMerged = 0, kReferActiveLayer = 1 };
enum TGradientType : uint8_t { kGradientLinear = 0, kGradientCircle = 1, kGradientCircle2 = 2 };
enum TGradientWrap : uint8_t { kGradientClamp = 0, kGradientRepeat = 1, kGradientMirror = 2 };
enum TGradientColors : uint8_t { kGradientForeToBack = 0, kGradientForeOnly = 1 };

// The program's one record of tool settings: the brush that paints, the
// eraser and stamp brushes, the colours and the options of every tool. It
// owns the one stroke every document draws into and its three brush records;
// the current brush may point into a brush set, which must then outlive its
// time as current.
class CMangaControl {
public:
    static constexpr TBpp32 kDefaultFore = 0xFF000000u;
    static constexpr TBpp32 kDefaultBack = 0xFFFFFFFFu;
    static constexpr double kDefaultStampSize = 30.0;

    CBrushStroke stroke;
    CBrushInfo brush;
    CBrushInfo eraser;
    CBrushInfo stamp;
    TBpp32 foreColor = kDefaultFore;
    TBpp32 backColor = kDefaultBack;
    uint8_t brushAntialias = 1;
    uint8_t pressure = 1;  // off: every pen sample has pressure 1.0
    uint8_t brushDither = 0;
    uint8_t eraserDither = 0;
    int32_t interpolation = kInterpolateLinear;
    int32_t stabiliser = 0;  // 0 none .. 3 strong (see StabiliseStroke)
    uint8_t tabletAsMouse = 0;
    int32_t dotSize = 1;
    int32_t stampType = kStampSolid;
    uint8_t fillAntialias = 0;
    uint8_t fillCenter = 0;
    double fillLineWidth = 10.0;
    int32_t fillAlpha = 255;
    uint8_t fillOddEven = 0;
    uint8_t fillAspect = 0;
    uint8_t fillRounding = 0;
    double fillRoundingRate = 1.0;
    int32_t bucketReference = kReferMerged;
    int32_t bucketThreshold = 1;
    uint8_t gradientType = kGradientLinear;
    uint8_t gradientWrap = kGradientClamp;
    uint8_t gradientColors = kGradientForeOnly;
    uint8_t selectAntialias = 1;
    uint8_t selectCenter = 0;
    int32_t wandReference = kReferMerged;
    int32_t wandThreshold = 1;
    uint8_t selectOddEven = 0;
    uint8_t selectAspect = 0;
    uint8_t selectRounding = 0;
    double selectRoundingRate = 1.0;
    int32_t rangeTolerance = 1;

    // Defaults; the stroke's brush and the current brush are the own brush.
    CMangaControl();
    CMangaControl(const CMangaControl&) = delete;
    CMangaControl& operator=(const CMangaControl&) = delete;

    void SetBrushInfo(CBrushInfo* current) { current_ = current; }
    CBrushInfo* GetBrushInfo() const { return current_; }
    // The record a tool of the brush family (TBrushTool) draws with and
    // sizes: the eraser's and the stamp's own, else the current brush.
    CBrushInfo* GetToolBrushInfo(uint8_t tool);
    TBpp32 GetForeColor() const { return foreColor; }
    TBpp32 GetBackColor() const { return backColor; }
    // Stores the colour with its alpha byte forced to 255.
    void SetForeColor(TBpp32 colour);
    void SwapColors();
    // Black on white.
    void ResetColors();
    // The foreground's ink on an 8-bit layer: 255 - (R + G + B) / 3.
    uint8_t GetForeValue8() const;
    // The foreground's ink on a 1-bit layer: 1 when the 8-bit ink is 128 or more.
    uint8_t GetForeBit() const;

private:
    CBrushInfo* current_;
};

}  // namespace vorn
