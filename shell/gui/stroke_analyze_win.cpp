/*
 * Shows the active document's recorded strokes in a small tool window with a scroll bar and a
 * menu. The strokes belong to each document window's analyser, which is looked up again for every
 * action, so the window follows the active document without keeping a pointer to it. Resizing lays
 * the picture out and then redraws; scrolling and painting only redraw. One table drives both the
 * building of the time menu and its check marks.
 */
#include "shell/gui/stroke_analyze_win.h"

#include "platform/gui/menus.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/gui/menu_helpers.h"
#include "shell/gui/window_place.h"
#include "view/gui/tool_window_place.h"

namespace vorn {

TFormStrokeAnalyze* FormStrokeAnalyze = nullptr;

namespace {

constexpr const char* kSection = "StrokeAnalyzeWindow";
constexpr int kClientWidth = 320, kClientHeight = 240;

// The discard times of the menu, in its order.
struct TDiscardTimeItem {
    // A pointer to member, so one table row can both store the created item in the form and find
    // it again later.
    TMenuItem* TFormStrokeAnalyze::*item;
    const char* caption;
    // Compared for equality with the analyser's timeLimit; 0 is the row that keeps the strokes.
    uint32_t ms;
};
constexpr TDiscardTimeItem kDiscardTimes[] = {
    {&TFormStrokeAnalyze::AnalyzeHoldItem, "破棄しない(&H)", 0},
    {&TFormStrokeAnalyze::Analyze30Item, "30秒", 30000},
    {&TFormStrokeAnalyze::Analyze10Item, "10秒", 10000},
    {&TFormStrokeAnalyze::Analyze3Item, "3秒", 3000},
    {&TFormStrokeAnalyze::Analyze1Item, "1秒", 1000},
};

}  // namespace

TFormStrokeAnalyze::TFormStrokeAnalyze() : TForm(fsStayOnTop)
{
    Name = "FormStrokeAnalyze";
    Caption = "ストローク解析";
    BorderStyle = bsSizeToolWin;
    ClientWidth = kClientWidth;
    ClientHeight = kClientHeight;
    MainMenu1 = new TMainMenu(this);
    AnalyzerItem = AddItem(MainMenu1, "解析(&A)", Handler(this, &TFormStrokeAnalyze::AnalyzerItemClick));
    AnalyzeTimeItem = AddItem(AnalyzerItem, "リスト破棄までの時間(&T)");
    for (const TDiscardTimeItem& t : kDiscardTimes) {
        // The handler keeps its own copy of the row's time, so each item sets its own value: the
        // 30秒 item calls SetDiscardTime(30000).
        this->*t.item = AddItem(AnalyzeTimeItem, t.caption, [this, ms = t.ms](TObject*) { SetDiscardTime(ms); });
    }
    Analyze1Item->Checked = true;  // the analyser's own start
    AnalyzeClearItem = AddItem(AnalyzerItem, "リストの破棄(&C)", Handler(this, &TFormStrokeAnalyze::AnalyzeClearItemClick));
    AnalyzeExportItem = AddItem(AnalyzerItem, "エクスポート(&E)");
    AnalyzeExportItem->Enabled = false;
    ViewItem = AddItem(MainMenu1, "表示(&V)");
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    ScrollBarY = new TScrollBar(this, sbVertical);
    ScrollBarY->Align = alRight;
    ScrollBarY->Enabled = false;
    ScrollBarY->OnChange = [this](TObject*) { Redraw(); };
    PaintBox = new TPaintBox(this);
    PaintBox->Align = alClient;
    PaintBox->OnPaint = [this](TObject*) { Redraw(); };
    // Made after the scroll bar, whose pointer it is given.
    StrokeView = std::make_unique<CMangaViewStroke>(ScrollBarY);
    OnCreate = Handler(this, &TFormStrokeAnalyze::FormCreate);
    OnResize = Handler(this, &TFormStrokeAnalyze::FormResize);
    OnMouseWheelDown = Handler(this, &TFormStrokeAnalyze::FormMouseWheelDown);
    OnMouseWheelUp = Handler(this, &TFormStrokeAnalyze::FormMouseWheelUp);
}

TFormStrokeAnalyze::~TFormStrokeAnalyze()
{
    // The controls outlive the stroke view while Qt takes the window apart.
    OnResize = nullptr;
    // Both handlers end in Redraw, which reads StrokeView. Members are destroyed before the TForm
    // base, so a late scroll or paint would reach a view that is already gone.
    ScrollBarY->OnChange = nullptr;
    PaintBox->OnPaint = nullptr;
}

void TFormStrokeAnalyze::FormCreate(TObject*)
{
    // The test for MainForm comes first because the settings are read from its Config; without it,
    // or without a stored place, the default place is used.
    if (!MainForm || !LoadToolWindowPlace(*this, MainForm->Config, kSection, TPlaceSize::kClient)) ResetPosition();
}

void TFormStrokeAnalyze::ResetPosition() { PlaceAtBottomLeft(*this); }

void TFormStrokeAnalyze::SaveSettings()
{
    if (MainForm) StoreToolWindowPlace(*this, MainForm->Config, kSection, TPlaceSize::kClient);
}

// Null without an active document window. Resize and Draw are handed that null as it is, while the
// menu commands test for it.
CStrokeAnalyzer* TFormStrokeAnalyze::ActiveAnalyzer() const
{
    TMDIChild* child = ActiveDocumentWindow();
    return child ? &child->StrokeAnalyzer : nullptr;
}

void TFormStrokeAnalyze::FormResize(TObject*)
{
    if (!StrokeView || !Visible()) return;
    // The picture gets what the two bars leave: a client area of 320 by 240 with a scroll bar 16
    // wide and a status bar 20 high gives 304 by 220.
    StrokeView->Resize(ActiveAnalyzer(), ClientWidth() - ScrollBarY->Width(), ClientHeight() - StatusBar->Height());
    Redraw();
}

void TFormStrokeAnalyze::Redraw()
{
    if (StrokeView && Visible()) StrokeView->Draw(PaintBox->Surface(), ActiveAnalyzer());
}

void TFormStrokeAnalyze::FormMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)
{
    if (TMDIChild* child = ActiveDocumentWindow())
        child->FormMouseWheelDown(Sender, Shift, MousePos, Handled);
}

