#pragma once
#include <QSize>

#include <string>

#include "foundation/image_view.h"
#include "platform/gui/form.h"
#include "platform/gui/hook_message.h"
#include "toolpanels/tool_options.h"
#include "vector/canvas_info.h"
#include "view/gui/size_edit.h"
#include "view/multi_track_bar.h"

namespace vorn {

class CMangaControl;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TPanel;
class TRadioButton;
class TTimer;
class TUpDown;

// The tool-option window: one panel of options for the current tool. It is
// the only writer of the tool options in the program's tool settings: a
// timer copies every control into them four times a second, shown or not.
// The fill opacity alone is set at once by its slider, edit and arrows.
class TFormControl : public TForm {
public:
    static constexpr int kTopStrip = 32;
    static constexpr int kHookCount = 12;
    static constexpr int kUpdateMs = 250;
    static constexpr int kDefaultLineWidth = 15;

    TFormControl();

    TLabel* LabelTool;
    TLabel *LabelInterpolate, *LabelRedraw, *LabelStampType, *LabelFillAlpha, *LabelFillRoundRate, *LabelRefBucket,
        *LabelThreBucket, *LabelGradType, *LabelGradWrap, *LabelGradFill, *LabelSelectRoundRate, *LabelRefWand,
        *LabelThreWand;
    TPanel* Panels[kToolPanelCount] = {};
    TTimer* TimerUpdate;
    // Brush.
    TComboBox *ComboBoxBrushInt, *ComboBoxBrushCorrect;
    TCheckBox *CheckBoxBrushPress, *CheckBoxBrushAA, *CheckBoxBrushDither;
    // Eraser.
    TCheckBox *CheckBoxErasePressureSize, *CheckBoxErasePressureTrans, *CheckBoxEraseFade, *CheckBoxEraseDither;
    // Stamp and dot pen.
    TComboBox* ComboBoxStamp;
    TPaintBox *PaintBoxStamp, *PaintBoxStamp2;
    TEdit* EditDot;
    TUpDown* UpDownDot;
    TLabel* LabelDot;
    // Shape fills.
    TPaintBox* PaintBoxFillAlpha;
    TEdit* EditFillAlpha;
    TUpDown* UpDownFillAlpha;
    TCheckBox *CheckBoxFillAA, *CheckBoxFillCenter, *CheckBoxFillOddEven, *CheckBoxFillAspect, *CheckBoxFillRound;
    TComboBox* ComboBoxFillRound;
    TUpDown* UpDownFillRound;
    TLabel *LabelFillRoundPercent, *LabelFillWidth;
    TEdit* EditFillWidth;
    TComboBox* ComboBoxFillWidth;
    // Bucket and magic wand.
    TComboBox *ComboBoxBucketType, *ComboBoxWandType;
    TEdit *EditBucketThre, *EditWandThre;
    TUpDown *UpDownBucketThre, *UpDownWandThre;
    // Gradient.
    TComboBox *ComboBoxGradType, *ComboBoxGradWrap, *ComboBoxGradFill;
    TPaintBox* PaintBoxGrad;
    // Selections.
    TCheckBox *CheckBoxSelectAA, *CheckBoxSelectCenter, *CheckBoxSelectOddEven, *CheckBoxSelectAspect,
        *CheckBoxSelectRound;
    TComboBox* ComboBoxSelectRound;
    TUpDown* UpDownSelectRound;
    // Object editing.
    TRadioButton *RadioButtonVertex, *RadioButtonAdd, *RadioButtonDelete, *RadioButtonPick, *RadioButtonWidth;
    TLabel* LabelNoToolOption;

    CSizeEdit lineWidth;
    CMultiTrackBar fillAlphaBar;
    bool wantVisible = true;
    CImageView stampPreview, stampPreview2, gradPreview;
    CHookMessage hooks[kHookCount];
    CImageView toolIcon;  // the tool palette's picture of the current tool

    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormPaint(TObject* Sender);
    void ResetPlacement();
    void SavePlacement();
    // The current tool's panel, shown and enabled, the others hidden.
    void ShowToolPanel();
    // Shows that panel alone, the window sized to it: the panel's size, or
    // what its check boxes or the caption need in the current language.
    void ShowPanel(TToolPanel index);
    // The window's size, frame included, that holds every panel: where it
    // is placed with this room free, no tool's panel covers a neighbour.
    QSize LargestSize();
    void UpdateOptionEnables();
    void UpdatePreviews();
    // The line-width edit read again at the active document's resolution.
    void ApplyLineWidth();
    void PaintToolIcon();
    // The controls copied into the tool settings (the timer's work).
    void CopyToToolSettings(CMangaControl& control);
    void TimerUpdateTimer(TObject* Sender);
    // The opacity from its edit, its arrows and its slider.
    void EditFillAlphaKeyUp();
    void UpDownFillAlphaClick(TObject* Sender);
    void PaintBoxFillAlphaMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PaintBoxFillAlphaMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void PaintBoxFillAlphaMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    // The correction list's next entry, after the last the first (key C).
    void StepBrushCorrection();
    // Without a tablet the pressure boxes are disabled, their ticks kept.
    void EnablePressureOptions(bool tablet);
    // Which panel shows now.
    TToolPanel ShownPanel() const { return shown_; }

private:
    void BuildBrushPanels();
    void BuildShapePanels();
    void BuildOtherPanels();
    // The client width the panel needs (its check boxes widened to their
    // captions on the way).
    int FitPanelWidth(TToolPanel index);
    void ReadSettings();
    // Status-bar word on a number typed into the edit of these arrows.
    void WatchTypedNumber(TEdit* edit, TUpDown* upDown, TLabel* label);
    int CurrentDpi() const;
    // Sets the opacity from a whole percentage, as the arrows do.
    void SetFillAlphaPercent(int percent);
    void PaintFillAlpha();
    void PaintStampPreviews();
    void PaintGradientPreview();
    void ChooseSubTool(uint8_t subTool);
    // What a typed number did, on the main window's status bar.
    void ReportTyped(const std::string& message);
    bool reportedTyped_ = false;
    TToolPanel shown_ = kPanelBrush;
};

extern TFormControl* FormControl;

}  // namespace vorn
