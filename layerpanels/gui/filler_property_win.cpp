/*
 * Builds the gradient dialog in code and keeps its swatch in step with the lists. A choice in a
 * list makes ChosenGradient collect the three indices and the two colours, DrawGradientPreview
 * draws that record into the preview image, and PaintPreview copies the image to the paint box.
 * Repaints only copy, so a change of colour or choice made from code needs UpdatePreview first.
 */
#include "layerpanels/gui/filler_property_win.h"

#include "brush/gradient_preview.h"
#include "platform/gui/page_control.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"

namespace vorn {

TFormFillerProperty* FormFillerProperty = nullptr;

namespace {

// Each list's item index is the value of its gradient field.
void FillItems(TComboBox* combo, std::initializer_list<const char*> items)
{
    // New texts also put the choice back to item 0, so field values must be set after the lists
    // are filled.
    combo->Items->Assign(std::vector<std::string>(items.begin(), items.end()));
    combo->ItemIndex = 0;
}

// An item index read as a field value; a list without a choice gives 0.
uint8_t ChoiceOf(const TComboBox* combo)
{
    const int index = combo->ItemIndex;
    // Without the check, an index of -1 would become 255 in the narrowing cast.
    return static_cast<uint8_t>(index < 0 ? 0 : index);
}

}  // namespace

TFormFillerProperty::TFormFillerProperty()
{
    Name = "FormFillerProperty";
    Caption = "塗り設定";
    BorderStyle = bsDialog;
    // Minimised, it would take the main window with it while the program
    // waits for its answer; OK, Cancel and Escape close it.
    BorderIcons = false;
    Position = poScreenCenter;
    ClientWidth = 222;
    ClientHeight = 169;
    PageControl = new TPageControl(this);
    PageControl->SetBounds(0, 0, 221, 113);
    TabSheetGrad = new TTabSheet(PageControl);
    TabSheetGrad->Caption = "グラデーション";
    // The rows hold the addresses of the member pointers, so the loop below stores each new label
    // and list straight into the form's fields.
    struct {
        TLabel** label;
        const char* caption;
        TComboBox** combo;
        int top;
    } rows[] = {{&LabelGradType, "形状", &ComboBoxGradType, 8},
                {&LabelGradWrap, "ラップ", &ComboBoxGradWrap, 32},
                {&LabelGradFill, "塗り", &ComboBoxGradFill, 56}};
    for (const auto& row : rows) {
        *row.label = new TLabel(TabSheetGrad);
        (*row.label)->Caption = row.caption;
        (*row.label)->SetBounds(8, row.top + 4, 40, 14);
        *row.combo = new TComboBox(TabSheetGrad, csDropDownList);
        (*row.combo)->SetBounds(52, row.top, 109, 20);
        (*row.combo)->OnSelect = [this](TObject*) {
            // The order matters: the paint only copies the image that the update has just drawn.
            UpdatePreview();
            PaintPreview();
        };
    }
    // The order of the items is the meaning of the choice: the third shape is stored as 2, so
    // items can't be sorted or inserted without changing the field values.
    FillItems(ComboBoxGradType, {"線形", "円形 ", "円形２"});
    FillItems(ComboBoxGradWrap, {"クランプ", "繰り返し", "ミラー"});
    FillItems(ComboBoxGradFill, {"前景～背景色", "前景色"});
    PaintBoxGrad = new TPaintBox(TabSheetGrad);
    PaintBoxGrad->SetBounds(164, 20, kPreviewSide, kPreviewSide);
    PaintBoxGrad->OnPaint = [this](TObject*) { PaintPreview(); };
    BitBtn1 = new TBitBtn(this, bkOK);
    BitBtn1->SetBounds(16, 120, 90, 25);
    BitBtn2 = new TBitBtn(this, bkCancel);
    BitBtn2->SetBounds(112, 120, 90, 25);
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    // Assigned after the controls are made, because FormCreate reads the three lists through
    // UpdatePreview.
    OnCreate = Handler(this, &TFormFillerProperty::FormCreate);
    OnPaint = [this](TObject*) { PaintPreview(); };
}

void TFormFillerProperty::FormCreate(TObject*)
{
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(preview.Create(kPreviewSide, kPreviewSide));
    // Creation resets both colours, so a caller sets its own afterwards and then calls
    // UpdatePreview.
    previewColor0 = 0xFF000000u;
    previewColor1 = 0xFFFFFFFFu;
    UpdatePreview();
    PaintPreview();
}

TFillerGradient TFormFillerProperty::ChosenGradient() const
{
    TFillerGradient gradient;
    gradient.shape = ChoiceOf(ComboBoxGradType);
    gradient.wrap = ChoiceOf(ComboBoxGradWrap);
    gradient.source = ChoiceOf(ComboBoxGradFill);
    gradient.c0 = previewColor0;
    gradient.c1 = previewColor1;
    return gradient;
}

void TFormFillerProperty::UpdatePreview() { DrawGradientPreview(preview, ChosenGradient()); }

void TFormFillerProperty::PaintPreview() { preview.PaintToWindow(PaintBoxGrad->Surface(), 0, 0); }

void TFormFillerProperty::UseEnglishItems()
{
    // The items keep the order of the Japanese ones, so an index means the same in both languages,
    // but any earlier choice goes back to item 0.
    FillItems(ComboBoxGradType, {"Linear", "Circle", "Circle2"});
    FillItems(ComboBoxGradWrap, {"Clamp", "Repeat", "Mirror"});
    FillItems(ComboBoxGradFill, {"Fore to BG", "Fore"});
}

}  // namespace vorn
