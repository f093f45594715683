#pragma once
#include "platform/gui/form.h"

namespace vorn {

class TPageControl;
class TStatusBar;
class TStringGrid;
class TTabSheet;
class TTimer;

// The performance-analysis window: the named timing counters in a grid,
// refreshed once a second whether or not the window shows. Its Window menu
// entry stays disabled, so it stays hidden; its place is still kept.
class TFormAnalyze : public TForm {
public:
    static constexpr int kColumns = 3, kRows = 64, kRowHeight = 16;

    TFormAnalyze();

    TStatusBar* StatusBar;
    TPageControl* PageControl;
    TTabSheet* TabSheetClock;
    TStringGrid* StringGrid;
    TTimer* Timer;

    void FormCreate(TObject* Sender);
    // Left edge, bottom at the full-screen client height.
    void ResetPosition();
    void SaveSettings();
    void TimerTimer(TObject* Sender);
};

extern TFormAnalyze* FormAnalyze;

}  // namespace vorn
