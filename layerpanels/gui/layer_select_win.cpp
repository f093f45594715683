/*
 * Builds a small dialog with a picture area, a label and two buttons, and paints a checkerboard
 * into the area from a buffer that FormCreate makes in the size of the paint box.
 */
#include "layerpanels/gui/layer_select_win.h"

#include "platform/gui/paint_box.h"
#include "platform/gui/std_controls.h"

namespace vorn {

TFormLayerSelect* FormLayerSelect = nullptr;

TFormLayerSelect::TFormLayerSelect() : TForm(fsNormal)
{
    Name = "FormLayerSelect";
    Caption = "アクティブレイヤーの選択";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    ClientWidth = 264;
    ClientHeight = 272;
    PaintBox = new TPaintBox(this);
    PaintBox->SetBounds(32, 8, 200, 200);
    // A disabled control takes no mouse input, so the box serves for showing the picture alone.
    PaintBox->Enabled = false;
    LabelName = new TLabel(this);
    LabelName->SetBounds(36, 216, 190, 14);
    LabelName->Caption = "LabelName";
    BitBtn1 = new TBitBtn(this, bkOK);
    BitBtn1->SetBounds(44, 240, 80, 25);
    BitBtn2 = new TBitBtn(this, bkCancel);
    BitBtn2->SetBounds(136, 240, 80, 25);
    OnCreate = Handler(this, &TFormLayerSelect::FormCreate);
    // Paint and resize events all end in DrawPicture, which fills the buffer anew each time; no
    // state has to be kept between two paints.
    OnPaint = [this](TObject*) { DrawPicture(); };
    OnResize = [this](TObject*) { DrawPicture(); };
    PaintBox->OnPaint = [this](TObject*) { DrawPicture(); };
}

void TFormLayerSelect::FormCreate(TObject*)
{
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(Picture.Create(PaintBox->Width(), PaintBox->Height()));
}

void TFormLayerSelect::DrawPicture()
{
    // Cells of 4 pixels, the top-left one white.
    Picture.FillChecker(0xFFFFFFFFu, 0xFFE8E8E8u, 8);
    Picture.PaintToWindow(PaintBox->Surface(), 0, 0);
}

}  // namespace vorn
