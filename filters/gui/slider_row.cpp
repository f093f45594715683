/*
 * Lays out the common parts of the filter dialogs: the window, the slider rows and the two
 * buttons. SetUpDialog has to run before AddOkCancel, which places the buttons by the form's
 * client size.
 */
#include "filters/gui/slider_row.h"

#include <string>

#include "platform/gui/range_controls.h"
#include "platform/gui/std_controls.h"

namespace vorn {

namespace {
constexpr int kCaptionWidth = 40;
constexpr int kValueWidth = 36;
constexpr int kRowHeight = 28;
constexpr int kButtonWidth = 75, kButtonHeight = 25, kButtonGap = 8;
}  // namespace

void SetUpDialog(TForm* form, const char* name, const char* caption, int width, int height)
{
    form->Name = name;
    form->Caption = caption;
    form->BorderStyle = bsDialog;
    form->Position = poScreenCenter;
    form->ClientWidth = width;
    form->ClientHeight = height;
}

TSliderRow AddSliderRow(TForm* form, int y, int width, const TSliderSetup& setup, const TNotifyEvent& onChange)
{
    TSliderRow row;
    row.caption = new TLabel(form);
    row.caption->SetBounds(8, y + 6, kCaptionWidth, 16);
    row.caption->Caption = setup.caption;
    row.bar = new TTrackBar(form);
    // In a dialog 300 wide the bar runs from 48 to 248, and the value label starts at 256.
    row.bar->SetBounds(8 + kCaptionWidth, y, width - 24 - kCaptionWidth - kValueWidth, kRowHeight);
    row.bar->Min = setup.minimum;
    row.bar->Max = setup.maximum;
    row.bar->Frequency = setup.frequency;
    row.bar->Position = setup.position;
    row.value = new TLabel(form);
    row.value->SetBounds(width - 8 - kValueWidth, y + 6, kValueWidth, 16);
    ShowSliderValue(row);
    // Hooked up last, so filling the row cannot call the handler before the caller has stored the
    // row.
    row.bar->OnChange = onChange;
    return row;
}

void ShiftRow(const TSliderRow& row, int dx)
{
    for (TControl* c :
         {static_cast<TControl*>(row.caption), static_cast<TControl*>(row.bar), static_cast<TControl*>(row.value)})
        c->Left = c->Left() + dx;
}

void ShowSliderValue(const TSliderRow& row)
{
    row.value->Caption = std::to_string(row.bar->Position());
}

void AddOkCancel(TForm* form, TBitBtn*& ok, TBitBtn*& cancel, int y)
{
    // A negative y means the bottom edge: a client height of 200 gives 200 - 25 - 8 = 167.
    if (y < 0) y = form->ClientHeight() - kButtonHeight - kButtonGap;
    const int right = form->ClientWidth() - kButtonGap;
    ok = new TBitBtn(form, bkOK);
    // With a client width of 300, OK starts at 134 and Cancel at 217, 8 pixels apart.
    ok->SetBounds(right - 2 * kButtonWidth - kButtonGap, y, kButtonWidth, kButtonHeight);
    cancel = new TBitBtn(form, bkCancel);
    cancel->SetBounds(right - kButtonWidth, y, kButtonWidth, kButtonHeight);
}

}  // namespace vorn
