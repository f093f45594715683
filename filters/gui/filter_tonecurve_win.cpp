/*
 * Runs the tone curve dialog. Mouse events are converted to curve coordinates and passed to Curve,
 * which holds the points, and the editor image is redrawn after each one. The canvas preview is
 * refreshed on mouse release alone, so a drag costs no more than repainting the editor. Kernels
 * turns the four curves into tables for both the preview and the OK step.
 */
#include "filters/gui/filter_tonecurve_win.h"

#include <cstdio>

#include "filters/colour_filters.h"
#include "filters/filter_kernels.h"
#include "filters/gui/filter_dialog.h"
#include "filters/gui/slider_row.h"
#include "platform/gui/cursors.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"

namespace vorn {

TFormFilterTonecurve* FormFilterTonecurve = nullptr;

namespace {

// These are indexes into Curve.curves, in the order in which Kernels passes the tables on.
enum TCurveIndex { kMaster, kRed, kGreen, kBlue };

// Editor coordinates of a client point: y grows upward from the bottom row.
double EditorX(int X)
{
    return X - TFormFilterTonecurve::kEditorX;
}
double EditorY(int Y)
{
    // Screen rows count downwards while curve values grow upwards. The editor's top row, Y = 4,
    // gives 255 and its bottom row, Y = 259, gives 0.
    return TFormFilterTonecurve::kEditorY - Y + 255;
}

}  // namespace

TFormFilterTonecurve::TFormFilterTonecurve() : TForm(fsNormal)
{
    SetUpDialog(this, "FormFilterTonecurve", "トーンカーブ", 264, 315);
    BorderIcons = false;
    StatusBar = new TStatusBar(this);
    StatusBar->SimplePanel = true;
    StatusBar->Align = alBottom;
    AddOkCancel(this, BitBtnOk, BitBtnCancel, kEditorY + kEditorSide + 6);
    OnCreate = Handler(this, &TFormFilterTonecurve::FormCreate);
    OnPaint = Handler(this, &TFormFilterTonecurve::FormPaint);
    OnResize = Handler(this, &TFormFilterTonecurve::FormPaint);
    OnMouseDown = Handler(this, &TFormFilterTonecurve::FormMouseDown);
    OnMouseMove = Handler(this, &TFormFilterTonecurve::FormMouseMove);
    OnMouseUp = Handler(this, &TFormFilterTonecurve::FormMouseUp);
}

void TFormFilterTonecurve::FormCreate(TObject*)
{
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(EditorImage.Create(kEditorSide, kEditorSide));
}

// Besides answering paint and resize events, this is called directly by the mouse handlers to show
// a change at once.
void TFormFilterTonecurve::FormPaint(TObject*)
{
    Curve.Draw(EditorImage);
    EditorImage.PaintToWindow(Surface(), kEditorX, kEditorY);
}

TFilterKernels TFormFilterTonecurve::Kernels() const
{
    const TToneTable master = Curve.curves[kMaster].GetTable(), red = Curve.curves[kRed].GetTable(),
                     green = Curve.curves[kGreen].GetTable(), blue = Curve.curves[kBlue].GetTable();
    return ToneCurveKernels(master, red, green, blue);
}

void TFormFilterTonecurve::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // The last argument is true for any button but the left one and asks for a deletion instead of
    // a drag or an insertion.
    Curve.MouseDown(EditorX(X), EditorY(Y), Button != mbLeft);
    FormPaint(this);
}

void TFormFilterTonecurve::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    // The curve moves first, so the cursor and the status text below describe the point where it
    // now lies.
    Curve.MouseMove(EditorX(X), EditorY(Y));
    FormPaint(this);
    ShowPointer(EditorX(X), EditorY(Y));
}

void TFormFilterTonecurve::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    Curve.MouseUp();
    FormPaint(this);
    PreviewFilter(Kernels());
}

// Cursor and status text are cleared here because they otherwise change only when the mouse moves,
// and would still show the last use on reopening.
void TFormFilterTonecurve::Reset()
{
    Curve.Reset();
    Cursor = crDefault;
    StatusBar->SimpleText = "";
}

void TFormFilterTonecurve::ShowPointer(double x, double y)
{
    const CToneCurveData& curve = Curve.curves[Curve.current];
    std::string text;
    int index = 0, segment = 0;
    double t = 0;
    // Points are tested before the curve, because a point also lies on the line and would
    // otherwise be taken for a spot to insert one.
    if (curve.HitPoint(x, y, index)) {
        Cursor = crSizeAll;
        char buffer[64];
        // Coordinates run from 0 to 255 and are shown as fractions, so a point at (128, 255) reads
        // "0.50 : 1.00".
        std::snprintf(buffer, sizeof buffer, "%.2f : %.2f", curve.points[index].x / 255, curve.points[index].y / 255);
        text = buffer;
    } else {
        Cursor = curve.HitCurve(x, y, segment, t) ? crCross : crDefault;
    }
    // Off a point the text is empty, which clears the old reading. The comparison avoids setting
    // the same text again at each mouse move.
    if (StatusBar->SimpleText() != text) StatusBar->SimpleText = text;
}

void ShowFilterTonecurve()
{
    if (!FormFilterTonecurve) return;
    TFormFilterTonecurve& form = *FormFilterTonecurve;
    // Reset runs as the preparation step, so the curves of the last use do not carry over.
    RunFilterDialog(
        form, [&] { form.Reset(); }, [&] { ApplyFilterToActiveLayer("Tonecurve", form.Kernels()); });
}

}  // namespace vorn
