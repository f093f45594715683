/*
 * Runs the posterise dialog around one number, the count of levels. Typing and stepping both end
 * in Preview, which reads the count through Step, builds the kernels and shows them on the canvas.
 * OK goes through the same Kernels method, so the result follows the same count.
 */
#include "filters/gui/filter_poster_win.h"

#include "filters/colour_filters.h"
#include "filters/filter_kernels.h"
#include "filters/gui/filter_dialog.h"
#include "filters/gui/slider_row.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"

namespace vorn {

// While this is null, ShowFilterPoster returns at once.
TFormFilterPoster* FormFilterPoster = nullptr;

namespace {
constexpr int kFewest = 2, kMost = 256;
}  // namespace

TFormFilterPoster::TFormFilterPoster() : TForm(fsNormal)
{
    SetUpDialog(this, "FormFilterPoster", "ポスタリゼーション", 242, 86);
    BorderIcons = false;
    Label1 = new TLabel(this);
    Label1->SetBounds(8, 12, 40, 16);
    Label1->Caption = "階調";
    EditStep = new TEdit(this);
    EditStep->SetBounds(48, 8, 56, 21);
    Step = std::make_unique<CNumberField>(EditStep, EditStep->Text, kFewest, kMost, kFewest);
    UpDownStep = new TUpDown(this);
    UpDownStep->Min = kFewest;
    UpDownStep->Max = kMost;
    UpDownStep->Associate = EditStep;
    // A step starts from the last valid count, whatever the field shows.
    UpDownStep->OnChanging = [this](TObject*) { UpDownStep->Position = Step->Value(); };
    UpDownStep->OnClick = Handler(this, &TFormFilterPoster::Preview);
    CheckBoxPreview = new TCheckBox(this);
    CheckBoxPreview->SetBounds(136, 10, 100, 17);
    CheckBoxPreview->Caption = "プレビュー(&P)";
    CheckBoxPreview->Checked = true;
    AddOkCancel(this, BitBtnOk, BitBtnCancel);
    // Typed text needs its own route to Preview, since the OnClick handler above covers the arrows
    // alone.
    TakeTypedText(EditStep, [this] { Preview(EditStep); });
    OnShow = Handler(this, &TFormFilterPoster::Preview);
    OnActivate = [this](TObject*) {
        // The number is selected on activation, so typing replaces it.
        EditStep->SetFocus();
        EditStep->SelectAll();
    };
}

TFilterKernels TFormFilterPoster::Kernels()
{
    // The count comes from the number field and not from the edit's raw text, so half-typed input
    // does not reach the filter.
    const int32_t levels = Step->Value();
    return PosterKernels(levels);
}

void TFormFilterPoster::Preview(TObject*)
{
    PreviewFilter(Kernels());
}

void ShowFilterPoster()
{
    if (!FormFilterPoster) return;
    TFormFilterPoster& form = *FormFilterPoster;
    // There is no preparation step: the count carries over from the last use, and OnShow starts
    // the first preview.
    RunFilterDialog(form, nullptr, [&] {
        form.Step->Show();
        ApplyFilterToActiveLayer("Poster", form.Kernels());
    });
}

}  // namespace vorn
