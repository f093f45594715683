/*
 * Runs the dialog that edits one brush: the handlers write straight into the record behind
 * EditedBrush, and Changed then draws the sample stroke and the pressure box again. The caller
 * sets EditedBrush, calls LoadFromBrush and shows the dialog; after OK it calls StoreToBrush,
 * after Cancel it puts its own copy back, and in the end it clears the pointer. While EditedBrush
 * is null the handlers change no brush. Text that is no number is named in the status line and
 * causes no new preview.
 */
#include "toolpanels/gui/brush_design_win.h"

#include "brush/manga_brush.h"
#include "foundation/number_text.h"
#include "foundation/text_convert.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "platform/tick_clock.h"
#include "toolpanels/brush_design.h"

namespace vorn {

TFormBrushDesign* FormBrushDesign = nullptr;

namespace {

// The position in this list is stored as the brush's type and set from it, so the order has to
// match the type numbers.
constexpr const char* kKindNames[] = {"ペン", "消しゴム", "水彩", "エアブラシ", "ふちペン"};
// The size arrows rest in the middle of their range of 0 to 10000 and go back there after each
// click, so their position tells only the direction of a click.
constexpr int kSizeStepsMiddle = 5000;
constexpr TBpp32 kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;
constexpr const char* kNoNumberText = "は数値ではありません";

TLabel* AddLabel(TWinControl* parent, const char* caption, int x, int y)
{
    auto* label = new TLabel(parent);
    label->SetBounds(x, y, 60, 14);
    label->Caption = caption;
    return label;
}

TCheckBox* AddCheckBox(TWinControl* parent, const char* caption, int x, int y)
{
    auto* box = new TCheckBox(parent);
    box->SetBounds(x, y, 110, 18);
    box->Caption = caption;
    return box;
}

}  // namespace

TFormBrushDesign::TFormBrushDesign()
{
    Name = "FormBrushDesign";
    Caption = "ブラシのデザイン";
    BorderStyle = bsDialog;
    BorderIcons = false;
    Position = poMainFormCenter;
    ClientWidth = 408;

    AddLabel(this, "名前", 12, 14);
    EditName = new TEdit(this);
    EditName->SetBounds(64, 10, 150, 21);
    EditName->OnChange = [this](TObject*) {
        if (EditedBrush) EditedBrush->name = EditName->Text();
    };
    AddLabel(this, "スタイル", 12, 42);
    ComboBoxType = new TComboBox(this);
    ComboBoxType->SetBounds(64, 38, 100, 21);
    for (const char* kind : kKindNames) ComboBoxType->Items->Add(kind);
    ComboBoxType->OnSelect = Handler(this, &TFormBrushDesign::ComboBoxTypeSelect);
    BuildSizeFields();
    BuildPressureControls();
    AddLabel(this, "プレビュー", 9, 120);
    PaintBoxPrev = new TPaintBox(this);
    PaintBoxPrev->SetBounds(9, 138, kPreviewWidth, kPreviewHeight);
    PaintBoxPrev->OnPaint = [this](TObject*) { DrawPressureBox(); };
    BitBtn1 = new TBitBtn(this, bkOK);
    BitBtn1->SetBounds(232, 304, 80, 25);
    BitBtn2 = new TBitBtn(this, bkCancel);
    BitBtn2->SetBounds(320, 304, 80, 25);
    // The status line sits below the buttons, empty until a field holds
    // text that is no number.
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    // The buttons end at 304 + 25 = 329, within the 335 rows of kControlsHeight; the status line
    // adds its own height below.
    ClientHeight = kControlsHeight + StatusBar->Height();
    OnShow = Handler(this, &TFormBrushDesign::FormShow);
    // With the whole name selected, typing replaces it at once.
    OnActivate = [this](TObject*) {
        EditName->setFocus();
        EditName->SelectAll();
    };
    OnPaint = [this](TObject*) { DrawPressureBox(); };
}

void TFormBrushDesign::BuildSizeFields()
{
    AddLabel(this, "サイズ", 12, 70);
    EditWidth = new TEdit(this);
    EditWidth->SetBounds(64, 66, 49, 21);
    TakeTypedText(EditWidth, [this] { EditWidthKeyUp(); });
    UpDownSize = new TUpDown(this);
    UpDownSize->SetBounds(114, 66, 16, 21);
    UpDownSize->Min = 0;
    UpDownSize->Max = 10000;
    UpDownSize->Position = kSizeStepsMiddle;
    UpDownSize->OnClick = Handler(this, &TFormBrushDesign::UpDownSizeClick);
    AddLabel(this, "最小幅", 12, 98);
    EditMin = new TEdit(this);
    EditMin->SetBounds(64, 94, 49, 21);
    EditMin->Text = "0";
    TakeTypedText(EditMin, [this] { EditMinKeyUp(); });
    UpDownMin = new TUpDown(this);
    UpDownMin->SetBounds(114, 94, 16, 21);
    UpDownMin->Min = 0;
    UpDownMin->Max = 100;
    // Tied to its field, so setting Position also fills in the text, which LoadFromBrush relies
    // on. The size arrows are not tied, because UpDownSizeClick writes that field itself.
    UpDownMin->Associate = EditMin;
    UpDownMin->OnClick = Handler(this, &TFormBrushDesign::UpDownMinClick);
    AddLabel(this, "%", 134, 98);
}

void TFormBrushDesign::BuildPressureControls()
{
    CheckBoxPressSize = AddCheckBox(this, "筆圧サイズ", 230, 12);
    CheckBoxPressTrans = AddCheckBox(this, "筆圧透明度", 230, 36);
    CheckBoxSoft = AddCheckBox(this, "ソフトエッジ", 230, 60);
    CheckBoxPressSize->OnClick = [this](TObject*) {
        if (EditedBrush) EditedBrush->pressWidth = CheckBoxPressSize->Checked();
        Changed();
    };
    CheckBoxPressTrans->OnClick = [this](TObject*) {
        if (EditedBrush) EditedBrush->pressTrans = CheckBoxPressTrans->Checked();
        Changed();
    };
    CheckBoxSoft->OnClick = [this](TObject*) {
        if (EditedBrush) EditedBrush->softEdge = CheckBoxSoft->Checked();
        Changed();
    };
    AddLabel(this, "筆圧調整", 316, 14);
    PaintBoxPress = new TPaintBox(this);
    PaintBoxPress->SetBounds(316, 32, kPressBox, kPressBox);
    PaintBoxPress->OnPaint = [this](TObject*) { DrawPressureBox(); };
    PaintBoxPress->OnMouseDown = Handler(this, &TFormBrushDesign::PaintBoxPressMouseDown);
    PaintBoxPress->OnMouseMove = Handler(this, &TFormBrushDesign::PaintBoxPressMouseMove);
    PaintBoxPress->OnMouseUp = Handler(this, &TFormBrushDesign::PaintBoxPressMouseUp);
}

TFormBrushDesign::~TFormBrushDesign()
{
    if (FormBrushDesign == this) FormBrushDesign = nullptr;
}

void TFormBrushDesign::LoadFromBrush(const CBrushInfo& brush)
{
    CBrushInfo* edited = EditedBrush;
    EditedBrush = nullptr;  // filling the fields is no edit
    CheckBoxPressSize->Checked = brush.pressWidth != 0;
    CheckBoxPressTrans->Checked = brush.pressTrans != 0;
    CheckBoxSoft->Checked = brush.softEdge != 0;
    // For other kinds the box is greyed but still shows the stored value.
    CheckBoxSoft->Enabled = brush.IsEraser();
    ComboBoxType->ItemIndex = brush.type;
    EditName->Text = brush.name;
    UpDownMin->Position = MinimumPercent(brush.minR);
    EditWidth->Text = DoubleToStringFixed(brush.size, 1);
    StatusBar->SimpleText = "";
    // Put back last, when no field is left to fill; from here on edits reach the brush again.
    EditedBrush = edited;
}

void TFormBrushDesign::StoreToBrush(CBrushInfo& brush)
{
    // Soft edge and pressure control are not taken here, because their handlers have already
    // written them into the edited record.
    brush.pressWidth = CheckBoxPressSize->Checked();
    brush.pressTrans = CheckBoxPressTrans->Checked();
    brush.type = static_cast<int8_t>(ComboBoxType->ItemIndex());
    brush.name = EditName->Text();
    // A typed fraction of a percent is kept as the live edit took it; the
    // arrows' whole-number position stands for text that is no number.
    if (!ApplyTypedMinimum(EditMin->Text(), brush)) brush.minR = UpDownMin->Position() * 0.01;
    ApplyTypedSize(EditWidth->Text(), brush);
}

void TFormBrushDesign::DrawPressureBox()
{
    // The qualified name reaches the free function; without it the name would find this method,
    // which takes no arguments. With no brush the curve is drawn for a control of 1.0.
    vorn::DrawPressureBox(pressView, EditedBrush ? EditedBrush->control : 1.0);
    pressView.PaintToWindow(PaintBoxPress->Surface(), 0, 0);
    // Only copies the last sample stroke to the window; UpdatePreview is what draws a new one.
    previewView.PaintToWindow(PaintBoxPrev->Surface(), 0, 0);
}

void TFormBrushDesign::UpdatePreview()
{
    if (!EditedBrush) return;
    const TCursorHandle previous = BeginWaitCursor();
    previewView.Fill(kWhite);
    // The seed stays the same while the dialog is open, so two samples differ by the edited values
    // and not by the seed.
    CMangaBrush::DrawPreview(EditedBrush, previewView, previewSeed);
    // Drawn after the stroke, so that the stroke cannot cover the frame.
    DrawRectOutline32(previewView, 0, 0, previewView.width, previewView.height, kBlack, 128);
    EndWaitCursor(previous);
}

void TFormBrushDesign::Changed()
{
    // The preview comes first, because DrawPressureBox is what puts both pictures on the window.
    UpdatePreview();
    DrawPressureBox();
}

void TFormBrushDesign::TellNoNumber()
{
    struct TField {
        const TEdit* edit;
        const char* name;
    };
    // Checked in this order, and only the first bad field is named. With "abc" as size and "x" as
    // minimum width the line tells of the size; once that is put right, it tells of the minimum
    // width.
    const TField fields[] = {{EditWidth, "サイズ"}, {EditMin, "最小幅"}};
    for (const TField& f : fields) {
        double v = 0;
        if (ParseDecimal(f.edit->Text(), v)) continue;
        StatusBar->SimpleText = std::string(f.name) + kNoNumberText;
        return;
    }
    StatusBar->SimpleText = "";
}

void TFormBrushDesign::FormShow(TObject*)
{
    UpDownSize->Position = kSizeStepsMiddle;
    // Each opening of the dialog gets a new seed, which then holds until the next one.
    previewSeed = GetTickMs();
    // The caller has set EditedBrush and filled the fields before showing the dialog, so the first
    // sample already shows that brush.
    Changed();
}

void TFormBrushDesign::ComboBoxTypeSelect(TObject*)
{
    if (!EditedBrush) return;
    EditedBrush->type = static_cast<int8_t>(ComboBoxType->ItemIndex());
    // The new kind decides whether soft edge can be chosen, as it does in LoadFromBrush.
    CheckBoxSoft->Enabled = EditedBrush->IsEraser();
    Changed();
}

void TFormBrushDesign::EditWidthKeyUp()
{
    if (!EditedBrush) return;
    const bool isNumber = ApplyTypedSize(EditWidth->Text(), *EditedBrush);
    // Called for good numbers too, since a corrected field has to clear its earlier message.
    TellNoNumber();
    if (isNumber) Changed();
}

void TFormBrushDesign::EditMinKeyUp()
{
    if (!EditedBrush) return;
    const bool isNumber = ApplyTypedMinimum(EditMin->Text(), *EditedBrush);
    TellNoNumber();
    if (isNumber) Changed();
}

void TFormBrushDesign::UpDownSizeClick(TObject*)
{
    // From the middle at 5000 one click leads to 5001 or 4999, giving 1 or -1. Centring again
    // right away keeps the arrows from running into an end of their range.
    const int direction = UpDownSize->Position() >= kSizeStepsMiddle ? 1 : -1;
    UpDownSize->Position = kSizeStepsMiddle;
    if (!EditedBrush) return;
    std::string shown;
    // The step starts from the text in the field, so a size just typed is what gets stepped. Text
    // that is no number stays in the field for the user to correct.
    const bool isNumber = StepTypedSize(EditWidth->Text(), direction, *EditedBrush, shown);
    if (isNumber) EditWidth->Text = shown;
    TellNoNumber();
    if (isNumber) Changed();
}

void TFormBrushDesign::UpDownMinClick(TObject*)
{
    if (!EditedBrush) return;
    // The arrows count whole percents: position 30 gives a minR of 0.3.
    EditedBrush->minR = UpDownMin->Position() * 0.01;
    TellNoNumber();
    Changed();
}

void TFormBrushDesign::PaintBoxPressMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)
{
    pressDragging = Button == mbLeft;
    // A press acts as a first move, so a plain click sets the value too. The left button is added
    // to the state because the move handler insists on it.
    if (pressDragging) PaintBoxPressMouseMove(Sender, TShiftState{Shift.bits | ssLeft}, X, Y);
}

void TFormBrushDesign::PaintBoxPressMouseMove(TObject*, TShiftState Shift, int X, int)
{
    // Positions outside columns 0 to 79 are ignored, so a drag that leaves the box sideways keeps
    // the last value from inside.
    if (!pressDragging || !Shift.Contains(ssLeft) || !EditedBrush || X < 0 || X >= kPressBox) return;
    EditedBrush->control = PressureControlFromX(X, kPressBox);
    // Only the curve follows the drag; the sample stroke, which takes longer, waits for the
    // release.
    DrawPressureBox();
}

void TFormBrushDesign::PaintBoxPressMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    // Draws the sample for the final curve, but only if the left button was pressed in this box.
    if (pressDragging) Changed();
    pressDragging = false;
}

}  // namespace vorn
