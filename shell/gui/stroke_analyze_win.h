#pragma once
#include <cstdint>
#include <memory>

#include "platform/gui/form.h"
#include "shell/gui/manga_view_stroke.h"

namespace vorn {

class TMainMenu;
class TMenuItem;
class TPaintBox;
class TScrollBar;
class TStatusBar;

// The stroke analysis window: the recent strokes of the active document,
// newest at the top, with their pressure, pen turn and number of points.
// The strokes stay in each document window's analyser; the window reads
// them, empties them and sets their discard time. Its Window menu entry
// stays disabled, so it stays hidden; its place is still kept.
class TFormStrokeAnalyze : public TForm {
public:
    TFormStrokeAnalyze();
    ~TFormStrokeAnalyze() override;

    TStatusBar* StatusBar;
    TScrollBar* ScrollBarY;
    TPaintBox* PaintBox;
    TMainMenu* MainMenu1;
    TMenuItem *AnalyzerItem, *AnalyzeTimeItem, *AnalyzeHoldItem, *Analyze30Item, *Analyze10Item, *Analyze3Item,
        *Analyze1Item, *AnalyzeClearItem, *AnalyzeExportItem, *ViewItem;
    std::unique_ptr<CMangaViewStroke> StrokeView;

    // Reads the place from "StrokeAnalyzeWindow", or takes the default one.
    void FormCreate(TObject* Sender);
    // Left edge, bottom at the full-screen client height.
    void ResetPosition();
    void SaveSettings();
    // While shown: lays the picture out for the active document's strokes
    // and redraws.
    void FormResize(TObject* Sender);
    void Redraw();
    // The wheel zooms the active document window.
    void FormMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void FormMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    // Empties the active document's list.
    void AnalyzeClearItemClick(TObject* Sender);
    // Checks the time item of the active document's discard time.
    void AnalyzerItemClick(TObject* Sender);
    // Sets the active document's discard time (ms, 0 never).
    void SetDiscardTime(uint32_t ms);

private:
    CStrokeAnalyzer* ActiveAnalyzer() const;
};

extern TFormStrokeAnalyze* FormStrokeAnalyze;

}  // namespace vorn
