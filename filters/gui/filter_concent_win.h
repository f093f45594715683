#pragma once
#include "filters/gui/effect_lines_form.h"
#include "foundation/image32.h"
#include "foundation/image_view.h"

namespace vorn {

class TPaintBox;

// Filter > concentration lines: wedges pointing in at a centre picked on a
// thumbnail of the document, flattened by the aspect slider.
class TFormFilterConcent : public TFormEffectLines {
public:
    static constexpr int kThumbWidth = 200, kThumbHeight = 250;

    TFormFilterConcent();

    TTrackBar* TrackBarAspect;
    TPaintBox* PaintBox;
    CImageView ThumbView;
    CImage32 Thumbnail;
    int32_t ThumbX = 0, ThumbY = 0;
    double Scale = 1.0;  // thumbnail pixels per canvas pixel

    // The document's picture fitted into the box.
    void PrepareThumbnail();
    void DrawThumbnail();
    void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);

protected:
    bool DrawLines(const TEffectLineParam& common, NRECT& area, double scale) override;
    std::string UndoName() const override { return "Line"; }
};

extern TFormFilterConcent* FormFilterConcent;

// The dialog with a new seed; OK records "Filter (Line)".
void ShowFilterConcent();

}  // namespace vorn
