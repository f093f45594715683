/*
 * Holds the texture being pasted and its settings, and keeps bars, number fields and the picture
 * drag in agreement with them. Input from a control is written to settings first, then shown in
 * the related controls, and then Preview passes it to the function the opener installed. Drags ask
 * for quick previews while they run and a full one at the release. FormCreate has to run before
 * the bars are used, since it gives them their ranges and values, and the opener sets the
 * callbacks before showing the dialog.
 */
#include "toolpanels/gui/texture_property_win.h"

#include <cmath>

#include "foundation/number_text.h"
#include "platform/gui/cursors.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "toolpanels/texture_library.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"

namespace vorn {

// Starts as null, so the texture page tests it before each use.
TFormTextureProperty* FormTextureProperty = nullptr;

namespace {

constexpr TBpp32 kBlack = 0xFF000000u;

template <class T>
T* PlaceControl(T* control, int left, int top, int width, int height)
{
    control->SetBounds(left, top, width, height);
    return control;
}

TLabel* MakeLabel(TWinControl* parent, const char* caption, int left, int top)
{
    auto* label = new TLabel(parent);
    label->Caption = caption;
    label->Left = left;
    label->Top = top;
    return label;
}

// An edit with its up-down control, range and start position.
void MakeStepper(TWinControl* parent, TEdit*& edit, TUpDown*& upDown, int left, int top, int min, int max,
                 int position)
{
    // The up-down sits directly at the edit's right side: with left 150 the edit covers 150 to 190
    // and the up-down starts at 190. Range and edit are set before Position, so the start value
    // falls within the range and appears in the edit.
    edit = PlaceControl(new TEdit(parent), left, top, 40, 21);
    upDown = PlaceControl(new TUpDown(parent), left + 40, top, 16, 21);
    upDown->Min = min;
    upDown->Max = max;
    upDown->Associate = edit;
    upDown->Position = position;
}

// A field whose typed number lay outside its range shows the number taken
// instead, so that it never shows a value the paste does not use.
void ShowTakenNumber(TEdit* edit, int32_t taken)
{
    int32_t typed = 0;
    // Text that is no whole number is left alone, and so is a number that was taken as typed. If
    // 500 was typed and 100 taken, the field changes to 100.
    if (ParseWholeNumber(edit->Text, typed) && typed != taken) edit->Text = std::to_string(taken);
}

}  // namespace

TFormTextureProperty::TFormTextureProperty()
{
    Name = "FormTextureProperty";
    Caption = "テクスチャ貼り付け";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    ClientWidth = 562;
    ClientHeight = 224;
    PaintBox = PlaceControl(new TPaintBox(this), 4, 4, CTexturePasteSource::kPictureWidth,
                     CTexturePasteSource::kPictureHeight);
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    GroupBox = PlaceControl(new TGroupBox(this), 308, 4, 253, 165);
    GroupBox->Caption = "設定";
    LabelDensity = MakeLabel(GroupBox, "濃度", 8, 24);
    PaintBoxFillAlpha = PlaceControl(new TPaintBox(GroupBox), 44, 20, 100, 21);
    MakeStepper(GroupBox, EditFillAlpha, UpDownFillAlpha, 150, 20, 1, 100, 100);
    Label2 = MakeLabel(GroupBox, "%", 210, 24);
    LabelHue = MakeLabel(GroupBox, "色相", 8, 52);
    PaintBoxColor = PlaceControl(new TPaintBox(GroupBox), 44, 48, 100, 21);
    LabelColor = MakeLabel(GroupBox, "0", 150, 52);
    LabelZoom = MakeLabel(GroupBox, "貼り付け倍率", 8, 80);
    MakeStepper(GroupBox, EditZoom, UpDownZoom, 90, 76, 1, 1024, 1);
    LabelBai = MakeLabel(GroupBox, "倍", 150, 80);
    LabelAngle = MakeLabel(GroupBox, "角度", 8, 112);
    PaintBoxDeg = PlaceControl(new TPaintBox(GroupBox), 44, 108, 120, 21);
    MakeStepper(GroupBox, EditDeg, UpDownDeg, 170, 108, -180, 180, 0);
    LabelDeg = MakeLabel(GroupBox, "度", 230, 112);
    LabelX = MakeLabel(GroupBox, "X : 0", 12, 140);
    LabelY = MakeLabel(GroupBox, "Y : 0", 72, 140);
    ButtonReset = PlaceControl(new TButton(GroupBox), 136, 138, 75, 21);
    ButtonReset->Caption = "リセット";
    ButtonReset->OnClick = Handler(this, &TFormTextureProperty::ButtonResetClick);
    BitBtnOk = PlaceControl(new TBitBtn(this, bkOK), 332, 176, 100, 25);
    BitBtnOk->Caption = "貼り付け";
    BitBtnCancel = PlaceControl(new TBitBtn(this, bkCancel), 440, 176, 100, 25);

    TakeTypedText(EditFillAlpha, [this] { EditFillAlphaKeyUp(); });
    TakeTypedText(EditDeg, [this] { EditDegKeyUp(); });
    TakeTypedText(EditZoom, [this] { EditZoomKeyUp(); });
    // An arrow click is taken once the edit shows the stepped value.
    UpDownFillAlpha->OnClick = [this](TObject*) { EditFillAlphaKeyUp(); };
    UpDownDeg->OnClick = [this](TObject*) { EditDegKeyUp(); };
    UpDownZoom->OnClick = [this](TObject*) { EditZoomKeyUp(); };
    PaintBox->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int X, int Y) { PaintBoxMouseDown(X, Y); };
    PaintBox->OnMouseMove = [this](TObject*, TShiftState, int X, int Y) { PaintBoxMouseMove(X, Y); };
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { PaintBoxMouseUp(); };
    PaintBox->OnPaint = [this](TObject*) { PaintPicture(); };
    // Each bar is tied to its settings field by a member pointer, so one set of handlers serves
    // the three.
    BindBar(PaintBoxFillAlpha, densityBar, &TTexturePasteSettings::density);
    BindBar(PaintBoxColor, hueBar, &TTexturePasteSettings::hue);
    BindBar(PaintBoxDeg, angleBar, &TTexturePasteSettings::angle);
    OnCreate = Handler(this, &TFormTextureProperty::FormCreate);
    OnShow = [this](TObject*) {
        // A missing callback or a zoom of 0 means there is no document to drag in, which the
        // cursor shows.
        const bool document = documentZoom && documentZoom() > 0;
        PaintBox->Cursor = document ? crSizeAll : crNo;
    };
    OnPaint = [this](TObject*) {
        PaintPicture();
        PaintBars();
    };
}

