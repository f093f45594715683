/*
 * Runs the mosaic dialog, where a cell's width and height can be typed or stepped with arrows.
 * Both ways of editing lead to SizeEdited, which informs the delayed preview and, while the sizes
 * are tied, copies the edited one to the other. Preview and OK make their kernels from the same
 * fields, the preview with cells reduced to its level. The mask choice can be used while the
 * document has an active selection.
 */
#include "filters/gui/filter_mosaic_win.h"

#include <algorithm>

#include "commands/command_frame.h"
#include "document/manga_engine.h"
#include "filters/gui/filter_dialog.h"
#include "filters/gui/slider_row.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "view/manga_event.h"
#include "view/manga_view.h"

namespace vorn {

TFormFilterMosaic* FormFilterMosaic = nullptr;

namespace {

// Shared by the number fields and their arrows, so that typing and stepping keep to the same
// range. Both fields also start at the smallest size.
constexpr int32_t kSmallest = 2, kLargest = 255;

TLabel* AddLabel(TForm* form, int x, int y, const char* caption)
{
    TLabel* label = new TLabel(form);
    label->SetBounds(x, y, 40, 16);
    label->Caption = caption;
    return label;
}

}  // namespace

TFormFilterMosaic::TFormFilterMosaic() : TForm(fsNormal), Delayed(*this, kSettleMs)
{
    SetUpDialog(this, "FormFilterMosaic", "モザイク", 209, 183);
    BorderIcons = false;
    Label1 = AddLabel(this, 12, 16, "幅");
    Label2 = AddLabel(this, 12, 40, "高さ");
    Label3 = AddLabel(this, 128, 16, "pixel");
    Label4 = AddLabel(this, 128, 40, "pixel");
    // The entries refer to the form's own members, so the loop below fills those members directly.
    // The last value tells the handlers which side they serve.
    const struct {
        TEdit*& edit;
        TUpDown*& upDown;
        std::unique_ptr<CNumberField>& field;
        int y;
        bool width;
    } sizes[] = {{EditX, UpDownX, CellX, 12, true}, {EditY, UpDownY, CellY, 36, false}};
    for (const auto& s : sizes) {
        s.edit = new TEdit(this);
        s.edit->SetBounds(56, s.y, 49, 21);
        s.field = std::make_unique<CNumberField>(s.edit, s.edit->Text, kSmallest, kLargest, kSmallest);
        s.upDown = new TUpDown(this);
        s.upDown->Min = kSmallest;
        s.upDown->Max = kLargest;
        s.upDown->Associate = s.edit;
        // The handlers outlive the constructor, while the table does not. They therefore capture
        // these plain copies and not the loop's entry.
        CNumberField* field = s.field.get();
        TUpDown* upDown = s.upDown;
        const bool width = s.width;
        // Brings the arrows' position up to the typed number before a step. After typing 40, the
        // next step starts from 40 and not from an older position.
        upDown->OnChanging = [field, upDown](TObject*) { upDown->Position = field->Value(); };
        upDown->OnClick = [this, width](TObject*) { SizeEdited(width); };
        TakeTypedText(s.edit, [this, width] { SizeEdited(width); });
    }
    CheckBoxSync = new TCheckBox(this);
    CheckBoxSync->SetBounds(12, 68, 160, 17);
    CheckBoxSync->Caption = "幅と高さを一致";
    CheckBoxSync->Checked = true;
    LabelMask = AddLabel(this, 12, 96, "マスク");
    ComboBoxType = new TComboBox(this, csDropDownList);
    ComboBoxType->SetBounds(52, 92, 149, 21);
    ComboBoxType->Items->Add("形状を優先");
    ComboBoxType->Items->Add("標準処理");
    // The item index is compared with the mask modes in Kernels, so the items have to stay in the
    // order of those values.
    ComboBoxType->ItemIndex = kMosaicByCell;
    CheckBoxPreview = new TCheckBox(this);
    CheckBoxPreview->SetBounds(12, 124, 120, 17);
    CheckBoxPreview->Caption = "プレビュー(&P)";
    CheckBoxPreview->Checked = true;
    BitBtn1 = new TBitBtn(this, bkOK);
    BitBtn1->SetBounds(12, 149, 93, 25);
    BitBtn2 = new TBitBtn(this, bkCancel);
    BitBtn2->SetBounds(108, 149, 93, 25);
    Delayed.settings = [this] { return CDelayedPreview::TSettings{double(CellX->Value()), double(CellY->Value())}; };
    Delayed.preview = [this] { Preview(); };
    Delayed.wanted = [this] { return CheckBoxPreview->Checked(); };
    OnShow = [this](TObject*) {
        // The opening preview is drawn directly, without waiting for the delay that follows an
        // edit.
        Delayed.Previewed();
        Preview();
    };
}

TFilterKernels TFormFilterMosaic::Kernels(double scale)
{
    TMosaicParam p;
    // Truncation can bring a small cell to zero, so 1 is the least: 15 at scale 0.5 gives 7, while
    // 2 at scale 0.25 gives 0 and is raised to 1.
    p.cellWidth = std::max(1, static_cast<int32_t>(CellX->Value() * scale));
    p.cellHeight = std::max(1, static_cast<int32_t>(CellY->Value() * scale));
    // An index other than kMosaicByPixel, including none chosen, counts as kMosaicByCell.
    p.mask = ComboBoxType->ItemIndex() == kMosaicByPixel ? kMosaicByPixel : kMosaicByCell;
    return MosaicKernels(p);
}

void TFormFilterMosaic::SizeEdited(bool width)
{
    Delayed.Edited();
    if (!CheckBoxSync->Checked()) return;
    // The side just edited is the source: a width of 30 sets the height to 30, and an edited
    // height sets the width.
    if (width)
        CellY->SetValue(CellX->Value());
    else
        CellX->SetValue(CellY->Value());
}

void TFormFilterMosaic::Preview()
{
    const TCursorHandle previous = BeginWaitCursor();
    PreviewFilterScaled([this](double scale) { return Kernels(scale); });
    EndWaitCursor(previous);
}

void ShowFilterMosaic()
{
    if (!FormFilterMosaic) return;
    TFormFilterMosaic& form = *FormFilterMosaic;
    RunFilterDialog(
        form,
        [&] {
            // Needs no null check, because RunFilterDialog calls this after it has found a
            // document with a view, an engine and an active layer.
            CMangaEvent* document = ActiveFilterDocument();
            const bool selection = IsSelectionActive(document->view->engine->GetActiveSelection());
            // Without a selection there is no mask to choose a treatment for, so both the label
            // and the list are disabled.
            form.LabelMask->Enabled = selection;
            form.ComboBoxType->Enabled = selection;
        },
        [&] {
            form.CellX->Show();
            form.CellY->Show();
            // Scale 1.0 applies the cell sizes as entered, in the layer's own pixels, and the last
            // argument makes the run cancellable.
            ApplyFilterToActiveLayer("Mosaic", form.Kernels(1.0), true);
        });
}

}  // namespace vorn