void TFormStrokeAnalyze::FormMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)
{
    if (TMDIChild* child = ActiveDocumentWindow())
        child->FormMouseWheelUp(Sender, Shift, MousePos, Handled);
}

void TFormStrokeAnalyze::AnalyzeClearItemClick(TObject*)
{
    CStrokeAnalyzer* analyzer = ActiveAnalyzer();
    if (!analyzer) return;
    analyzer->Clear();
    // The layout depends on the strokes, so emptying the list needs the full resize path; Redraw
    // alone would keep the old layout.
    FormResize(this);
}

// The marks are worked out afresh from the active document, as each analyser has its own limit. A
// limit of 10000 checks only the 10秒 item; with no document window, or a limit outside the table,
// no item is checked.
void TFormStrokeAnalyze::AnalyzerItemClick(TObject*)
{
    const CStrokeAnalyzer* analyzer = ActiveAnalyzer();
    for (const TDiscardTimeItem& t : kDiscardTimes) (this->*t.item)->Checked = analyzer && analyzer->timeLimit == t.ms;
}

// Changes only the active document's analyser and leaves the check marks alone; AnalyzerItemClick
// sets them when it next runs.
void TFormStrokeAnalyze::SetDiscardTime(uint32_t ms)
{
    if (CStrokeAnalyzer* analyzer = ActiveAnalyzer()) analyzer->timeLimit = ms;
}

}  // namespace vorn
