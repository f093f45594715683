#pragma once
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TLabel;
class TTrackBar;

// A fixed dialog of the given client size centred on the screen.
void SetUpDialog(TForm* form, const char* name, const char* caption, int width, int height);

// One row of a filter dialog: a caption, a track bar and the label that
// shows its position.
struct TSliderRow {
    TLabel* caption = nullptr;
    TTrackBar* bar = nullptr;
    TLabel* value = nullptr;
};

// What a row holds: caption, range, tick spacing and starting position.
struct TSliderSetup {
    const char* caption;
    int minimum, maximum, frequency, position;
};

// A row at height y of a dialog `width` wide; changes run `onChange`.
TSliderRow AddSliderRow(TForm* form, int y, int width, const TSliderSetup& setup, const TNotifyEvent& onChange);
// Moves the row's three controls right by dx (beside a preview box).
void ShiftRow(const TSliderRow& row, int dx);
// The position in decimal in the row's value label.
void ShowSliderValue(const TSliderRow& row);

// OK and Cancel at the right of a dialog, at height y or at its bottom.
void AddOkCancel(TForm* form, TBitBtn*& ok, TBitBtn*& cancel, int y = -1);

}  // namespace vorn
