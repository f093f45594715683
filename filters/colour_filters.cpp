/*
 * Recolours the selected pixels of tiled images in place, each from its own colour alone. The
 * level, poster, channel and tone curve filters build lookup tables and hand them to ApplyTables32
 * or ApplyTable8; the HSV and balance filters give RecolourPixels32 a function of the pixel
 * instead. Both routes run through WalkCells, with a mask loaded per cell to weigh the new colour
 * against the old. After a false result the cells already done keep their new colours.
 */
#include "filters/colour_filters.h"

#include <algorithm>
#include <cmath>

#include "filters/cell_walk.h"
#include "foundation/colour_model.h"
#include "foundation/pixel_blend.h"

namespace vorn {

namespace {

// Every selected, visible pixel of the present tiles through `recolour`.
template <class TRecolour>
bool RecolourPixels32(const TFilterArea& area, CImageTile32& image, TRecolour recolour)
{
    // One mask serves the whole walk, so Load must run for a cell before At is asked about its
    // pixels.
    CCellMask mask;
    return WalkCells(area, image.gridColumns, image.gridRows, [&](int32_t column, int32_t row) {
        CImage32* tile = image.PeekTile(column, row);
        if (!tile || !mask.Load(area, column, row)) return kCellSkipped;
        for (int32_t y = 0; y < 128; ++y) {
            TBpp32* p = tile->pixels + y * 128;
            for (int32_t x = 0; x < 128; ++x) {
                const uint8_t m = mask.At(x, y);
                if (m == 0 || AlphaOf(p[x]) == 0) continue;
                const TBpp32 recoloured = recolour(p[x]);
                if (m == 255)
                    p[x] = recoloured;
                else
                    BlendMix32(p[x], recoloured, m);
            }
        }
        return kCellDone;
    });
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi)
{
    return std::min(hi, std::max(lo, v));
}

// The hue is a turn in tenths of a degree, the other two are factors in thousandths: s 600 with
// factor 1500 becomes 900, while 800 would reach 1200 and stops at 1000.
TBpp32 ShiftHsv(TBpp32 p, int32_t hue, int32_t saturation, int32_t value)
{
    int h = 0, s = 0, v = 0;
    RgbToHsvInt(p, h, s, v);
    if (h >= 0) {
        // FilterHSV32 hands in a turn of 0..3599, so one subtraction brings a sum such as 3500 +
        // 300 = 3800 back to 200.
        h += hue;
        if (h >= 3600) h -= 3600;
    }
    s = std::min<int64_t>(1000, static_cast<int64_t>(s) * saturation / 1000);
    v = std::min<int64_t>(255, static_cast<int64_t>(v) * value / 1000);
    // A pixel without a hue (h below 0) becomes a grey of the new value whatever the saturation
    // factor, so raising saturation does not tint greys.
    if (s == 0 || h < 0) return (p & 0xFF000000u) | MakeArgb(0, v, v, v);
    uint8_t bgr[3] = {0, 0, 0};
    HsvIntToRgb(h, s, v, bgr);
    return (p & 0xFF000000u) | MakeArgb(0, bgr[2], bgr[1], bgr[0]);
}

// Pairs an amount field with the colour it blends in, so that FilterBalance32 can clamp and apply
// the amounts in loops.
struct TBalanceDirection {
    int32_t TFilterBalanceParam::*amount;
    TBpp32 colour;
};
constexpr TBalanceDirection kBalanceDirections[] = {
    {&TFilterBalanceParam::red, 0xFFFF0000u},   {&TFilterBalanceParam::yellow, 0xFFFFFF00u},
    {&TFilterBalanceParam::green, 0xFF00FF00u}, {&TFilterBalanceParam::cyan, 0xFF00FFFFu},
    {&TFilterBalanceParam::blue, 0xFF0000FFu},  {&TFilterBalanceParam::magenta, 0xFFFF00FFu},
};

}  // namespace

// Turns a percentage taken off into a factor: 25 gives 0.75. Above 100 the factor is negative,
// which FactorThousandths reads as 0.
double ReductionFactor(int32_t percent)
{
    return static_cast<double>(1.0L - percent * static_cast<long double>(0.01));
}

// Cuts off and does not round: 1.2345 gives 1234. Factors above 1000, infinity included, end at
// 1000000, which keeps the cast in range.
int32_t FactorThousandths(double factor)
{
    if (!(factor > 0)) return 0;  // also not a number
    const long double t = std::trunc(static_cast<long double>(factor) * 1000);
    return t > 1e6L ? 1000000 : static_cast<int32_t>(t);
}

bool ApplyTables32(const TFilterArea& area, CImageTile32& image, const TLookupTable& red, const TLookupTable& green,
                   const TLookupTable& blue)
{
    return RecolourPixels32(
        area, image, [&](TBpp32 p) { return MakeArgb(AlphaOf(p), red[RedOf(p)], green[GreenOf(p)], blue[BlueOf(p)]); });
}

bool ApplyTable8(const TFilterArea& area, CImageTile8& image, const TLookupTable& table)
{
    CCellMask mask;
    const bool done = WalkCells(area, image.gridColumns, image.gridRows, [&](int32_t column, int32_t row) {
        if (!mask.Load(area, column, row)) return kCellSkipped;
        // An absent tile is all 0, which stays 0 when entry 0 does.
        if (table[0] == 0 && !image.PeekTile(column, row)) return kCellSkipped;
        // Absent tiles get here when entry 0 is not 0: a table with 255 there must turn empty
        // selected cells to 255, which needs a tile to write to.
        CImage8* tile = image.GetTileChecked(column, row);
        if (!tile) return kCellFailed;
        for (int32_t y = 0; y < 128; ++y) {
            uint8_t* p = CImageTile8::TileRow(tile, y);
            for (int32_t x = 0; x < 128; ++x) {
                const uint8_t m = mask.At(x, y);
                if (m != 0) BlendMix8(p[x], table[p[x]], m);
            }
        }
        return kCellDone;
    });
    // Runs after a failure or a cancel too, since cells done by then may have been turned wholly
    // to 0.
    image.ReleaseEmptyTiles();
    return done;
}

bool FilterLevel32(const TFilterArea& area, CImageTile32& image, const TFilterLevelParam& red,
                   const TFilterLevelParam& green, const TFilterLevelParam& blue)
{
    TLookupTable r, g, b;
    MakeLevelTable(red, r);
    MakeLevelTable(green, g);
    MakeLevelTable(blue, b);
    return ApplyTables32(area, image, r, g, b);
}

bool FilterLevel8(const TFilterArea& area, CImageTile8& image, const TFilterLevelParam& param)
{
    TLookupTable table;
    MakeLevelTable(param, table);
    return ApplyTable8(area, image, table);
}

// One table serves all three channels, so fully selected greys stay grey.
bool FilterPoster32(const TFilterArea& area, CImageTile32& image, int32_t levels)
{
    TLookupTable table;
    MakePosterTable(levels, table);
    return ApplyTables32(area, image, table, table, table);
}

bool FilterPoster8(const TFilterArea& area, CImageTile8& image, int32_t levels)
{
    TLookupTable table;
    MakePosterTable(levels, table);
    return ApplyTable8(area, image, table);
}

bool FilterChannel32(const TFilterArea& area, CImageTile32& image, int32_t red, int32_t green, int32_t blue)
{
    TLookupTable r, g, b;
    MakeChannelTable(red, r);
    MakeChannelTable(green, g);
    MakeChannelTable(blue, b);
    return ApplyTables32(area, image, r, g, b);
}

bool FilterToneCurve32(const TFilterArea& area, CImageTile32& image, const TToneTable& master, const TToneTable& red,
                       const TToneTable& green, const TToneTable& blue)
{
    TLookupTable r, g, b;
    MakeToneCurveTable(master, red, r);
    MakeToneCurveTable(master, green, g);
    MakeToneCurveTable(master, blue, b);
    return ApplyTables32(area, image, r, g, b);
}

bool FilterToneCurve8(const TFilterArea& area, CImageTile8& image, const TToneTable& master)
{
    TLookupTable table;
    MakeToneCurveTable8(master, table);
    return ApplyTable8(area, image, table);
}

bool FilterHSV32(const TFilterArea& area, CImageTile32& image, const TFilterHsvParam& param)
{
    int32_t hue = 0;
    if (std::isfinite(param.hueShift)) {
        // Brings the turn into 0..3599 tenths of a degree. fmod keeps the sign, so a shift of -30
        // gives -300 and then 3300, while 370 gives 100. A shift that is not finite leaves the hue
        // at 0.
        const long double tenths = std::fmod(std::trunc(static_cast<long double>(param.hueShift) * 10), 3600.0L);
        hue = static_cast<int32_t>(tenths < 0 ? tenths + 3600 : tenths);
    }
    const int32_t s = FactorThousandths(param.saturation), v = FactorThousandths(param.value);
    // The integer model does not give every colour back unturned, so no
    // turn at full saturation and value leaves the pixels as they are.
    if (hue == 0 && s == 1000 && v == 1000) return true;
    return RecolourPixels32(area, image, [&](TBpp32 p) { return ShiftHsv(p, hue, s, v); });
}

bool FilterBalance32(const TFilterArea& area, CImageTile32& image, const TFilterBalanceParam& param)
{
    TFilterBalanceParam amounts = param;
    // An amount of -20 counts as 0, which skips its colour below, and 300 counts as 255.
    for (const TBalanceDirection& d : kBalanceDirections) amounts.*d.amount = Clamp(param.*d.amount, 0, 255);
    void (*blend)(TBpp32&, TBpp32, uint8_t) = param.mode == kBalanceAdd        ? BlendAdd32
                                              : param.mode == kBalanceSubtract ? BlendSub32
                                                                               : BlendMix32;
    return RecolourPixels32(area, image, [&](TBpp32 p) {
        const int32_t lightness = RgbLightness(p);
        if (lightness <= 1 || lightness >= 254) return p;
        // The starting weight peaks in the midtones: lightness 128 gives 128, 64 gives 64 and 200
        // gives 56.
        int32_t weight = 128 - std::abs(lightness - 128);
        for (const TBalanceDirection& d : kBalanceDirections) {
            const int32_t a = amounts.*d.amount;
            if (a <= 0) continue;
            weight = (weight * a) >> 9;
            blend(p, d.colour, static_cast<uint8_t>(weight));
        }
        return p;
    });
}

}  // namespace vorn
