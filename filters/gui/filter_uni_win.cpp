/*
 * Builds the urchin flash dialog on the shared effect line form: one slider row and two check
 * boxes are added, and DrawLines joins their values to the common line parameters. ShowFilterUni
 * runs the dialog through the global form pointer.
 */
#include "filters/gui/filter_uni_win.h"

#include "filters/gui/filter_dialog.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/std_controls.h"

namespace vorn {

TFormFilterUni* FormFilterUni = nullptr;

TFormFilterUni::TFormFilterUni()
    : TFormEffectLines("FormFilterUni", "ウニフラッシュ", 422, 275, {"TrackBarOffsetRandom", "位置の揺れ", 0})
{
    TrackBarOffsetRandom = Bars[kOwnRow];
    const struct {
        // A reference to the member pointer, so the loop below stores each new box in its own
        // field.
        TCheckBox*& box;
        const char* caption;
        int x;
    } boxes[] = {{CheckBoxOutside, "外抜き(&O)", 170}, {CheckBoxInside, "内抜き(&I)", 280}};
    for (const auto& b : boxes) {
        b.box = new TCheckBox(this);
        b.box->SetBounds(b.x, CheckBoxAADraw->Top(), 100, 17);
        b.box->Caption = b.caption;
        b.box->Checked = true;
        // Set after Checked, so the starting state cannot run a preview inside the constructor.
        b.box->OnClick = [this](TObject*) {
            Preview(false);
            Delayed.Previewed();
        };
    }
}

void TFormFilterUni::ResetControls()
{
    TFormEffectLines::ResetControls();
    CheckBoxOutside->Checked = true;
    CheckBoxInside->Checked = true;
}

bool TFormFilterUni::DrawLines(const TEffectLineParam& common, NRECT& area, double scale)
{
    TUniLineParam p;
    static_cast<TEffectLineParam&>(p) = common;
    // The slider counts in hundredths: position 25 gives a jitter of 0.25.
    p.positionJitter = TrackBarOffsetRandom->Position() * 0.01;
    p.outsideCut = CheckBoxOutside->Checked();
    p.insideCut = CheckBoxInside->Checked();
    return DrawUniLines(p, area, scale, CentreX, CentreY);
}

void ShowFilterUni()
{
    if (!FormFilterUni) return;
    TFormFilterUni& form = *FormFilterUni;
    RunFilterDialog(
        form, [&] { form.PrepareUse(); }, [&] { form.Apply(); });
}

}  // namespace vorn
