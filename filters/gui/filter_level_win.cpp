/*
 * Runs the levels dialog: two multi-thumb bars hold the settings, and the fields, gamma label,
 * histogram and kernels are derived from them. The constructor makes the controls, FormCreate adds
 * the thumbs, and Reset restores them and counts the layer's histograms before the dialog shows.
 * Mouse events go to both bars, after which the middle input thumb is adjusted and the values, the
 * window and the canvas preview are renewed in that order. FormCreate has to run before anything
 * reads a thumb.
 */
#include "filters/gui/filter_level_win.h"

#include <cstdio>
#include <string>

#include "filters/colour_filters.h"
#include "filters/filter_kernels.h"
#include "filters/gui/filter_dialog.h"
#include "filters/gui/slider_row.h"
#include "filters/gui/slider_thumb.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"

namespace vorn {

TFormFilterLevel* FormFilterLevel = nullptr;

namespace {

constexpr int kSliderX = 44, kInputY = 108, kOutputY = 136, kSliderWidth = 256, kSliderHeight = 21;
constexpr double kInputResets[TFormFilterLevel::kInputThumbs] = {0, 128, 255};
constexpr double kOutputResets[TFormFilterLevel::kOutputThumbs] = {0, 255};
constexpr int kMiddleThumb = 1;
// Compared with the combo box's item index, so the order must match the order in which the
// constructor adds the items.
enum THistogramChoice { kHistogramCombined, kHistogramChannels };

TEdit* AddValueField(TForm* form, int x, int y)
{
    TEdit* edit = new TEdit(form);
    edit->SetBounds(x, y, 34, 21);
    // The fields show values and take no input; the thumbs are where the settings live.
    edit->ReadOnly = true;
    edit->Enabled = false;
    return edit;
}

TLabel* AddLabel(TForm* form, int x, int y, const char* caption)
{
    TLabel* label = new TLabel(form);
    label->SetBounds(x, y, 100, 16);
    label->Caption = caption;
    return label;
}

void SetupSlider(CMultiTrackBar& slider, int y, const double* resets, int count)
{
    slider.SetBounds(kSliderX, y, kSliderWidth, kSliderHeight);
    slider.SetRange(0, 255);
    // Thumbs are numbered in the order they are added, and the rest of the form relies on it:
    // input 0, 1 and 2 are low, middle and high, output 0 and 1 are the two ends.
    for (int i = 0; i < count; ++i) slider.AddValue(resets[i]);
}

// Puts the thumbs back without the ordering rule.
void ResetSlider(CMultiTrackBar& slider, const double* resets, int count)
{
    // The thumbs move one after another, so an intermediate state may be out of order: with the
    // high thumb still at 20, the middle one already goes to 128.
    for (int i = 0; i < count; ++i) slider.SetValueDirect(i, resets[i]);
}

std::string Whole(double value)
{
    // The fraction is cut off, not rounded: 127.9 shows as 127.
    return std::to_string(static_cast<int32_t>(value));
}

}  // namespace

TFormFilterLevel::TFormFilterLevel() : TForm(fsNormal)
{
    SetUpDialog(this, "FormFilterLevel", "レベル補正", 418, 194);
    BorderIcons = false;
    LabelInput = AddLabel(this, 8, kInputY + 2, "入力");
    LabelOutput = AddLabel(this, 8, kOutputY + 2, "出力");
    EditLow = AddValueField(this, 306, kInputY);
    EditMid = AddValueField(this, 342, kInputY);
    EditHigh = AddValueField(this, 378, kInputY);
    EditLow2 = AddValueField(this, 306, kOutputY);
    EditHigh2 = AddValueField(this, 378, kOutputY);
    LabelGamma = AddLabel(this, 306, 84, "ガンマ : ");
    LabelHist = AddLabel(this, 306, 8, "ヒストグラム表示");
    ComboBoxHist = new TComboBox(this, csDropDownList);
    ComboBoxHist->SetBounds(306, 26, 104, 21);
    ComboBoxHist->Items->Add("デフォルト");
    ComboBoxHist->Items->Add("RGB");
    ComboBoxHist->ItemIndex = kHistogramCombined;
    // Another histogram view changes nothing in the filter, so a repaint is enough and no preview
    // is run.
    ComboBoxHist->OnChange = Handler(this, &TFormFilterLevel::FormPaint);
    AddOkCancel(this, BitBtnOk, BitBtnCancel);
    OnCreate = Handler(this, &TFormFilterLevel::FormCreate);
    OnPaint = Handler(this, &TFormFilterLevel::FormPaint);
    OnMouseDown = Handler(this, &TFormFilterLevel::FormMouseDown);
    OnMouseMove = Handler(this, &TFormFilterLevel::FormMouseMove);
    OnMouseUp = Handler(this, &TFormFilterLevel::FormMouseUp);
}

void TFormFilterLevel::FormCreate(TObject*)
{
    SetupSlider(Input, kInputY, kInputResets, kInputThumbs);
    SetupSlider(Output, kOutputY, kOutputResets, kOutputThumbs);
    // Lets the two output thumbs pass each other, which is how the tones are inverted. The input
    // bar is left with its own ordering.
    Output.KeepOrder = false;
    const CImage32 thumb = MakeSliderThumb();
    AddSliderThumbs(Input, thumb);
    AddSliderThumbs(Output, thumb);
    // The output bar shows the tones it maps to: black at the left to white.
    CImage32& ground = Output.Background;
    for (int x = 0; x < ground.width; ++x) {
        // Dividing by the width less one makes the last column reach 255, pure white. In a bar 256
        // pixels wide, column x gets exactly the grey x.
        const uint32_t v = static_cast<uint32_t>(x * 255 / (ground.width - 1));
        ground.FillRect(x, 0, 1, ground.height, 0xFF000000u | v << 16 | v << 8 | v);
    }
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(HistogramImage.Create(kHistogramWidth, kHistogramHeight));
    ShowValues();
}

void TFormFilterLevel::Reset()
{
    // Counted once per opening from the layer itself, so the histogram stays that of the
    // unfiltered picture while the thumbs move.
    if (const CMangaLayer* layer = ActiveFilterLayer()) Histograms.Count(*layer);
    // A dialog closed during a drag (Escape) never saw the button go up; a
    // drag left on would make a thumb follow the bare pointer next time.
    Input.MouseUp();
    Output.MouseUp();
    ResetSlider(Input, kInputResets, kInputThumbs);
    ResetSlider(Output, kOutputResets, kOutputThumbs);
    ShowValues();
}

TFilterLevelParam TFormFilterLevel::GetParam() const
{
    // The arguments follow the thumb numbers: input low, middle and high, then the output pair,
    // which may arrive with the first larger than the second.
    return LevelParamFromThumbs(Input.GetValue(0), Input.GetValue(1), Input.GetValue(2), Output.GetValue(0),
                                Output.GetValue(1));
}

TFilterKernels TFormFilterLevel::Kernels() const
{
    const TFilterLevelParam p = GetParam();
    return LevelKernels(p);
}

void TFormFilterLevel::ShowValues()
{
    EditLow->Text = Whole(Input.GetValue(0));
    EditMid->Text = Whole(Input.GetValue(1));
    EditHigh->Text = Whole(Input.GetValue(2));
    EditLow2->Text = Whole(Output.GetValue(0));
    EditHigh2->Text = Whole(Output.GetValue(1));
    char gamma[32];
    // The gamma is read from the same parameters the kernels are built from, so the label agrees
    // with the filter.
    std::snprintf(gamma, sizeof gamma, "%.2f", GetParam().gamma);
    LabelGamma->Caption = std::string("ガンマ: ") + gamma;
}

void TFormFilterLevel::FormPaint(TObject*)
{
    // Besides answering paint events, this is called directly by the mouse handlers, so that a
    // drag shows at once.
    Input.Paint(Surface());
    Output.Paint(Surface());
    const int low = static_cast<int>(Input.GetValue(0));
    // The upper bound is passed as one past the high thumb: at the resets 0 and 255 the bounds are
    // 0 and 256.
    const int high = static_cast<int>(Input.GetValue(2) + 1);
    if (ComboBoxHist->ItemIndex() == kHistogramChannels)
        DrawHistogramChannels(Histograms.red, Histograms.green, Histograms.blue, HistogramImage, 1.0, low, high);
    else
        DrawHistogram(Histograms.combined, HistogramImage, 1.0, 0xFF000000, low, high);
    HistogramImage.PaintToWindow(Surface(), kHistogramX, kHistogramY);
}

void TFormFilterLevel::MiddleFollows()
{
    // A drag of the middle thumb itself is left alone, since otherwise the gamma could not be set
    // by hand. Output drags do not touch it either.
    if (Input.Dragging && Input.DragIndex != kMiddleThumb) Input.CenterBetween(kMiddleThumb);
}

void TFormFilterLevel::Preview()
{
    PreviewFilter(Kernels());
}

void TFormFilterLevel::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    // Both bars are offered the press, and their Dragging flags then tell which one took it. The
    // middle thumb is adjusted before the values are shown, so fields, window and preview agree.
    Input.MouseDown(X, Y);
    Output.MouseDown(X, Y);
    MiddleFollows();
    ShowValues();
    FormPaint(this);
    Preview();
}

void TFormFilterLevel::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    Input.MouseMove(X, Y);
    Output.MouseMove(X, Y);
    MiddleFollows();
    // Bare pointer movement ends here; going on would filter the preview again with each mouse
    // event.
    if (!Input.Dragging && !Output.Dragging) return;
    ShowValues();
    FormPaint(this);
    Preview();
}

void TFormFilterLevel::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    // Both drags are ended without asking which was on. The last preview then uses the final thumb
    // positions.
    Input.MouseUp();
    Output.MouseUp();
    ShowValues();
    FormPaint(this);
    Preview();
}

void ShowFilterLevel()
{
    if (!FormFilterLevel) return;
    TFormFilterLevel& form = *FormFilterLevel;
    // Reset runs before the dialog shows, so the first paint already has the active layer's
    // histogram and the thumbs at their resets.
    RunFilterDialog(
        form, [&] { form.Reset(); }, [&] { ApplyFilterToActiveLayer("Level", form.Kernels()); });
}

}  // namespace vorn
