// The undo soak (commands/undo_soak.h) with the filters among the edits of
// the commands: the colour filters, blurs, mosaic and noise of the filter
// dialogs with random settings, effect lines and colour reduction, on
// layers of every depth, moved and turned, with and without a selection and
// with their alpha protected or not. By hand, with
// --gtest_filter='FilterSoak.Every*', test_filters runs one seed long:
//   KELPAD_SOAK_SEED=7 KELPAD_SOAK_STEPS=100000 test_filters
#include <algorithm>
#include <string>
#include <vector>

#include "commands/command_frame.h"
#include "commands/layer_move.h"
#include "commands/layer_stack.h"
#include "commands/undo_soak.h"
#include "filters/colour_filters.h"
#include "filters/colour_reduction.h"
#include "filters/effect_line_apply.h"
#include "filters/effect_lines.h"
#include "filters/filter_apply.h"
#include "filters/filter_kernels.h"
#include "filters/level_histogram.h"
#include "filters/line_blurs.h"
#include "filters/mosaic.h"
#include "filters/noise.h"
#include "foundation/gauss_blur.h"
#include "support/lsan_fontconfig.h"

namespace vorn {
namespace {

using namespace soak;

TFilterKernels Level(CSoak& s)
{
    const double low = s.Int(0, 120), high = s.Int(136, 255);
    const TFilterLevelParam p = LevelParamFromThumbs(low, s.Real(low, high), high, s.Int(0, 100), s.Int(150, 255));
    return LevelKernels(p);
}

TFilterKernels Poster(CSoak& s)
{
    const int32_t levels = s.Int(2, 256);
    return PosterKernels(levels);
}

TFilterKernels Channel(CSoak& s)
{
    const int32_t red = s.Int(0, 255), green = s.Int(0, 255), blue = s.Int(0, 255);
    return ChannelKernels(red, green, blue);
}

// A curve through a few random heights.
TToneTable RandomCurve(CSoak& s)
{
    TToneTable table;
    const double a = s.Real(-60, 60), b = s.Real(0.5, 1.5);
    for (int i = 0; i < 256; ++i) table[i] = std::clamp(a + b * i, 0.0, 255.0);
    return table;
}

TFilterKernels ToneCurve(CSoak& s)
{
    const TToneTable master = RandomCurve(s), red = RandomCurve(s), green = RandomCurve(s), blue = RandomCurve(s);
    return ToneCurveKernels(master, red, green, blue);
}

TFilterKernels Hsv(CSoak& s)
{
    TFilterHsvParam p;
    p.hueShift = s.Int(-180, 180);
    p.saturation = ReductionFactor(s.Int(-100, 100));
    p.value = ReductionFactor(s.Int(-100, 100));
    return HsvKernels(p);
}

TFilterKernels Balance(CSoak& s)
{
    TFilterBalanceParam p;
    for (int32_t* v : {&p.red, &p.yellow, &p.green, &p.cyan, &p.blue, &p.magenta}) *v = s.Int(-255, 255);
    p.mode = s.Int(0, 2);
    return BalanceKernels(p);
}

TFilterKernels Gauss(CSoak& s)
{
    const double sigma = (s.Int(0, 30) + 1) * 0.2;
    return GaussKernels(sigma);
}

TFilterKernels Motion(CSoak& s)
{
    TMotionBlurParam p;
    p.length = s.Int(1, 40);
    p.angle = s.Real(-180, 180);
    return MotionKernels(p);
}

TFilterKernels Radial(CSoak& s)
{
    TRadialBlurParam p;
    p.strength = s.Int(1, 40);
    p.centreX = s.Int(-20, s.c.document.width + 20);
    p.centreY = s.Int(-20, s.c.document.height + 20);
    return RadialKernels(p);
}

TFilterKernels Mosaic(CSoak& s)
{
    TMosaicParam p;
    p.cellWidth = s.Int(2, 40);
    p.cellHeight = s.Int(2, 40);
    p.mask = s.Chance(50) ? kMosaicByPixel : kMosaicByCell;
    return MosaicKernels(p);
}

TFilterKernels Noise(CSoak& s)
{
    SetNoiseSeed(static_cast<uint32_t>(s.Int(0, 1 << 30)));
    const double strength = s.Int(1, 255);
    const TNoiseChoice choice = s.Chance(50) ? kNoiseGrey : kNoiseRgb;
    return NoiseKernels(strength, choice);
}

// The filters of the dialogs by their names in the undo labels, and whether
// their dialogs offer a cancel.
const struct {
    const char* name;
    TFilterKernels (*kernels)(CSoak&);
    bool cancellable;
} kFilters[] = {
    {"Level", Level, false},         {"Poster", Poster, false},    {"Channel", Channel, false},
    {"Tonecurve", ToneCurve, false}, {"HSV", Hsv, false},          {"Balance", Balance, false},
    {"Gauss", Gauss, true},          {"MotionBlur", Motion, true}, {"RadialBlur", Radial, true},
    {"Mosaic", Mosaic, true},        {"Noise", Noise, true},
};

// One filter with random settings on the active layer, as its dialog
// applies it. Under a selection it changes no pixel the selection leaves
// out (the mosaic by cells takes whole cells by design).
void Filter(CSoak& s)
{
    const auto& filter = kFilters[s.Int(0, static_cast<int>(std::size(kFilters)) - 1)];
    const TFilterKernels kernels = filter.kernels(s);
    const auto before = std::string(filter.name) != "Mosaic" ? s.CopyUnderSelection() : nullptr;
    TFilterOutcome outcome;
    {
        const auto fail = s.RunOutFromHere();
        outcome = ApplyFilter(s.c, filter.name, kernels, filter.cancellable);
        s.RanOut(outcome == TFilterOutcome::kNoMemory);
    }
    if (before && outcome == TFilterOutcome::kApplied) s.CheckUnselectedKept(*before, filter.name);
}

// Concentration lines or the urchin flash, as their dialogs apply them.
void EffectLines(CSoak& s, bool concentration, double centreX, double centreY, const TEffectLineParam& common,
                 const TUniLineParam& uni, double aspect, uint32_t colour, uint32_t seed)
{
    const auto fail = s.RunOutFromHere();
    ApplyEffectLines(s.c, common, seed, colour, FilterLabel(concentration ? "Line" : "Uni"),
                     [&](const TEffectLineParam& p, NRECT& area) {
                         if (concentration) {
                             TConcentLineParam lines;
                             static_cast<TEffectLineParam&>(lines) = p;
                             lines.aspect = aspect;
                             return DrawConcentLines(lines, area, 1.0, centreX, centreY);
                         }
                         TUniLineParam lines = uni;
                         static_cast<TEffectLineParam&>(lines) = p;
                         return DrawUniLines(lines, area, 1.0, centreX, centreY);
                     });
}

void RandomEffectLines(CSoak& s)
{
    TEffectLineParam p;
    p.length = s.Real(0, 1);
    p.width = s.Int(1, 60) * 0.25;
    p.density = s.Real(0.05, 1);
    p.lengthJitter = s.Real(0, 1);
    p.widthJitter = s.Real(0, 1);
    p.spacingJitter = s.Real(0, 1);
    p.antialias = s.Chance(70);
    TUniLineParam uni;
    uni.positionJitter = s.Real(0, 1);
    uni.outsideCut = s.Chance(70);
    uni.insideCut = s.Chance(70);
    const bool concentration = s.Chance(50);
    const double aspect = s.Real(-1, 1), x = s.X(), y = s.Y();
    EffectLines(s, concentration, x, y, p, uni, aspect, s.Colour(), static_cast<uint32_t>(s.Int(0, 1 << 30)));
}

// Colour reduction, which the menu offers only without a selection.
void ColourReduction(CSoak& s)
{
    const int32_t colours = s.Int(2, 256);
    if (IsSelectionActive(s.c.document.GetActiveSelection())) return;
    const auto fail = s.RunOutFromHere();
    s.RanOut(ReduceLayerColours(s.c, colours) == TFilterOutcome::kNoMemory);
}

// What the layer window's alpha protection box does: one step, then the
// change.
void AlphaProtection(CSoak& s)
{
    CMangaLayer* layer = s.Active();
    if (!layer) return;
    s.c.undo.PushLayerProp(s.ActiveIndex(), layer->prop, "Layer Property");
    layer->prop.protectAlpha = !layer->prop.protectAlpha;
}

// A layer of a raster depth, for the filters to work on.
void RasterLayer(CSoak& s)
{
    static constexpr uint8_t kKinds[] = {kLayer1, kLayer8, kLayer32};
    AddLayer(s.c.document, s.c.undo, kKinds[s.Int(0, 2)]);
}

// The edits of the commands and of the filters.
const std::vector<TEditKind>& FilterEditKinds()
{
    static const std::vector<TEditKind> kinds = [] {
        std::vector<TEditKind> k = BaseEditKinds();
        k.push_back({"filter", 30, Filter});
        k.push_back({"effect lines", 6, RandomEffectLines});
        k.push_back({"colour reduction", 3, ColourReduction});
        k.push_back({"alpha protection", 3, AlphaProtection});
        k.push_back({"raster layer", 4, RasterLayer});
        return k;
    }();
    return kinds;
}

// Steps the suite's seeds must reach.
const std::vector<const char*> kMustReach = {
    "Filter (Noise) on 1",     "Filter (Gauss) on 2", "Filter (Mosaic) on 1",
    "Filter (Line) on 0",      "Filter (Uni) on 2",   "Filter (HSV) on 2",
    "Filter (Tonecurve) on 1", "Filter (Uni) on 0",   "Filter (Color Reduction) on 2",
};

TEST(FilterSoak, EveryStateComesBackUnderRandomEditsAndFilters)
{
    SoakSeeds(FilterEditKinds(), {3, 4}, 500, kMustReach);
}

// Each filter with settings of its own seed on the active layer.
template <int kFilter>
void ScriptedFilter(CSoak& s)
{
    s.rng.seed(kFilter);
    const TFilterKernels kernels = kFilters[kFilter].kernels(s);
    const auto fail = s.RunOutFromHere();
    s.RanOut(ApplyFilter(s.c, kFilters[kFilter].name, kernels, kFilters[kFilter].cancellable) ==
             TFilterOutcome::kNoMemory);
}

// Concentration lines or the urchin flash of fixed settings.
template <bool kConcentration>
void ScriptedEffectLines(CSoak& s)
{
    TEffectLineParam p;
    p.density = 0.3;
    TUniLineParam uni;
    EffectLines(s, kConcentration, 120, 90, p, uni, 0.3, 0xFF2030A0u, 5);
}

// Filters, blurs, the mosaic, noise and the effect lines on a moved 32-bit
// layer with and without a selection, with its alpha protected, and on
// 8-bit and 1-bit layers.
const TScriptedEdits& FilterEdits()
{
    static const TScriptedEdits edits = {
        [](CSoak& s) { Line(s, kRenderPen, 10, 50, 220, 90); },
        [](CSoak& s) {
            s.Active()->SetMoveOffset(-30, 20);
            const auto fail = s.RunOutFromHere();
            EditMoveLayer(s.c, nullptr);
        },
        ScriptedFilter<6>,
        ScriptedFilter<9>,
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            EditSelectEllipse(s.c, 150, 120, -100, -80, 100, 80, kCombineReplace);
        },
        ScriptedFilter<3>,
        ScriptedFilter<10>,
        ScriptedFilter<9>,
        ScriptedEffectLines<true>,
        AlphaProtection,
        ScriptedEffectLines<false>,
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            s.RanOut(ConvertActiveLayer(s.c.document, s.c.undo, kLayer8, nullptr) == TLayerResult::kNoMemory);
        },
        ScriptedFilter<0>,
        ScriptedFilter<8>,
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            s.RanOut(ConvertActiveLayer(s.c.document, s.c.undo, kLayer1, nullptr) == TLayerResult::kNoMemory);
        },
        ScriptedFilter<10>,
        ScriptedEffectLines<true>,
    };
    return edits;
}