void TFormTextureProperty::FormCreate(TObject*)
{
    const struct {
        CMultiTrackBar* bar;
        TPaintBox* box;
        double minimum, maximum, value;
    } bars[] = {{&densityBar, PaintBoxFillAlpha, 0, TTexturePasteSettings::kMaxDensity, 100},
                {&hueBar, PaintBoxColor, 0, TTexturePasteSettings::kMaxHue, 0},
                {&angleBar, PaintBoxDeg, TTexturePasteSettings::kMinAngle, TTexturePasteSettings::kMaxAngle, 0}};
    for (const auto& b : bars) {
        // Bounds start at 0, 0 because each bar is painted on the surface of its own box.
        b.bar->SetBounds(0, 0, b.box->Width(), b.box->Height());
        b.bar->SetRange(b.minimum, b.maximum);
        // The old values go first, so the one added next has index 0, which BindBar and
        // ShowSettings use.
        b.bar->Values.clear();
        b.bar->AddValue(b.value);
    }
    settings = TTexturePasteSettings();
    dragging_ = false;
    // Gives the picture box something to show before a texture is loaded.
    FillTextureChecker(texture.picture);
}

void TFormTextureProperty::BindBar(TPaintBox* box, CMultiTrackBar& bar, double TTexturePasteSettings::*value)
{
    auto take = [this, &bar, value] {
        settings.*value = bar.GetValue(0);
        // The bar goes down to 0 but the number field starts at 1, so the step is cut to a whole
        // number and held at 1 or more: 57.8 gives 57, 0.4 gives 1. The density itself keeps the
        // bar's exact value.
        if (value == &TTexturePasteSettings::density) settings.densityStep = std::max(1, int(settings.density));
        // The cast cuts toward zero: -12.7 gives -12.
        if (value == &TTexturePasteSettings::angle) settings.angleStep = static_cast<int32_t>(settings.angle);
    };
    box->OnMouseDown = [this, &bar, take](TObject*, TMouseButton, TShiftState, int X, int Y) {
        bar.MouseDown(X, Y);
        take();
        PaintBars();
        Preview(true);
        UpdateLabels();
    };
    box->OnMouseMove = [this, &bar, take](TObject*, TShiftState, int X, int Y) {
        // Moves without a pressed button arrive here too and must not change the value.
        if (!bar.Dragging) return;
        bar.MouseMove(X, Y);
        take();
        PaintBars();
        Preview(true);
        UpdateLabels();
    };
    box->OnMouseUp = [this, &bar, take](TObject*, TMouseButton, TShiftState, int, int) {
        // Read before MouseUp, which ends the drag; afterwards a real release could not be told
        // from a stray one.
        const bool was = bar.Dragging;
        bar.MouseUp();
        if (!was) return;
        take();
        // The number fields follow the bar only now, at the release; during the drag just the bars
        // and labels are renewed.
        ShowSettings();
        Preview(false);
    };
    box->OnPaint = [this](TObject*) { PaintBars(); };
}

