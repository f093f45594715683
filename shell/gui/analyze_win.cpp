/*
 * Shows performance counters as rows of name, value and unit. A timer started in the constructor
 * asks AnalyzeRows for the current readings and writes them into the grid, while the window's
 * place is loaded at creation and stored by SaveSettings.
 */
#include "shell/gui/analyze_win.h"

#include "foundation/perf_counters.h"
#include "platform/gui/page_control.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/string_grid.h"
#include "platform/gui/timer.h"
#include "platform/tick_clock.h"
#include "shell/analyze_rows.h"
#include "shell/gui/main.h"
#include "shell/gui/window_place.h"
#include "view/gui/tool_window_place.h"

namespace vorn {

TFormAnalyze* FormAnalyze = nullptr;

namespace {

constexpr const char* kSection = "AnalyzeWindow";
// Starting widths only: the first timer tick widens the name column from 64 to kNameColumnWidth.
constexpr int kColumnWidths[TFormAnalyze::kColumns] = {64, 103, 64};
constexpr int kNameColumnWidth = 120;
constexpr int kRefreshMs = 1000;
constexpr int kMsUnitRow = 1, kClockUnitRow = 8;

}  // namespace

TFormAnalyze::TFormAnalyze() : TForm(fsStayOnTop)
{
    Name = "FormAnalyze";
    Caption = "パフォーマンス解析";
    BorderStyle = bsSizeToolWin;
    ClientWidth = 260;
    ClientHeight = 320;
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    PageControl = new TPageControl(this);
    PageControl->Align = alClient;
    TabSheetClock = new TTabSheet(PageControl);
    TabSheetClock->Caption = "解析";
    StringGrid = new TStringGrid(TabSheetClock);
    StringGrid->Align = alClient;
    StringGrid->ColCount = kColumns;
    StringGrid->RowCount = kRows;
    StringGrid->DefaultRowHeight = kRowHeight;
    for (int c = 0; c < kColumns; ++c) StringGrid->SetColWidth(c, kColumnWidths[c]);
    Timer = new TTimer(this);
    Timer->Interval = kRefreshMs;
    Timer->OnTimer = Handler(this, &TFormAnalyze::TimerTimer);
    // Enabled here and not in a show handler, so ticks do not depend on the window being visible.
    Timer->Enabled = true;
    OnCreate = Handler(this, &TFormAnalyze::FormCreate);
}

void TFormAnalyze::FormCreate(TObject*)
{
    // Falls back to the default place when there is no main window or no stored place could be
    // loaded.
    if (!MainForm || !LoadToolWindowPlace(*this, MainForm->Config, kSection, TPlaceSize::kClient)) ResetPosition();
}

void TFormAnalyze::ResetPosition() { PlaceAtBottomLeft(*this); }

void TFormAnalyze::SaveSettings()
{
    // Must use the same section and size mode as the load in FormCreate.
    if (MainForm) StoreToolWindowPlace(*this, MainForm->Config, kSection, TPlaceSize::kClient);
}

void TFormAnalyze::TimerTimer(TObject*)
{
    StringGrid->SetColWidth(0, kNameColumnWidth);
    StringGrid->SetCell(2, kMsUnitRow, "[ms]");
    StringGrid->SetCell(2, kClockUnitRow, "[clock]");
    // Each row carries its own grid index, so a row absent from the result keeps the text of an
    // earlier tick.
    for (const TAnalyzeRow& r : AnalyzeRows(GetPerfMonitor(), GetAnalyzeLA(), GetTickMs())) {
        StringGrid->SetCell(0, r.row, r.name);
        StringGrid->SetCell(1, r.row, r.value);
    }
}

}  // namespace vorn
