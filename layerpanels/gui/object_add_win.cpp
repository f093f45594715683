/*
 * Asks in a modal dialog for the box of an object to be added. Two CSizeEdit pairs, one for
 * position and one for size, hold the values; a typed text or a new unit is passed to the pair
 * that owns the field, together with the current resolution. AskObjectBox gives that resolution to
 * the form and both pairs before showing it, and after OK it reads the pairs rather than the
 * texts.
 */
#include "layerpanels/gui/object_add_win.h"

#include "layerpanels/dialog_fields.h"
#include "layerpanels/gui/dialog_parts.h"
#include "platform/gui/page_control.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"

namespace vorn {

TFormObjectAdd* FormObjectAdd = nullptr;

TFormObjectAdd::TFormObjectAdd() : TForm(fsNormal)
{
    SetUpObjectDialog(this, "FormObjectAdd", "オブジェクトの追加", 228, 231 + 19);  // the height with the status bar

    PageControl = new TPageControl(this);
    PageControl->SetBounds(4, 4, 220, 186);
    TabSheet = new TTabSheet(PageControl);
    LabelPosition = AddLabel(TabSheet, 8, 8, "位置");
    LabelX = AddLabel(TabSheet, 16, 32, "X");
    EditX = AddEdit(TabSheet, 48, 28, 73, "0");
    ComboBoxX = AddUnitList(TabSheet, 126, 28, 70);
    LabelY = AddLabel(TabSheet, 16, 60, "Y");
    EditY = AddEdit(TabSheet, 48, 56, 73, "0");
    ComboBoxY = AddUnitList(TabSheet, 126, 56, 70);
    LabelSize = AddLabel(TabSheet, 8, 88, "サイズ");
    LabelW = AddLabel(TabSheet, 16, 112, "幅");
    EditW = AddEdit(TabSheet, 48, 108, 73, "100");
    ComboBoxW = AddUnitList(TabSheet, 126, 108, 70);
    LabelH = AddLabel(TabSheet, 16, 140, "高さ");
    EditH = AddEdit(TabSheet, 48, 136, 73, "100");
    ComboBoxH = AddUnitList(TabSheet, 126, 136, 70);

    AddOkCancel(this, BitBtn1, BitBtn2, 60, 198);
    StatusBar = AddStatusBar(this);

    OnCreate = Handler(this, &TFormObjectAdd::FormCreate);
    OnActivate = Handler(this, &TFormObjectAdd::FormActivate);
    // The field is captured by value because the loop variable is gone when the handler runs; the
    // copied pointer tells EditKeyUp which field was typed in.
    for (TEdit* edit : {EditX, EditY, EditW, EditH}) TakeTypedText(edit, [this, edit] { EditKeyUp(edit); });
    for (TComboBox* list : {ComboBoxX, ComboBoxY, ComboBoxW, ComboBoxH})
        list->OnSelect = [this, list](TObject*) { UnitSelect(list); };
}

void TFormObjectAdd::FormCreate(TObject*)
{
    Dpi = 600;
    PositionEdit.Attach(EditX, ComboBoxX, EditY, ComboBoxY);
    SizeEdit.Attach(EditW, ComboBoxW, EditH, ComboBoxH);
    // These sizes match the texts the constructor put into the fields: 0, 0 and 100, 100 in
    // pixels.
    PositionEdit.SetSize(kUnitPixel, kUnitPixel, 0, 0, Dpi);
    SizeEdit.SetSize(kUnitPixel, kUnitPixel, 100, 100, Dpi);
}

void TFormObjectAdd::FormActivate(TObject*)
{
    EditX->SetFocus();
    EditX->SelectAll();
}

// Only the edited field is parsed, and its label goes along for the message. Text that is no
// number returns before a pair is told, so this handler leaves the stored pixels as they were.
void TFormObjectAdd::EditKeyUp(TEdit* edit)
{
    const std::pair<TEdit*, TLabel*> labels[] = {{EditX, LabelX}, {EditY, LabelY}, {EditW, LabelW}, {EditH, LabelH}};
    for (const auto& [field, label] : labels) {
        double typed = 0;
        if (field == edit && !ReadNumberField(edit, label, StatusBar, typed)) return;
    }
    StatusBar->SimpleText = "";
    if (edit == EditX) PositionEdit.EditXChanged(Dpi);
    if (edit == EditY) PositionEdit.EditYChanged(Dpi);
    if (edit == EditW) SizeEdit.EditXChanged(Dpi);
    if (edit == EditH) SizeEdit.EditYChanged(Dpi);
}

void TFormObjectAdd::UnitSelect(TComboBox* list)
{
    if (list == ComboBoxX) PositionEdit.UnitXChanged(Dpi);
    if (list == ComboBoxY) PositionEdit.UnitYChanged(Dpi);
    if (list == ComboBoxW) SizeEdit.UnitXChanged(Dpi);
    if (list == ComboBoxH) SizeEdit.UnitYChanged(Dpi);
}

bool AskObjectBox(TFormObjectAdd* form, const std::string& shape, int dpi, TObjectBox& box)
{
    if (!form) return false;
    form->TabSheet->Caption = shape;
    form->Dpi = dpi;
    // Both pairs need the same resolution as Dpi, which the later edit and unit handlers pass to
    // them.
    form->PositionEdit.SetDpi(dpi);
    form->SizeEdit.SetDpi(dpi);
    form->StatusBar->SimpleText = "";
    if (form->ShowModal() != mrOk) return false;
    // Clamping comes before the cast, since converting a double beyond the range of int is
    // undefined. Within the limits 12.7 becomes 12 and -3.5 becomes -3. The box is written only
    // after OK.
    box.x = static_cast<int>(ClampPosition(form->PositionEdit.ValueX));
    box.y = static_cast<int>(ClampPosition(form->PositionEdit.ValueY));
    box.width = static_cast<int>(ClampLength(form->SizeEdit.ValueX));
    box.height = static_cast<int>(ClampLength(form->SizeEdit.ValueY));
    return true;
}

}  // namespace vorn
