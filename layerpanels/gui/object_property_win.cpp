/*
 * Shows one shape object's properties and writes the edited values back, partly while the dialog
 * is still open. LoadFromObject fills the controls, ApplyToProp reads them into a property record,
 * and ApplyLive does the latter for Target and lays the document out again. Releasing the mouse,
 * choosing a colour and clicking the antialiasing box lead to ApplyLive; with Target null it does
 * nothing. The opacity slider is no control of its own: the form paints it and passes it the mouse
 * events. FormCreate must have run before the first load, as it gives the slider its value.
 */
#include "layerpanels/gui/object_property_win.h"

#include "foundation/numeric.h"
#include "layerpanels/dialog_fields.h"
#include "layerpanels/gui/dialog_parts.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "vector/manga_vector.h"
#include "view/program_host.h"

namespace vorn {

TFormObjectProperty* FormObjectProperty = nullptr;

namespace {
constexpr int kSliderX = 72, kSliderY = 36, kSliderWidth = 145, kSliderHeight = 21;
constexpr int kSwatchSide = 21;
}  // namespace

TFormObjectProperty::TFormObjectProperty() : TForm(fsNormal)
{
    SetUpObjectDialog(this, "FormObjectProperty", "オブジェクト属性", 267, 217 + 19);  // the height with the status bar

    LabelName = AddLabel(this, 8, 12, "名前");
    EditName = new TEdit(this);
    EditName->SetBounds(72, 8, 185, 21);
    LabelOpaque = AddLabel(this, 8, 40, "不透明度");
    PaintBoxAlpha = new TPaintBox(this);
    PaintBoxAlpha->SetBounds(kSliderX, kSliderY, kSliderWidth, kSliderHeight);
    // Hidden and disabled, the box leaves this area to the form, which draws the slider and gets
    // the mouse here itself.
    PaintBoxAlpha->Visible = false;
    PaintBoxAlpha->Enabled = false;
    LabelAlpha = AddLabel(this, 224, 40, "100%");
    LabelColor = AddLabel(this, 8, 68, "塗りの色");
    PaintBox = new TPaintBox(this);
    PaintBox->SetBounds(72, 64, kSwatchSide, kSwatchSide);
    CheckBoxAA = new TCheckBox(this);
    CheckBoxAA->SetBounds(104, 66, 150, 17);
    CheckBoxAA->Caption = "アンチエイリアシング";
    CheckBoxAA->Checked = true;

    GroupBox = new TGroupBox(this);
    GroupBox->SetBounds(8, 92, 251, 84);
    GroupBox->Caption = "形状";
    LabelLineWidth = AddLabel(GroupBox, 8, 22, "線幅");
    EditLineWidth = new TEdit(GroupBox);
    EditLineWidth->SetBounds(64, 18, 80, 21);
    EditLineWidth->Text = "1";
    ComboBoxWidth = AddUnitList(GroupBox, 150, 18, 80);
    CheckBoxRound = new TCheckBox(GroupBox);
    CheckBoxRound->SetBounds(8, 50, 60, 17);
    CheckBoxRound->Caption = "丸める";
    LabelFillRoundRate = AddLabel(GroupBox, 76, 52, "曲率");
    EditFillRound = new TEdit(GroupBox);
    EditFillRound->SetBounds(112, 48, 48, 21);
    UpDownFillRound = new TUpDown(GroupBox);
    UpDownFillRound->Min = 0;
    UpDownFillRound->Max = 100;
    UpDownFillRound->Increment = 5;
    UpDownFillRound->Associate = EditFillRound;
    UpDownFillRound->Position = 100;
    LabelFillRoundRatePercent = AddLabel(GroupBox, 182, 52, "%");

    AddOkCancel(this, BitBtnOk, BitBtnCancel, 96, 184);
    StatusBar = AddStatusBar(this);

    OnCreate = Handler(this, &TFormObjectProperty::FormCreate);
    OnActivate = Handler(this, &TFormObjectProperty::FormActivate);
    OnPaint = Handler(this, &TFormObjectProperty::FormPaint);
    OnMouseDown = Handler(this, &TFormObjectProperty::FormMouseDown);
    OnMouseMove = Handler(this, &TFormObjectProperty::FormMouseMove);
    OnMouseUp = Handler(this, &TFormObjectProperty::FormMouseUp);
    PaintBox->OnMouseDown = Handler(this, &TFormObjectProperty::PaintBoxMouseDown);
    PaintBox->OnPaint = [this](TObject*) { PaintSwatch(Swatch, Color, PaintBox); };
    CheckBoxAA->OnClick = Handler(this, &TFormObjectProperty::CheckBoxAAClick);
    TakeTypedText(EditLineWidth, [this] { EditLineWidthKeyUp(); });
    ComboBoxWidth->OnSelect = Handler(this, &TFormObjectProperty::ComboBoxWidthSelect);
}

void TFormObjectProperty::FormCreate(TObject*)
{
    SizeEdit.Attach(EditLineWidth, ComboBoxWidth, nullptr, nullptr);
    SizeEdit.SetX(kUnitPixel, 1, Dpi);
    Color = 0xFFFFFFFF;
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(Swatch.Create(kSwatchSide, kSwatchSide));
    Slider.SetBounds(kSliderX, kSliderY, kSliderWidth, kSliderHeight);
    // The range is that of a byte, so ApplyToProp can cast the value to uint8_t; AddValue makes
    // value 0, the one read and set elsewhere.
    Slider.SetRange(0.0, 255.0);
    Slider.AddValue(0.0);
}

void TFormObjectProperty::LoadFromObject(const CMangaVector& object, int dpi)
{
    const TMangaVectorProp& p = object.prop;
    // Keeps CheckBoxAAClick from passing on the tick set below, which is the object's own and no
    // choice of the person.
    loading_ = true;
    Dpi = dpi;
    SizeEdit.SetX(kUnitPixel, p.lineWidth, dpi);
    EditName->Text = p.name;
    // A dialog closed during a drag (Escape) never saw the button go up; a
    // drag left on would make the opacity follow the bare pointer next time.
    Slider.MouseUp();
    Slider.SetValue(0, p.alpha);
    // A disabled box still carries the stored tick, so ApplyToProp writes the same value back for
    // a rectangle.
    CheckBoxAA->Enabled = p.kind != kVectorRect;
    CheckBoxAA->Checked = p.antialias;
    Color = p.color;
    const bool width = p.HasLineWidth();
    for (TControl* c : {static_cast<TControl*>(LabelLineWidth), static_cast<TControl*>(EditLineWidth),
                        static_cast<TControl*>(ComboBoxWidth)})
        c->Enabled = width;
    const bool round = p.CanRound();
    for (TControl* c : {static_cast<TControl*>(CheckBoxRound), static_cast<TControl*>(LabelFillRoundRate),
                        static_cast<TControl*>(EditFillRound), static_cast<TControl*>(UpDownFillRound),
                        static_cast<TControl*>(LabelFillRoundRatePercent)})
        c->Enabled = round;
    CheckBoxRound->Checked = p.round;
    // Rounded, not cut: 0.29 * 100 can come out just under 29 and would show as 28.
    UpDownFillRound->Position = static_cast<int>(RoundHalfAway(p.roundRate * 100));
    StatusBar->SimpleText = "";
    loading_ = false;
}

void TFormObjectProperty::ApplyToProp(TMangaVectorProp& prop)
{
    prop.alpha = static_cast<uint8_t>(Slider.GetValue(0));
    prop.antialias = CheckBoxAA->Checked;
    prop.color = Color;
    // The property's kind decides again here; a width that is 2.5 pixels after the clamp is stored
    // as 3.
    if (prop.HasLineWidth()) prop.lineWidth = static_cast<int>(RoundHalfAway(ClampLineWidth(SizeEdit.ValueX)));
    // LoadFromObject enabled the box for kinds that can round; for the others the stored rounding
    // stays. A position of 35 becomes 0.35.
    if (CheckBoxRound->Enabled()) {
        prop.round = CheckBoxRound->Checked;
        prop.roundRate = UpDownFillRound->Position() * 0.01;
    }
}

void TFormObjectProperty::Redraw()
{
    PaintSwatch(Swatch, Color, PaintBox);
    Slider.Paint(Surface());
    const std::string percent = AlphaPercentRounded(Slider.GetValue(0));
    // Set when it differs, so dragging within one percent does not renew the label at each mouse
    // move.
    if (LabelAlpha->Caption() != percent) LabelAlpha->Caption = percent;
}

void TFormObjectProperty::ApplyLive()
{
    if (!Target) return;
    // The line width and rounding go along too, so a width typed earlier reaches the object with
    // the next live change.
    ApplyToProp(Target->prop);
    ProgramHost().LayOutDocument();
}

void TFormObjectProperty::FormActivate(TObject*)
{
    EditName->SetFocus();
    EditName->SelectAll();
}

void TFormObjectProperty::FormPaint(TObject*)
{
    Redraw();
}

void TFormObjectProperty::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    Slider.MouseDown(X, Y);
    Redraw();
}

void TFormObjectProperty::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    Slider.MouseMove(X, Y);
    Redraw();
}

void TFormObjectProperty::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    // The position is of no interest: any release on the form ends the drag and applies, even
    // where no drag was going on.
    Slider.MouseUp();
    Redraw();
    ApplyLive();
}

void TFormObjectProperty::PaintBoxMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    // Color is changed in place, so the steps below run whatever the choice was; an unchanged
    // colour is written back as it is.
    ChooseOpaqueColour(this, Color);
    Redraw();
    ApplyLive();
}

void TFormObjectProperty::CheckBoxAAClick(TObject*)
{
    if (!loading_) ApplyLive();
}

void TFormObjectProperty::EditLineWidthKeyUp()
{
    double typed = 0;
    // On a text that is no number the message stays up and SizeEdit is not told, so it keeps its
    // last width for ApplyToProp.
    if (!ReadNumberField(EditLineWidth, LabelLineWidth, StatusBar, typed)) return;
    StatusBar->SimpleText = "";
    SizeEdit.EditXChanged(Dpi);
}

void TFormObjectProperty::ComboBoxWidthSelect(TObject*)
{
    SizeEdit.UnitXChanged(Dpi);
}

}  // namespace vorn
