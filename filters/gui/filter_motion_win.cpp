/*
 * Runs the motion blur dialog. The slider and the dial set a strength and an angle, which Kernels
 * turns into a blur for three uses: the dialog's own box, the delayed canvas preview and the final
 * result. DrawPanels repaints both the box and the dial, so the handlers end in it after changing
 * state. Its argument picks the blurred or the plain picture: drags ask for the plain one and the
 * mouse release brings the blur back. ShowFilterMotion ties the opening, the centring of the box
 * and the OK step together.
 */
#include "filters/gui/filter_motion_win.h"

#include <cmath>
#include <string>

#include "brush/dab_disc.h"
#include "filters/filter_kernels.h"
#include "filters/gui/filter_dialog.h"
#include "filters/gui/slider_row.h"
#include "filters/line_blurs.h"
#include "foundation/numeric.h"
#include "platform/gui/cursors.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/std_controls.h"

namespace vorn {

// While this is null, ShowFilterMotion returns without doing anything.
TFormFilterMotion* FormFilterMotion = nullptr;

namespace {
constexpr int kPanelSide = 150, kDialSide = 64;
constexpr TBpp32 kDialDisc = 0xFFA0A0A0, kBlack = 0xFF000000;
}  // namespace

TFormFilterMotion::TFormFilterMotion() : TForm(fsNormal), Delayed(*this, kSettleMs)
{
    SetUpDialog(this, "FormFilterMotion", "移動ぼかし", 415, 174);
    PaintBox = new TPaintBox(this);
    PaintBox->SetBounds(8, 8, kPanelSide, kPanelSide);
    PaintBox->Cursor = crHandPoint;
    PaintBox->OnPaint = [this](TObject*) { DrawPanels(true); };
    PaintBox->OnMouseMove = Handler(this, &TFormFilterMotion::PaintBoxMouseMove);
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { DrawPanels(true); };
    LabelDir = new TLabel(this);
    LabelDir->SetBounds(168, 12, 40, 16);
    LabelDir->Caption = "方向";
    PaintBoxDir = new TPaintBox(this);
    PaintBoxDir->SetBounds(216, 8, kDialSide, kDialSide);
    PaintBoxDir->OnPaint = [this](TObject*) { DrawPanels(true); };
    // A press is passed on as a move with the left button marked as held, so a single click turns
    // the dial without any dragging.
    PaintBoxDir->OnMouseDown = [this](TObject* s, TMouseButton, TShiftState shift, int X, int Y) {
        shift.bits |= ssLeft;
        PaintBoxDirMouseMove(s, shift, X, Y);
    };
    PaintBoxDir->OnMouseMove = Handler(this, &TFormFilterMotion::PaintBoxDirMouseMove);
    PaintBoxDir->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { DrawPanels(true); };
    // The callback uses TrackBarStrength and LabelStrengthValue, which are assigned further down
    // from the returned row, so it must not run before those assignments.
    const TSliderRow row = AddSliderRow(this, 80, 415 - 160, {"強さ", 1, 128, 16, kStartStrength}, [this](TObject*) {
        LabelStrengthValue->Caption = std::to_string(GetStrength());
        Delayed.Edited();
        DrawPanels(true);
    });
    // The row sits right of the box.
    ShiftRow(row, 160);
    LabelStrength = row.caption;
    TrackBarStrength = row.bar;
    LabelStrengthValue = row.value;
    CheckBoxPreview = new TCheckBox(this);
    CheckBoxPreview->SetBounds(168, 114, 120, 17);
    CheckBoxPreview->Caption = "プレビュー(&P)";
    AddOkCancel(this, BitBtn1, BitBtn2);
    // These are the same two values that Kernels reads. A new control that changes the blur has to
    // be added here as well as there.
    Delayed.settings = [this] { return CDelayedPreview::TSettings{Angle, double(GetStrength())}; };
    Delayed.preview = [this] { Preview(); };
    Delayed.wanted = [this] { return CheckBoxPreview->Checked(); };
    Panel.Create(kPanelSide, kPanelSide);
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(DialView.Create(kDialSide, kDialSide));
    OnShow = Handler(this, &TFormFilterMotion::FormShow);
    OnPaint = [this](TObject*) { DrawPanels(true); };
}

int TFormFilterMotion::GetStrength() const
{
    return TrackBarStrength->Position();
}

// Only the length follows the scale; a direction is the same at any zoom. A strength of 16 at
// scale 0.5 gives a length of 8, which keeps the blur in proportion on a reduced view.
TFilterKernels TFormFilterMotion::Kernels(double scale) const
{
    TMotionBlurParam p;
    p.length = GetStrength() * scale;
    p.angle = Angle;
    return MotionKernels(p);
}

void TFormFilterMotion::CentreOnLayer()
{
    int32_t x = 0, y = 0;
    PanelInterestPoint(x, y);
    Panel.CentreOn(x, y);
}

// With blur false the panel gets a null kernel pointer and shows the layer unfiltered, which
// spares the filter's work during a drag. Without an active layer the panel's picture is not
// redrawn, but the box and the dial are still painted.
void TFormFilterMotion::DrawPanels(bool blur)
{
    if (const CMangaLayer* layer = ActiveFilterLayer()) {
        const TFilterKernels kernels = Kernels(1.0);
        Panel.Draw(*layer, blur ? &kernels : nullptr);
    }
    Panel.Paint(PaintBox->Surface(), 0, 0);
    // The dial: a grey disc crossed by the direction.
    DialView.Fill(0xFFFFFFFF);
    // For the 64-pixel dial the centre is 32.5 and the radius 32 * 0.8 = 25.6, which leaves a
    // margin inside the outline.
    const double cx = DialView.width / 2 + 0.5, cy = DialView.height / 2 + 0.5;
    const double r = (DialView.width / 2) * 0.8;
    TDabColorInfo disc;
    disc.color = kDialDisc;
    DrawDot32(DialView, cx, cy, r + 1, disc);
    // The line runs through the centre to both sides, so opposite angles look the same. Angle 0
    // gives a level line from x = 58 to x = 6.
    const double dx = std::cos(Angle) * r, dy = std::sin(Angle) * r;
    DrawAntialiasedLine(DialView, static_cast<int>(cx + dx), static_cast<int>(cy + dy), static_cast<int>(cx - dx),
                        static_cast<int>(cy - dy), kBlack, 255);
    DrawRectOutline32(DialView, 0, 0, DialView.width, DialView.height, kBlack, 128);
    DialView.PaintToWindow(PaintBoxDir->Surface(), 0, 0);
}

void TFormFilterMotion::Preview()
{
    // The scale comes from the preview code at call time, so the kernels are built in a callback
    // instead of being passed ready-made.
    PreviewFilterScaled([this](double scale) { return Kernels(scale); });
}

// Angle and strength start afresh on each showing, while the preview box keeps its tick. Both
// values must be set before Preview, which builds its kernels from them.
void TFormFilterMotion::FormShow(TObject*)
{
    Angle = 0;
    TrackBarStrength->Position = kStartStrength;
    Delayed.Previewed();
    if (CheckBoxPreview->Checked()) Preview();
}

void TFormFilterMotion::PaintBoxMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    if (Panel.Drag(Shift, X, Y)) DrawPanels(false);
}

void TFormFilterMotion::PaintBoxDirMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    if (!Shift.Contains(ssLeft)) return;
    Delayed.Edited();
    // The offset is taken from the dial's middle at (32, 32), with y downwards. A point at (64,
    // 32) gives 0 and one at (32, 64) gives a quarter turn, pointing down.
    Angle = SafeAtan2(Y - kDialSide / 2, X - kDialSide / 2);
    DrawPanels(false);
}

void ShowFilterMotion()
{
    if (!FormFilterMotion) return;
    TFormFilterMotion& form = *FormFilterMotion;
    // The kernels are built inside the apply step, at scale 1.0, so the layer gets the full length
    // in its own pixels.
    RunFilterDialog(
        form, [&] { form.CentreOnLayer(); }, [&] { ApplyFilterToActiveLayer("MotionBlur", form.Kernels(1.0), true); });
}

}  // namespace vorn
