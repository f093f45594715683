/*
 * Runs the noise dialog, whose preview lives in its own box and not on the canvas. PreparePreview
 * sets the seed, the colour choice and the box's position for a use. After that each change of
 * strength or choice calls DrawPreview, which builds new kernels from the controls. Dragging shows
 * the plain layer until the button is released.
 */
#include "filters/gui/filter_noise_win.h"

#include <string>

#include "document/manga_layer.h"
#include "filters/filter_kernels.h"
#include "filters/gui/filter_dialog.h"
#include "filters/gui/slider_row.h"
#include "filters/noise.h"
#include "platform/gui/cursors.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/tick_clock.h"

namespace vorn {

TFormFilterNoise* FormFilterNoise = nullptr;

namespace {
constexpr int kPanelSide = 150;
}  // namespace

TFormFilterNoise::TFormFilterNoise() : TForm(fsNormal)
{
    SetUpDialog(this, "FormFilterNoise", "ノイズ", 426, 166);
    PaintBox = new TPaintBox(this);
    PaintBox->SetBounds(8, 8, kPanelSide, kPanelSide);
    PaintBox->Cursor = crHandPoint;
    PaintBox->OnPaint = [this](TObject*) { DrawPreview(true); };
    PaintBox->OnMouseMove = Handler(this, &TFormFilterNoise::PaintBoxMouseMove);
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { DrawPreview(true); };
    const TSliderRow row = AddSliderRow(this, 12, 426 - 160, {"強度", 1, 512, 16, 32}, [this](TObject*) {
        LabelValue->Caption = std::to_string(TrackBar->Position());
        DrawPreview(true);
    });
    ShiftRow(row, 160);
    LabelStrength = row.caption;
    TrackBar = row.bar;
    LabelValue = row.value;
    ComboBox = new TComboBox(this, csDropDownList);
    ComboBox->SetBounds(202, 46, 129, 21);
    // The order of the entries must match TNoiseChoice, because the index is used directly as one
    // of its values here and in Kernels.
    ComboBox->Items->Add("RGB");
    ComboBox->Items->Add("グレースケール");
    ComboBox->ItemIndex = kNoiseRgb;
    ComboBox->OnChange = [this](TObject*) { DrawPreview(true); };
    AddOkCancel(this, BitBtn1, BitBtn2);
    Panel.Create(kPanelSide, kPanelSide);
    OnPaint = [this](TObject*) { DrawPreview(true); };
}

TFilterKernels TFormFilterNoise::Kernels() const
{
    const double strength = TrackBar->Position();
    // An index other than grey, including -1 for no selection, falls back to RGB.
    const TNoiseChoice choice = ComboBox->ItemIndex() == kNoiseGrey ? kNoiseGrey : kNoiseRgb;
    return NoiseKernels(strength, choice);
}

void TFormFilterNoise::PreparePreview()
{
    const CMangaLayer* layer = ActiveFilterLayer();
    if (!layer) return;
    // The seed is set once per use and not in DrawPreview. A new seed at each redraw would change
    // the grain while the user looks around, and the result would differ from the preview.
    SetNoiseSeed(GetTickMs());
    // The choice between channels and grey matters for 32-bit layers alone; on other kinds the
    // list is greyed out but keeps its setting.
    ComboBox->Enabled = layer->kind == kLayer32;
    int32_t x = 0, y = 0;
    PanelInterestPoint(x, y);
    Panel.CentreOn(x, y);
}

// Without an active layer nothing is painted. Passing false hands the panel a null kernel pointer,
// so drags skip the filter.
void TFormFilterNoise::DrawPreview(bool filtered)
{
    const CMangaLayer* layer = ActiveFilterLayer();
    if (!layer) return;
    const TFilterKernels kernels = Kernels();
    Panel.Draw(*layer, filtered ? &kernels : nullptr);
    Panel.Paint(PaintBox->Surface(), 0, 0);
}

void TFormFilterNoise::PaintBoxMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    if (Panel.Drag(Shift, X, Y)) DrawPreview(false);
}

void ShowFilterNoise()
{
    if (!FormFilterNoise) return;
    TFormFilterNoise& form = *FormFilterNoise;
    // Preparation sets the seed that the previews and the applied noise share, so it must not be
    // repeated between the last preview and OK.
    RunFilterDialog(
        form, [&] { form.PreparePreview(); }, [&] { ApplyFilterToActiveLayer("Noise", form.Kernels(), true); });
}

}  // namespace vorn
