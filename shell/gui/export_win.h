#pragma once
#include "platform/gui/form.h"

namespace vorn {

class TBitBtn;
class TCheckBox;
class TLabel;
class TStatusBar;
class TTrackBar;
struct TExportOptions;

// The options of saving in an exchange format: whether PNG and TGA keep
// transparency, and the JPEG quality.
class TFormExport : public TForm {
public:
    static constexpr int kMinQuality = 5, kMaxQuality = 95, kDefaultQuality = 80;

    TFormExport();

    TCheckBox* CheckBoxAlpha;
    TLabel *LabelJpeg, *LabelJpegValue;
    TTrackBar* TrackBarJpeg;
    TBitBtn *BitBtn1, *BitBtn2;  // OK, Cancel
    TStatusBar* StatusBar;

    // The active document's size in the status bar, as "1200 * 800
    // (32bpp)"; without a document the text stays.
    void UpdateStatus();
};

extern TFormExport* FormExport;

// Fills the dialog from the options (transparency checked as kept and
// enabled only when offered; the quality controls enabled only for a
// quality other than 0, the slider left where it was), shows it and reads
// it back: the kept transparency and the slider's quality. False on Cancel.
bool AskExportOptions(TFormExport& form, TExportOptions& options);

}  // namespace vorn