void TFormTextureProperty::Preview(bool quick)
{
    // No function is set until the first paste, and calling an empty std::function would throw.
    if (onPreview) onPreview(quick);
}

void TFormTextureProperty::PaintBars()
{
    densityBar.Paint(PaintBoxFillAlpha->Surface());
    hueBar.Paint(PaintBoxColor->Surface());
    angleBar.Paint(PaintBoxDeg->Surface());
}

void TFormTextureProperty::PaintPicture()
{
    // Works on a copy, so the outline never gets into the texture's own picture.
    CImageView display(texture.picture.width, texture.picture.height);
    CopyImage32At(display, 0, 0, texture.picture);
    DrawRectOutline32(display, 0, 0, display.width, display.height, kBlack, 196);
    display.PaintToWindow(PaintBox->Surface(), 0, 0);
}

// Writes the settings into the controls without asking for a preview; callers that need one
// request it afterwards. Bars get the exact values, the number fields the whole steps.
void TFormTextureProperty::ShowSettings()
{
    densityBar.SetValueDirect(0, settings.density);
    hueBar.SetValueDirect(0, settings.hue);
    angleBar.SetValueDirect(0, settings.angle);
    UpDownFillAlpha->Position = settings.densityStep;
    UpDownZoom->Position = settings.scale;
    UpDownDeg->Position = settings.angleStep;
    PaintBars();
    UpdateLabels();
}

void TFormTextureProperty::ResetDensityHueScale()
{
    settings.ResetDensityHueScale();
    ShowSettings();
}

void TFormTextureProperty::UpdateLabels()
{
    LabelX->Caption = settings.LabelX();
    LabelY->Caption = settings.LabelY();
    // The hue is cut to a whole number for display: 12.9 shows as 12.
    LabelColor->Caption = std::to_string(static_cast<int32_t>(settings.hue));
    if (degreeText) LabelDeg->Caption = degreeText();
}

void TFormTextureProperty::ButtonResetClick(TObject*)
{
    settings.ResetAll();
    ShowSettings();
    Preview(false);
}

void TFormTextureProperty::EditFillAlphaKeyUp()
{
    // A text that is not accepted ends the handler here, leaving the settings, bar and preview as
    // they were. The arrows of the up-down take this path too.
    if (!settings.TypeDensity(EditFillAlpha->Text)) return;
    ShowTakenNumber(EditFillAlpha, static_cast<int32_t>(settings.density));
    densityBar.SetValueDirect(0, settings.density);
    PaintBars();
    Preview(false);
}

void TFormTextureProperty::EditDegKeyUp()
{
    if (!settings.TypeAngle(EditDeg->Text)) return;
    ShowTakenNumber(EditDeg, settings.angleStep);
    angleBar.SetValueDirect(0, settings.angle);
    PaintBars();
    Preview(false);
}

// Scale has no bar, so the field and the preview are enough.
void TFormTextureProperty::EditZoomKeyUp()
{
    if (!settings.TypeScale(EditZoom->Text)) return;
    ShowTakenNumber(EditZoom, settings.scale);
    Preview(false);
}

void TFormTextureProperty::EndDrags()
{
    // Calls the bars directly and not the handlers of their boxes, so no value is taken and no
    // preview is drawn.
    for (CMultiTrackBar* bar : {&densityBar, &hueBar, &angleBar}) bar->MouseUp();
    dragging_ = false;
}

void TFormTextureProperty::PaintBoxMouseDown(int x, int y)
{
    lastX_ = x;
    lastY_ = y;
    dragging_ = true;
}

void TFormTextureProperty::PaintBoxMouseMove(int x, int y)
{
    if (!dragging_) return;
    // Each move adds the distance from the previous point, not from the press: x going 10, 14, 15
    // gives 4 and then 1. That is why the last point is stored right after.
    settings.DragOffset(x - lastX_, y - lastY_, documentZoom ? documentZoom() : 0.0);
    lastX_ = x;
    lastY_ = y;
    Preview(true);
    UpdateLabels();
}

void TFormTextureProperty::PaintBoxMouseUp()
{
    // A release without a press in the picture, or after EndDrags, asks for no preview.
    if (!dragging_) return;
    dragging_ = false;
    Preview(false);
    UpdateLabels();
}

}  // namespace vorn
