/*
 * Runs the gear dialog and draws a live preview of the shape. Edits of the diameter go through
 * SizeEdit, while roundness and corner count are read straight from their controls. GetParams
 * gathers all three, both for DrawPreview and for the final answer of AskGear, so the picture and
 * the result follow the same limits. FormCreate has to attach SizeEdit and create the preview
 * buffer before either is of use.
 */
#include "layerpanels/gui/object_add_polygon_win.h"

#include <algorithm>

#include "foundation/poly_fill.h"
#include "foundation/shape.h"
#include "layerpanels/dialog_fields.h"
#include "layerpanels/gui/dialog_parts.h"
#include "platform/gui/page_control.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"

namespace vorn {

TFormObjectAddPolygon* FormObjectAddPolygon = nullptr;

namespace {
constexpr TBpp32 kChecker = 0xFFE8E8E8, kWhite = 0xFFFFFFFF;
// The gear reaches from 5 to 95 on both axes of the preview, which leaves a margin around it.
constexpr double kPreviewCentre = 50, kPreviewRadius = 45;
}  // namespace

TFormObjectAddPolygon::TFormObjectAddPolygon() : TForm(fsNormal)
{
    SetUpObjectDialog(this, "FormObjectAddPolygon", "多角形", 348, 177 + 19);  // the height with the status bar

    PageControl = new TPageControl(this);
    PageControl->SetBounds(4, 4, 340, 134);
    TabSheetGear = new TTabSheet(PageControl);
    TabSheetGear->Caption = "歯車";
    PaintBox = new TPaintBox(TabSheetGear);
    PaintBox->SetBounds(4, 4, kPreviewSide, kPreviewSide);
    LabelR = AddLabel(TabSheetGear, 112, 10, "直径");
    EditR = new TEdit(TabSheetGear);
    EditR->SetBounds(160, 6, 73, 21);
    EditR->Text = "100";
    ComboBox = AddUnitList(TabSheetGear, 240, 6, 70);
    LabelRound = AddLabel(TabSheetGear, 112, 40, "丸み");
    TrackBar = new TTrackBar(TabSheetGear);
    TrackBar->SetBounds(156, 34, 130, 25);
    TrackBar->Min = 1;
    TrackBar->Max = 100;
    TrackBar->Frequency = 10;
    TrackBar->Position = 50;
    LabelPer = AddLabel(TabSheetGear, 290, 40, "50%");
    LabelNum = AddLabel(TabSheetGear, 112, 72, "角数");
    EditNum = new TEdit(TabSheetGear);
    EditNum->SetBounds(160, 68, 50, 21);
    UpDown = new TUpDown(TabSheetGear);
    UpDown->Min = kMinCorners;
    UpDown->Max = kMaxCorners;
    UpDown->Associate = EditNum;
    UpDown->Position = 5;

    AddOkCancel(this, BitBtn1, BitBtn2, 180, 144);
    StatusBar = AddStatusBar(this);

    OnCreate = Handler(this, &TFormObjectAddPolygon::FormCreate);
    // Hooked up after Position was set above, so the handler does not run for that assignment; the
    // label therefore starts with its own "50%".
    TrackBar->OnChange = [this](TObject*) {
        DrawPreview();
        LabelPer->Caption = std::to_string(TrackBar->Position()) + "%";
    };
    TakeTypedText(EditR, [this] { EditRKeyUp(); });
    TakeTypedText(EditNum, [this] { DrawPreview(); });
    UpDown->OnClick = [this](TObject*) { DrawPreview(); };
    PaintBox->OnPaint = [this](TObject*) { DrawPreview(); };
    // No redraw is needed here, since the preview has a fixed radius and does not depend on the
    // diameter or its unit.
    ComboBox->OnSelect = [this](TObject*) { SizeEdit.UnitXChanged(Dpi); };
}

void TFormObjectAddPolygon::FormCreate(TObject*)
{
    Dpi = 600;
    SizeEdit.Attach(EditR, ComboBox, nullptr, nullptr);
    SizeEdit.SetX(kUnitPixel, 100, Dpi);
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(Preview.Create(kPreviewSide, kPreviewSide));
}

bool TFormObjectAddPolygon::GetParams(TGearParams& params) const
{
    // The field holds a diameter: 100 becomes a radius of 50. The limit is applied before halving.
    params.radius = ClampLength(SizeEdit.ValueX) * 0.5;
    // The slider's 1 to 100 becomes 0.01 to 1, so its starting position of 50 gives 0.5.
    params.ratio = TrackBar->Position() * 0.01;
    params.corners = std::clamp(UpDown->Position(), kMinCorners, kMaxCorners);
    return true;
}

void TFormObjectAddPolygon::DrawPreview()
{
    // Repainting the whole background first removes the previous gear, which would otherwise show
    // around a smaller outline.
    Preview.FillChecker(kChecker, kWhite, kCheckerPeriod);
    TGearParams p;
    if (GetParams(p)) {
        CShape gear;
        gear.SetGear(kPreviewCentre, kPreviewCentre, kPreviewRadius, p.ratio, p.corners);
        TShapeFillParam fill;
        fill.antialiasedEnds = Antialias;
        fill.subSampled = Antialias;
        // The alpha byte is forced to full, so a colour that arrives with zero alpha still draws
        // opaque.
        FillShapeSpans32(Preview, gear, ForeColor | 0xFF000000u, 255, fill);
    }
    Preview.PaintToWindow(PaintBox->Surface(), 0, 0);
}

void TFormObjectAddPolygon::EditRKeyUp()
{
    double typed = 0;
    // Text that fails to read as a number leaves SizeEdit at its last value and the status text in
    // place; the preview is redrawn either way.
    if (ReadNumberField(EditR, LabelR, StatusBar, typed)) {
        StatusBar->SimpleText = "";
        SizeEdit.EditXChanged(Dpi);
    }
    DrawPreview();
}

// The same form serves every call, so the resolution, colour, antialiasing and status text are set
// anew, while size, roundness and corners are left as they stand. On cancel params stays
// untouched.
bool AskGear(TFormObjectAddPolygon* form, int dpi, uint32_t foreColor, bool antialias, TGearParams& params)
{
    if (!form) return false;
    form->Dpi = dpi;
    form->SizeEdit.SetDpi(dpi);
    form->ForeColor = foreColor;
    form->Antialias = antialias;
    form->StatusBar->SimpleText = "";
    if (form->ShowModal() != mrOk) return false;
    return form->GetParams(params);
}

}  // namespace vorn