// Colour reduction of a whole 32-bit layer, apart: it makes many more
// allocations than the others, so each run out of memory takes many passes.
const TScriptedEdits& ReductionEdits()
{
    static const TScriptedEdits edits = {
        [](CSoak& s) { Line(s, kRenderPen, 10, 50, 220, 90); },
        [](CSoak& s) {
            const auto fail = s.RunOutFromHere();
            s.RanOut(ReduceLayerColours(s.c, 16) == TFilterOutcome::kNoMemory);
        },
    };
    return edits;
}

TEST(FilterSoak, FiltersRunningOutOfMemoryAreDoneWholeOrChangeNothing)
{
    for (const TScriptedEdits* edits : {&FilterEdits(), &ReductionEdits()}) EditsRunningOutOfMemory(*edits);
}

TEST(FilterSoak, UndoAndRedoOfFiltersRunningOutOfMemoryChangeNothing)
{
    for (const TScriptedEdits* edits : {&FilterEdits(), &ReductionEdits()}) UndoAndRedoRunningOutOfMemory(*edits);
}

// A mosaic of whole cells, 10 pixels wide and 7 high, over a selection.
void MosaicByCell(CSoak& s)
{
    TMosaicParam p;
    p.cellWidth = 10;
    p.cellHeight = 7;
    p.mask = kMosaicByCell;
    const auto fail = s.RunOutFromHere();
    s.RanOut(ApplyFilter(s.c, "Mosaic", MosaicKernels(p), true) == TFilterOutcome::kNoMemory);
}

TEST(FilterSoak, MosaicCellsPastTheSelectionUndoExactly)
{
    // The selection's tiles start at 128, 128; the cells from the layer's
    // origin start at 120, 126 and are written whole, so the step must
    // hold the pixels left of and above the selection's tiles too.
    const std::string failure = RunSequence({
        [](CSoak& s) { Line(s, kRenderPen, 0, 100, 250, 180); },
        [](CSoak& s) { EditSelectRect(s.c, 128, 128, 60, 40, 60, 40, kCombineReplace); },
        MosaicByCell,
    });
    EXPECT_TRUE(failure.empty()) << failure;
}

}  // namespace
}  // namespace vorn
