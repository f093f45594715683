#pragma once
#include <cstdint>
#include <string>

namespace vorn {

class CImageView;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;
class TWinControl;

// Small pieces the object dialogs share.

// A label with its caption at a place.
TLabel* AddLabel(TWinControl* parent, int x, int y, const char* caption);
// A pixel, cm, inch unit list at a place, "pixel" chosen.
TComboBox* AddUnitList(TWinControl* parent, int x, int y, int width);
// The swatch filled with the colour and outlined twice in opaque red, then
// copied to the paint box.
void PaintSwatch(CImageView& swatch, uint32_t colour, TPaintBox* box);
// The colour chooser from an ARGB colour; on OK the colour becomes the
// choice, opaque. True on OK.
bool ChooseOpaqueColour(TWinControl* owner, uint32_t& argb);
// Parses the field; when its text is no number the value stays and the
// status bar names the field (by its label's caption). True when parsed.
bool ReadNumberField(const TEdit* edit, const TLabel* label, TStatusBar* status, double& value);
bool ReadNumberText(const std::string& text, const TLabel* label, TStatusBar* status, double& value);

}  // namespace vorn
