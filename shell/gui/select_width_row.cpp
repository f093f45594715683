#include "shell/gui/select_width_row.h"

#include "document/manga_engine.h"
#include "foundation/number_text.h"
#include "platform/gui/form.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/select_dialog_values.h"

namespace vorn {

namespace {

// A typed number outside the arrows' range gives way to the width taken, so
// that the field never shows a width the command does not use.
void ShowTakenWidth(const TSelectWidthRow& row)
{
    int32_t typed = 0;
    if (!ParseWholeNumber(row.Edit->Text, typed)) return;
    const int32_t taken = row.UpDownPixel->Position();
    if (typed != taken) row.UpDownPixel->Position = taken;
}

}  // namespace

TSelectWidthRow AddSelectWidthRow(TForm* form, int top)
{
    TSelectWidthRow row;
    row.Edit = new TEdit(form);
    row.Edit->SetBounds(12, top, 56, 21);
    row.Edit->Text = "1";
    row.UpDownPixel = new TUpDown(form);
    row.UpDownPixel->SetBounds(68, top, 16, 21);
    row.UpDownPixel->Associate = row.Edit;
    row.UpDownPixel->Min = kMinSelectWidth;
    row.UpDownPixel->Max = kMaxSelectWidth;
    row.UpDownPixel->Position = kMinSelectWidth;
    row.Label1 = new TLabel(form);
    row.Label1->SetBounds(90, top + 3, 36, 14);
    row.Label1->Caption = "pixel";
    row.LabelMm = new TLabel(form);
    row.LabelMm->SetBounds(130, top + 3, 90, 14);
    row.LabelMm->Caption = "( xx mm )";
    // Typing and the arrows both end in a change of the field's text.
    row.Edit->OnChange = [row](TObject*) {
        ShowTakenWidth(row);
        UpdateMmLabel(row);
    };
    return row;
}

void UpdateMmLabel(const TSelectWidthRow& row)
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child || !child->Engine) return;
    row.LabelMm->Caption = WidthMmText(row.UpDownPixel->Position(), child->Engine->dpi);
}

void FocusWidthField(const TSelectWidthRow& row)
{
    row.Edit->SetFocus();
    row.Edit->SelectAll();
}

}  // namespace vorn
