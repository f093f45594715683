/*
 * Makes the shared pieces of the object dialogs: the builders create a control on the parent they
 * are given, place it and hand back a pointer so the dialog can go on setting it up. Colours pass
 * through the chooser in its own byte order and come back opaque. Typed text goes from
 * ReadNumberField through ReadNumberText, which reports a bad number in the status bar instead of
 * raising an error.
 */
#include "layerpanels/gui/dialog_parts.h"

#include <algorithm>

#include "foundation/image_view.h"
#include "foundation/numeric.h"
#include "layerpanels/dialog_fields.h"
#include "platform/gui/form.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/strings.h"
#include "platform/gui/text_controls.h"
#include "view/gui/system_pickers.h"

namespace vorn {

namespace {
constexpr uint32_t kSwatchOutline = 0xFFFF0000;

// ARGB and the colour chooser's 0x00BBGGRR.
uint32_t ToBgr(uint32_t argb)
{
    // Red and blue trade places, green stays and alpha is dropped: 0xFF112233 becomes 0x00332211.
    return (argb >> 16 & 0xFF) | (argb & 0xFF00) | (argb & 0xFF) << 16;
}
uint32_t FromBgr(uint32_t bgr)
{
    // The chooser's value carries no alpha, so full alpha is put in: 0x00332211 becomes
    // 0xFF112233.
    return 0xFF000000u | (bgr & 0xFF) << 16 | (bgr & 0xFF00) | (bgr >> 16 & 0xFF);
}
}  // namespace

void SetUpObjectDialog(TForm* form, const char* name, const char* caption, int clientWidth, int clientHeight)
{
    form->Name = name;
    form->Caption = caption;
    form->BorderStyle = bsDialog;
    form->Position = poScreenCenter;
    form->ClientWidth = clientWidth;
    form->ClientHeight = clientHeight;
}

void AddOkCancel(TWinControl* parent, TBitBtn*& ok, TBitBtn*& cancel, int x, int y)
{
    constexpr int kWidth = 75, kHeight = 25, kGap = 10;
    ok = new TBitBtn(parent, bkOK);
    ok->SetBounds(x, y, kWidth, kHeight);
    cancel = new TBitBtn(parent, bkCancel);
    cancel->SetBounds(x + kWidth + kGap, y, kWidth, kHeight);
}

TStatusBar* AddStatusBar(TWinControl* parent)
{
    TStatusBar* bar = new TStatusBar(parent);
    bar->SimplePanel = true;
    bar->Align = alBottom;
    return bar;
}

TEdit* AddEdit(TWinControl* parent, int x, int y, int width, const char* text)
{
    TEdit* edit = new TEdit(parent);
    edit->SetBounds(x, y, width, 21);
    edit->Text = text;
    return edit;
}

TLabel* AddLabel(TWinControl* parent, int x, int y, const char* caption)
{
    TLabel* label = new TLabel(parent);
    label->Left = x;
    label->Top = y;
    label->Caption = caption;
    return label;
}

TComboBox* AddUnitList(TWinControl* parent, int x, int y, int width)
{
    TComboBox* list = new TComboBox(parent, csDropDownList);
    list->SetBounds(x, y, width, 21);
    for (const char* unit : {"pixel", "cm", "inch"}) list->Items->Add(unit);
    list->ItemIndex = 0;
    return list;
}

void PaintSwatch(CImageView& swatch, uint32_t colour, TPaintBox* box)
{
    swatch.Fill(colour);
    DrawRectOutline32(swatch, 0, 0, swatch.width, swatch.height, kSwatchOutline, 255);
    // One pixel further in and two pixels smaller each way, so it lies inside the first outline
    // and the border is two pixels thick.
    DrawRectOutline32(swatch, 1, 1, swatch.width - 2, swatch.height - 2, kSwatchOutline, 255);
    if (box) swatch.PaintToWindow(box->Surface(), 0, 0);
}

bool ChooseOpaqueColour(TWinControl* owner, uint32_t& argb)
{
    uint32_t bgr = ToBgr(argb);
    // A cancelled chooser leaves argb untouched, its alpha included; only OK forces it opaque.
    if (!ChooseColorDialog(owner ? owner->OwnerForm() : nullptr, 0, bgr)) return false;
    argb = FromBgr(bgr);
    return true;
}

bool ReadNumberText(const std::string& text, const TLabel* label, TStatusBar* status, double& value)
{
    if (ParseFieldNumber(text, value)) return true;
    // Without a label the message gets an empty name; without a status bar the failure shows only
    // in the result.
    if (status) status->SimpleText = NotANumberMessage(label ? label->Caption() : std::string());
    return false;
}

bool ReadNumberField(const TEdit* edit, const TLabel* label, TStatusBar* status, double& value)
{
    return ReadNumberText(edit->Text(), label, status, value);
}

int StepperPosition(const TUpDown& field, double value)
{
    // The value is clamped while still a double, so a huge one is in range before the cast to int:
    // with a range of 0 to 100, 2.5 gives 3 and 1e12 gives 100.
    return static_cast<int>(std::clamp(RoundHalfAway(value), double(field.Min()), double(field.Max())));
}

}  // namespace vorn
