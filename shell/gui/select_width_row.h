#pragma once

namespace vorn {

class TEdit;
class TForm;
class TLabel;
class TUpDown;

// The width row that the grow, shrink, blur and border dialogs share: a
// field with arrow buttons over kMinSelectWidth .. kMaxSelectWidth pixels,
// "pixel", and the width in millimetres at the active document's
// resolution, which follows every change of the field.
struct TSelectWidthRow {
    TEdit* Edit = nullptr;
    TUpDown* UpDownPixel = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* LabelMm = nullptr;
};

// Builds the row on the form with its top at `top`, the field at 1.
TSelectWidthRow AddSelectWidthRow(TForm* form, int top);

// LabelMm for the field's width at the active document's resolution;
// nothing without a document.
void UpdateMmLabel(const TSelectWidthRow& row);

// The form's activate handler: focus the field and select its text.
void FocusWidthField(const TSelectWidthRow& row);

}  // namespace vorn
