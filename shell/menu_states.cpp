/*
 * Works out which menu items are enabled or checked from a snapshot of the document's state,
 * without touching the document or the menus. A missing document, a busy one or a pending
 * transform cuts each answer short before the layer's kind is looked at. The two toggle functions
 * give the next selection display mode for the caller to store.
 */
#include "shell/menu_states.h"

#include "document/manga_layer.h"
#include "document/manga_select.h"
#include "view/manga_system.h"

namespace vorn {

TSelectMenuState SelectMenuState(const TMenuDocumentState& s)
{
    TSelectMenuState m;
    m.antsChecked = s.selectionDisplay == kSelectionAnts || s.selectionDisplay == kSelectionAntsAndTint;
    m.colorChecked = s.selectionDisplay == kSelectionTint || s.selectionDisplay == kSelectionAntsAndTint;
    m.transformCaption = s.transformPending ? kTextTransformApply : kTextTransformBegin;
    // The check marks and the caption are set before this return, so they are right even with no
    // document open.
    if (!s.document || s.busy) return m;
    // While a transform is pending, its own item is the one enabled here, now captioned to apply
    // it.
    if (s.transformPending) {
        m.transform = true;
        return m;
    }
    const bool raster = s.layerKind != kLayerVector;
    m.all = true;
    m.clear = m.inverse = m.extend = m.shrink = m.gauss = s.hasSelection;
    m.border = s.hasSelection && raster;
    m.transform = raster && s.layerHasTiles;
    // Offered only for a selection that is neither a rectangle nor the whole already.
    m.rect = s.hasSelection && s.selectionState != kSelectRect && s.selectionState != kSelectAll;
    return m;
}

TEditMenuState EditMenuState(const TMenuDocumentState& s, const TEditSources& sources)
{
    TEditMenuState m;
    if (!s.document || s.busy || s.transformPending) return m;
    if (s.layerKind == kLayerVector) {
        m.copy = m.cut = s.vectorObjects > 0;
        m.paste = (sources.image || sources.xml || sources.objects) && !s.layerLocked;
    } else {
        m.copy = true;
        m.cut = s.hasSelection && !s.layerLocked;
        // Copied vector objects count as a source on a vector layer only.
        m.paste = sources.image || sources.xml;
        m.fillTexture = sources.textureChosen && !s.layerLocked;
        m.fill = m.clear = !s.layerLocked;
    }
    // Comes after both branches because it builds on the copy state they set.
    m.copyCombined = m.copy && s.hasSelection;
    return m;
}

namespace {

// Which layer kinds enable each filter item: 1-bit, 8-bit, 32-bit.
struct TFilterRule {
    bool mono, grey, colour;
};
// The row number is the item number: it becomes the bit in EnabledFilterItems and is compared with
// kFilterReduction, so rows must keep the order of the items.
constexpr TFilterRule kFilterRules[kFilterItemCount] = {
    {false, true, true},   // levels
    {false, true, true},   // tone curve
    {false, false, true},  // channel
    {false, false, true},  // hue, saturation, value
    {false, false, true},  // colour balance
    {false, true, true},   // posterize
    {false, false, true},  // colour reduction (also needs no selection)
    {false, true, true},   // Gaussian blur
    {false, true, true},   // motion blur
    {false, true, true},   // radial blur
    {false, true, true},   // mosaic
    {true, true, true},    // noise
    {true, true, true},    // concentration lines
    {true, true, true},    // urchin flash
};

}  // namespace

// Bit i stands for item i. An unlocked 1-bit layer gets the last three items, bits 11 to 13, which
// is 0x3800; a layer of none of the three kinds gets 0.
uint32_t EnabledFilterItems(const TMenuDocumentState& s)
{
    if (s.busy || !s.document || s.transformPending || s.layerLocked) return 0;
    uint32_t bits = 0;
    for (int i = 0; i < kFilterItemCount; ++i) {
        const TFilterRule& r = kFilterRules[i];
        bool on = (s.layerKind == kLayer1 && r.mono) || (s.layerKind == kLayer8 && r.grey) ||
                  (s.layerKind == kLayer32 && r.colour);
        if (i == kFilterReduction) on = on && !s.hasSelection;
        if (on) bits |= 1u << i;
    }
    return bits;
}

// The result always shows something: ants alone give way to the tint, not to an empty display, and
// an unknown mode starts with ants.
int32_t ToggleAntsDisplay(int32_t mode)
{
    switch (mode) {
    case kSelectionAnts: return kSelectionTint;
    case kSelectionTint: return kSelectionAntsAndTint;
    case kSelectionAntsAndTint: return kSelectionTint;
    default: return kSelectionAnts;
    }
}

// Adds the tint to ants alone; any other mode falls back to ants, so switching off a lone tint
// still leaves the selection visible.
int32_t ToggleColorDisplay(int32_t mode)
{
    switch (mode) {
    case kSelectionAnts: return kSelectionAntsAndTint;
    default: return kSelectionAnts;
    }
}

}  // namespace vorn
