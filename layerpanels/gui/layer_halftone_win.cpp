/*
 * Shows the halftone settings of the active layer and puts changes into it while the dialog is
 * open. A click on the box or a change of the lines text runs ApplyToLayer first and DrawSample
 * second; the ramp is drawn from the layer and not from the controls, so the sample would lag one
 * step behind in the other order. FormCreate gives Sample the size of the paint box, and later
 * paints reuse that buffer. Both steps look the active layer up again and do nothing when there is
 * none.
 */
#include "layerpanels/gui/layer_halftone_win.h"

#include "document/manga_engine.h"
#include "foundation/number_text.h"
#include "layerpanels/halftone_ramp.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"

namespace vorn {

TFormLayerHalftone* FormLayerHalftone = nullptr;

namespace {

// The links are tested from left to right, so a missing controller, view or engine gives null
// instead of being followed.
CMangaLayer* ActiveLayer()
{
    CMangaEvent* event = ProgramHost().ActiveController();
    return event && event->view && event->view->engine ? event->view->engine->GetActiveLayer() : nullptr;
}

}  // namespace

TFormLayerHalftone::TFormLayerHalftone() : TForm(fsNormal)
{
    Name = "FormLayerHalftone";
    Caption = "ハーフトーン設定";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    ClientWidth = 230;
    ClientHeight = 168;
    PaintBox = new TPaintBox(this);
    PaintBox->SetBounds(4, 4, 220, 69);
    LabelHalftone = new TLabel(this);
    LabelHalftone->SetBounds(8, 84, 100, 14);
    LabelHalftone->Caption = "ハーフトーン処理";
    CheckBoxHalftone = new TCheckBox(this);
    CheckBoxHalftone->SetBounds(8, 102, 80, 20);
    CheckBoxHalftone->Caption = "適用する";
    ComboBoxHalftoneLine = new TComboBox(this, csDropDown);
    ComboBoxHalftoneLine->SetBounds(96, 102, 57, 20);
    for (const char* item : {"80", "70", "60", "50", "40", "30", "20", "10"}) ComboBoxHalftoneLine->Items->Add(item);
    ComboBoxHalftoneLine->Text = "59";
    LabelLine = new TLabel(this);
    LabelLine->SetBounds(158, 106, 40, 14);
    LabelLine->Caption = "線";
    BitBtnOk = new TBitBtn(this, bkOK);
    BitBtnOk->SetBounds(40, 136, 72, 25);
    BitBtnCancel = new TBitBtn(this, bkCancel);
    BitBtnCancel->SetBounds(120, 136, 72, 25);

    OnCreate = Handler(this, &TFormLayerHalftone::FormCreate);
    OnPaint = [this](TObject*) { DrawSample(); };
    PaintBox->OnPaint = [this](TObject*) { DrawSample(); };
    CheckBoxHalftone->OnClick = Handler(this, &TFormLayerHalftone::CheckBoxHalftoneClick);
    // Both events lead to one handler, so a line count picked from the list and one typed by hand
    // are applied in the same way.
    ComboBoxHalftoneLine->OnSelect = Handler(this, &TFormLayerHalftone::ComboBoxHalftoneLineChange);
    ComboBoxHalftoneLine->OnChange = Handler(this, &TFormLayerHalftone::ComboBoxHalftoneLineChange);
}

void TFormLayerHalftone::FormCreate(TObject*)
{
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(Sample.Create(PaintBox->Width(), PaintBox->Height()));
}

void TFormLayerHalftone::ApplyToLayer()
{
    CMangaLayer* layer = ActiveLayer();
    if (!layer) return;
    const TCursorHandle cursor = BeginWaitCursor();
    int32_t lines = 0;
    // Tick and line count go over in one call. With "60" in the text, a set tick passes
    // kHalftoneCircle and 60, a cleared one kHalftoneNone and still 60.
    if (ParseWholeNumber(ComboBoxHalftoneLine->Text(), lines))
        layer->SetHalftone(CheckBoxHalftone->Checked() ? kHalftoneCircle : kHalftoneNone, lines);
    EndWaitCursor(cursor);
}

void TFormLayerHalftone::DrawSample()
{
    const CMangaLayer* layer = ActiveLayer();
    if (!layer) return;
    // The ramp covers the whole buffer, so the outline has to come after it, and the window gets
    // the finished picture in one copy.
    DrawHalftoneRamp(Sample, 0, 0, Sample.width, Sample.height, *layer);
    DrawRectOutline32(Sample, 0, 0, Sample.width, Sample.height, 0xFF000000u, 128);
    Sample.PaintToWindow(PaintBox->Surface(), 0, 0);
}

void TFormLayerHalftone::CheckBoxHalftoneClick(TObject*)
{
    ApplyToLayer();
    DrawSample();
    ComboBoxHalftoneLine->Enabled = CheckBoxHalftone->Checked();
}

void TFormLayerHalftone::ComboBoxHalftoneLineChange(TObject*)
{
    ApplyToLayer();
    DrawSample();
}

}  // namespace vorn
