#pragma once
#include <cstdint>
#include <string>

namespace vorn {

class CImageView;
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TStatusBar;
class TUpDown;
class TForm;
class TWinControl;

// Small pieces the object dialogs share.

// A fixed dialog centred on the screen, of the client size given.
void SetUpObjectDialog(TForm* form, const char* name, const char* caption, int clientWidth, int clientHeight);
// OK and Cancel side by side from (x, y).
void AddOkCancel(TWinControl* parent, TBitBtn*& ok, TBitBtn*& cancel, int x, int y);
// The one-panel status bar at the bottom, where a dialog names a field
// whose text is no number.
TStatusBar* AddStatusBar(TWinControl* parent);
// An edit field with its text at a place.
TEdit* AddEdit(TWinControl* parent, int x, int y, int width, const char* text);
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
// The position a stepper shows for a value in its own units: rounded half
// away from zero and held to the stepper's range.
int StepperPosition(const TUpDown& field, double value);

}  // namespace vorn
