#pragma once
#include <cstdint>

#include "foundation/ui_text_id.h"

namespace vorn {

// What the Edit, Select and Filter menus enable, worked out from the document's
// state when each opens; the menu handlers only copy these into the items.

// The state the two menus read.
struct TMenuDocumentState {
    bool document = false;           // a document window is active
    bool transformPending = false;   // a selection transform waits for OK
    bool busy = false;               // the progress window is visible, or a canvas gesture under way
    bool hasSelection = false;       // the active selection's ants have a segment
    uint8_t selectionState = 0;      // kSelectNone .. kSelectAll
    uint8_t layerKind = 0;           // kLayer1 .. kLayerVector
    bool layerLocked = false;
    bool layerHasTiles = false;      // the active raster layer holds a tile
    int32_t selectionDisplay = 1;    // kSelectionAnts .. kSelectionAntsAndTint
    int32_t vectorObjects = 0;       // objects of the active vector layer
};

// The Select menu's items.
struct TSelectMenuState {
    bool all = false, clear = false, inverse = false, extend = false, shrink = false, gauss = false;
    bool rect = false, transform = false, border = false;
    bool antsChecked = false, colorChecked = false;
    uint8_t transformCaption = 0;  // UI text of the transform item
};

// UI texts of the Select > transform item.

// The Select menu for a state: without a document or while busy only the
// two display checks; with a pending transform only the transform item
// (captioned "apply"); else by the selection and the active layer.
TSelectMenuState SelectMenuState(const TMenuDocumentState& s);

// The Filter menu's fourteen items, in menu order.
enum TFilterItem : uint8_t {
    kFilterLevel, kFilterTonecurve, kFilterChannel, kFilterHSV, kFilterBalance, kFilterPoster, kFilterReduction,
    kFilterGauss, kFilterMotion, kFilterRadial, kFilterMosaic, kFilterNoise, kFilterConcent, kFilterUni,
    kFilterItemCount
};

// Bit (1 << item) set for every enabled Filter item: none while busy,
// without a document, with a pending transform or on a locked layer; else
// by the active layer's kind (colour reduction only on a 32-bit layer with
// no selection).
uint32_t EnabledFilterItems(const TMenuDocumentState& s);

// What the clipboard and the brush window offer the Edit menu.
struct TEditSources {
    bool image = false;          // a device-independent bitmap
    bool xml = false;            // plain text that parses as XML
    bool objects = false;        // the private block of copied objects
    bool textureChosen = false;  // the brush window has a texture selected
};

// The Edit items that act on the active layer through the clipboard, the
// fills and clear.
struct TEditMenuState {
    bool cut = false, copy = false, copyCombined = false, paste = false;
    bool fill = false, fillTexture = false, clear = false;
};

// The Edit items for a state: none without a document, while busy or with a
// pending transform. A vector layer copies and cuts its objects when it has
// any and pastes an image, XML or objects unless locked; it never fills or
// clears. A raster layer always copies, cuts a selection unless locked,
// pastes an image or XML, and fills, texture-fills (with a texture chosen)
// and clears unless locked. Copy combined needs copy and a selection.
TEditMenuState EditMenuState(const TMenuDocumentState& s, const TEditSources& sources);

// The selection display after Select > ants or Select > colour mask: one of
// the two displays always stays on (ants 1->2, 2->3, 3->2; colour 1->3,
// 2->1, 3->1). Any other mode gives ants alone.
int32_t ToggleAntsDisplay(int32_t mode);
int32_t ToggleColorDisplay(int32_t mode);

}  // namespace vorn
