/*
 * Checks the layer window's opacity and memory strings against fixed values, and which menu
 * entries are enabled for a given document. Each menu test builds a TLayerRig, sets the active
 * layer, layer properties or selection, and asks the rule functions for a state struct. Small
 * helpers flatten that struct into a string of 0s and 1s, so one comparison covers a whole menu. A
 * null document or a set pending flag is expected to turn every entry off.
 */
#include <gtest/gtest.h>

#include "layer_fixture.h"
#include "layerpanels/layer_menu_rules.h"
#include "layerpanels/layer_window_texts.h"

namespace vorn {
namespace {

TEST(LayerWindowTexts, OpacityTruncatesThePercentage)
{
    // The fraction is dropped, not rounded: 254 * 100 / 255 is 99.6 and reads 99%, so 100% appears
    // at 255 alone.
    const struct {
        int value;
        const char* text;
    } cases[] = {{255, "100%"}, {254, "99%"}, {128, "50%"}, {1, "0%"}, {0, "0%"}};
    for (const auto& c : cases) EXPECT_EQ(OpacityText(c.value), c.text) << c.value;
}

TEST(LayerWindowTexts, MemoryLineShowsTwoDecimalsBelowTenMegabytes)
{
    constexpr int64_t kMiB = 1048576;
    // The byte count picks the format before rounding: one byte under 10 MiB still gets decimals
    // and rounds up to 10.00MB. Zero undo shows none, and the total is cut to whole megabytes, so
    // 20 MiB less a byte reads 19MB.
    const struct {
        int64_t undo, total;
        const char* text;
    } cases[] = {
        {0, 5 * kMiB, "Undo 0MB / Total 5MB"},
        {1, 0, "Undo 0.00MB / Total 0MB"},
        {10 * kMiB - 1, 118 * kMiB + 5, "Undo 10.00MB / Total 118MB"},
        {10 * kMiB, 20 * kMiB - 1, "Undo 10MB / Total 19MB"},
        {3565158, 123731968, "Undo 3.40MB / Total 118MB"},
        {3 * 1024 * kMiB, 5 * 1024 * kMiB, "Undo 3072MB / Total 5120MB"},  // past 2 GiB
    };
    for (const auto& c : cases) EXPECT_EQ(MemoryStatusText(c.undo, c.total), c.text) << c.undo;
}

// The argument order fixes each flag's position, so reordering a list in the helpers below
// invalidates the expected strings.
std::string Bits(std::initializer_list<bool> bits)
{
    std::string out;
    for (bool b : bits) out += b ? '1' : '0';
    return out;
}

std::string LayerMenu(const CMangaEngine* doc, bool pending)
{
    const TLayerMenuState s = LayerMenuState(doc, pending);
    return Bits({s.add, s.copy, s.rasterize, s.property, s.remove});
}
std::string EditMenu(const CMangaEngine* doc, bool pending)
{
    const TLayerEditMenuState s = LayerEditMenuState(doc, pending);
    return Bits({s.combine, s.resize, s.rotate, s.extend, s.shrink});
}
std::string ConvertMenu(const CMangaEngine* doc, bool pending)
{
    const TLayerConvertMenuState s = LayerConvertMenuState(doc, pending);
    return Bits({s.to1, s.to8, s.to32, s.opaque, s.line});
}

// Rig layers: 0 32-bit, 1 8-bit, 2 1-bit, 3 vector. Layer menu: add, copy,
// rasterize, property, delete; Edit: combine, resize, rotate, extend,
// shrink; Convert: 1, 8, 32, opaque, line.
TEST(LayerMenuRules, EveryKindLockedAndUnlocked)
{
    // Combine is 0 throughout because each rig layer sits on one of another kind or on nothing. A
    // lock still leaves add, copy and, for a vector layer, rasterize.
    const struct {
        int active;
        bool locked;
        const char *layer, *edit, *convert;
    } cases[] = {
        {0, false, "11011", "01100", "11011"}, {0, true, "11000", "00000", "00000"},
        {1, false, "11011", "01111", "10100"}, {1, true, "11000", "00000", "00000"},
        {2, false, "11011", "01111", "01100"}, {2, true, "11000", "00000", "00000"},
        {3, false, "11111", "01000", "00000"}, {3, true, "11100", "00000", "00000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << (c.locked ? " locked" : ""));
        TLayerRig rig;
        rig.doc.SetActiveLayer(c.active);
        rig.doc.GetActiveLayer()->prop.locked = c.locked;
        EXPECT_EQ(LayerMenu(&rig.doc, false), c.layer);
        EXPECT_EQ(EditMenu(&rig.doc, false), c.edit);
        EXPECT_EQ(ConvertMenu(&rig.doc, false), c.convert);
        EXPECT_EQ(LayerMenu(&rig.doc, true), "00000");
        EXPECT_EQ(EditMenu(&rig.doc, true), "00000");
        EXPECT_EQ(ConvertMenu(&rig.doc, true), "00000");
    }
    EXPECT_EQ(LayerMenu(nullptr, false), "00000");
    EXPECT_EQ(EditMenu(nullptr, false), "00000");
    EXPECT_EQ(ConvertMenu(nullptr, false), "00000");
}

TEST(LayerMenuRules, MergeDownNeedsAnUnlockedLayerOfTheSameKindAndModeBelow)
{
    TLayerRig rig;
    int32_t index = 0;
    rig.doc.SetActiveLayer(0);
    ASSERT_NE(rig.doc.AddLayer32(&index), nullptr);  // 32-bit over 32-bit
    // Index 0 is the combine flag; the added layer is now active, directly above layer 0.
    EXPECT_EQ(EditMenu(&rig.doc, false)[0], '1');
    rig.doc.GetLayer(0)->prop.mode = kLayerMultiply;
    EXPECT_EQ(EditMenu(&rig.doc, false)[0], '0');
    rig.doc.GetLayer(0)->prop.mode = kLayerNormal;
    rig.doc.GetLayer(0)->prop.locked = true;
    EXPECT_EQ(EditMenu(&rig.doc, false)[0], '0');
    rig.doc.SetActiveLayer(0);
    EXPECT_EQ(EditMenu(&rig.doc, false)[0], '0');  // the bottom layer
}

TEST(LayerMenuRules, ASelectionTakesResizeAndAreaAndAFreeShapeAlsoMirroring)
{
    TLayerRig rig;
    rig.doc.SetActiveLayer(1);
    CMangaSelect& selection = *rig.doc.GetActiveSelection();
    selection.ants.segments.resize(4);
    selection.state = kSelectRect;
    // Without a selection this layer gives 01111; the rectangle leaves only rotate, and the free
    // shape clears that too.
    EXPECT_EQ(EditMenu(&rig.doc, false), "00100");
    selection.state = kSelectShape;
    EXPECT_EQ(EditMenu(&rig.doc, false), "00000");
}

}  // namespace
}  // namespace vorn
