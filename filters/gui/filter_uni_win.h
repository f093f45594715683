#pragma once
#include "filters/gui/effect_lines_form.h"

namespace vorn {

// Filter > urchin flash: strokes on the ellipse around the canvas's (or the
// selection's) centre, with pointed ends by the two cut-out boxes.
class TFormFilterUni : public TFormEffectLines {
public:
    TFormFilterUni();

    TTrackBar* TrackBarOffsetRandom;
    TCheckBox *CheckBoxOutside = nullptr, *CheckBoxInside = nullptr;

    void ResetControls() override;

protected:
    bool DrawLines(const TEffectLineParam& common, NRECT& area, double scale) override;
    std::string UndoName() const override { return "Uni"; }
};

extern TFormFilterUni* FormFilterUni;

// The dialog with a new seed; OK records "Filter (Uni)".
void ShowFilterUni();

}  // namespace vorn
