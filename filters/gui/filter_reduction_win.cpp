/*
 * Runs the colour reduction dialog and then the reduction itself. The count can be typed, picked
 * or stepped, and each way goes through the Colours field. Unlike a filter with a preview, nothing
 * touches the layer until the dialog closes with OK.
 */
#include "filters/gui/filter_reduction_win.h"

#include "commands/edit_change.h"
#include "filters/colour_reduction.h"
#include "filters/gui/filter_dialog.h"
#include "filters/gui/slider_row.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "view/manga_event.h"
#include "view/program_host.h"

namespace vorn {

TFormFilterReduction* FormFilterReduction = nullptr;

namespace {
constexpr int32_t kFewest = 2, kMost = 256;
constexpr const char* kChoices[] = {"256", "64", "32", "16", "4"};
}  // namespace

TFormFilterReduction::TFormFilterReduction() : TForm(fsNormal)
{
    SetUpDialog(this, "FormFilterReduction", "減色", 220, 95);
    BorderIcons = false;
    Label1 = new TLabel(this);
    Label1->SetBounds(16, 24, 32, 16);
    Label1->Caption = "色数";
    // The csDropDown style allows typed counts besides the listed ones, so a number such as 100
    // can be entered.
    ComboBoxColor = new TComboBox(this, csDropDown);
    ComboBoxColor->SetBounds(52, 20, 57, 21);
    for (const char* choice : kChoices) ComboBoxColor->Items->Add(choice);
    Colours = std::make_unique<CNumberField>(ComboBoxColor, ComboBoxColor->Text, kFewest, kMost, kMost);
    UpDown = new TUpDown(this);
    UpDown->SetBounds(109, 20, 17, 21);
    UpDown->Min = kFewest;
    UpDown->Max = kMost;
    UpDown->Position = kMost;
    // A step starts from the count the list shows (or last showed validly).
    UpDown->OnChanging = [this](TObject*) { UpDown->Position = Colours->Value(); };
    // The arrows are not associated with the box, so the new position is written back by hand.
    // From a shown 64, one step up starts at 64 and stores 65.
    UpDown->OnClick = [this](TObject*) { Colours->SetValue(UpDown->Position()); };
    BitBtnOk = new TBitBtn(this, bkOK);
    BitBtnOk->SetBounds(16, 56, 93, 25);
    BitBtnCancel = new TBitBtn(this, bkCancel);
    BitBtnCancel->SetBounds(116, 56, 89, 25);
}

void ShowFilterReduction()
{
    CMangaEvent* document = ActiveFilterDocument();
    // The document is checked before the dialog opens, so the user is not asked for a count that
    // has no use.
    if (!FormFilterReduction || !document) return;
    TFormFilterReduction& form = *FormFilterReduction;
    if (form.ShowModal() != mrOk) return;
    form.Colours->Show();
    // Any outcome other than kApplied ends here, which skips the redraw and the window refresh.
    if (ReduceLayerColours(*document, form.Colours->Value()) != TFilterOutcome::kApplied) return;
    IProgramHost& host = ProgramHost();
    host.RedrawDocument();
    host.UpdateWindows(RefreshForChange(kChangeLayerContent));
}

}  // namespace vorn
