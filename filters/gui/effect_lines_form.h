#pragma once
#include <cstdint>
#include <string>

#include "filters/effect_lines.h"
#include "filters/gui/delayed_preview.h"
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TButton;
class TCheckBox;
class TLabel;
class TStatusBar;
class TTrackBar;

// What the comic-effect dialogs share: seven sliders (length, width,
// density, their three jitters and one of the dialog's own), antialias and
// reset, one seed a use, quick previews while a slider moves and a full one
// 0.7 s after the last change, and the apply that paints the strokes in the
// foreground colour through a coverage mask as one undo step.
class TFormEffectLines : public TForm {
public:
    // The slider rows, in order; the last is the dialog's own.
    enum TRow { kLen, kWidth, kDensity, kLenRandom, kWidthRandom, kDensityRandom, kOwnRow, kRows };
    static constexpr uint32_t kSettleMs = 700;
    static constexpr uint32_t kSlowPreviewMs = 150;

    TTrackBar* Bars[kRows];
    TLabel* Values[kRows];
    TCheckBox* CheckBoxAADraw;
    TButton* ButtonReset;
    TBitBtn *BitBtnOk, *BitBtnCancel;
    TStatusBar* StatusBar;
    uint32_t Seed = 0;
    double CentreX = 0, CentreY = 0;  // canvas pixels
    // The full preview after the sliders settle.
    CDelayedPreview Delayed;
    uint32_t LastFullMs = 0;  // how long the last full preview took
    bool Suppress = false;

    // The positions of every slider, as the delayed preview compares them.
    CDelayedPreview::TSettings SliderPositions() const;
    // The generator's common parameters from the sliders.
    TEffectLineParam GetCommonParams() const;
    void UpdateLabels();
    // Strokes into the view's preview image of the layer's depth; quick
    // previews draw one-pixel lines once full previews have been slow.
    void Preview(bool quick);
    // The sliders to their defaults (the antialias box keeps its state).
    virtual void ResetControls();
    // Seed, antialias offer and centre for a new use; the delayed preview
    // starts from the current sliders.
    void PrepareUse();
    // The strokes at full size into a coverage mask, then onto the layer
    // in the foreground colour within the selection as one undo step.
    void Apply();

protected:
    struct TOwnRow {
        const char* name;
        const char* caption;
        int minimum;
    };
    TFormEffectLines(const char* name, const char* caption, int width, int height, const TOwnRow& own);
    // The dialog's generator with the common parameters (and their target)
    // and its own; false on a cancel answer of the progress.
    virtual bool DrawLines(const TEffectLineParam& common, NRECT& area, double scale) = 0;
    virtual std::string UndoName() const = 0;
    void SliderChange(TObject* Sender);
};

}  // namespace vorn
