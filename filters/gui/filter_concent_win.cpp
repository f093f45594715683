/*
 * Runs the concentration-line dialog, in which the lines' centre is picked on a small picture of
 * the document. Opening it renders the thumbnail and works out its scale and offset. Mouse
 * positions are turned back through these into canvas coordinates, which the drawing step then
 * uses together with the aspect slider. The thumbnail must therefore be prepared before the
 * pointer is read.
 */
#include "filters/gui/filter_concent_win.h"

#include "document/manga_engine.h"
#include "filters/gui/filter_dialog.h"
#include "foundation/rect.h"
#include "platform/gui/cursors.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "view/manga_event.h"
#include "view/manga_view.h"

namespace vorn {

TFormFilterConcent* FormFilterConcent = nullptr;

TFormFilterConcent::TFormFilterConcent()
    : TFormEffectLines("FormFilterConcent", "集中線", 621, 275, {"TrackBarAspect", "縦横比", -100})
{
    TrackBarAspect = Bars[kOwnRow];
    PaintBox = new TPaintBox(this);
    PaintBox->SetBounds(621 - 8 - kThumbWidth, 8, kThumbWidth, kThumbHeight);
    PaintBox->Cursor = crHandPoint;
    PaintBox->OnPaint = [this](TObject*) { DrawThumbnail(); };
    // A press is handed on as a move with the left button held, so a click without any movement
    // already places the centre.
    PaintBox->OnMouseDown = [this](TObject* s, TMouseButton, TShiftState shift, int X, int Y) {
        shift.bits |= ssLeft;
        PaintBoxMouseMove(s, shift, X, Y);
    };
    PaintBox->OnMouseMove = Handler(this, &TFormFilterConcent::PaintBoxMouseMove);
    PaintBox->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { Delayed.ChangedOutside(); };
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(ThumbView.Create(kThumbWidth, kThumbHeight));
    OnPaint = [this](TObject*) { DrawThumbnail(); };
}

bool TFormFilterConcent::DrawLines(const TEffectLineParam& common, NRECT& area, double scale)
{
    TConcentLineParam p;
    // Fills the shared part of the parameters through the base type, which leaves the aspect to be
    // set here. The slider counts hundredths, so position -50 gives -0.5.
    static_cast<TEffectLineParam&>(p) = common;
    p.aspect = TrackBarAspect->Position() * 0.01;
    return DrawConcentLines(p, area, scale, CentreX, CentreY);
}

void TFormFilterConcent::PrepareThumbnail()
{
    CMangaEvent* document = ActiveFilterDocument();
    if (!document) return;
    CMangaEngine& engine = *document->view->engine;
    NRECT fit;
    FitAspect(kThumbWidth, kThumbHeight, engine.width, engine.height, fit);
    if (!Thumbnail.Create(fit.width, fit.height)) return;
    // One scale taken from the width serves both axes, so the fit has to keep the document's
    // proportions. A canvas 1000 pixels wide shown 200 wide gives 0.2.
    Scale = static_cast<double>(fit.width) / engine.width;
    RenderDocumentImage(engine, Thumbnail);
    // Centres the picture in the box: one 200 high in the 250 high box starts at 125 - 100 = 25.
    ThumbX = kThumbWidth / 2 - fit.width / 2;
    ThumbY = kThumbHeight / 2 - fit.height / 2;
}

void TFormFilterConcent::DrawThumbnail()
{
    ThumbView.FillChecker(0xFFFFFFFF, 0xFFE8E8E8, 5);
    CopyImage32At(ThumbView, ThumbX, ThumbY, Thumbnail);
    const int32_t x = static_cast<int32_t>(ThumbX + CentreX * Scale);
    const int32_t y = static_cast<int32_t>(ThumbY + CentreY * Scale);
    // The 4 x 4 white square inside the 6 x 6 red one leaves a red frame one pixel wide around the
    // centre.
    ThumbView.BlendFillRect(x - 3, y - 3, 6, 6, 0xFFFF0000, 255);
    ThumbView.BlendFillRect(x - 2, y - 2, 4, 4, 0xFFFFFFFF, 255);
    ThumbView.PaintToWindow(PaintBox->Surface(), 0, 0);
}

void TFormFilterConcent::PaintBoxMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    if (!Shift.Contains(ssLeft) || Scale <= 0) return;
    // The inverse of the mapping in DrawThumbnail: with offset 0 and scale 0.2, X = 100 gives
    // canvas position 500. The check above keeps the division from a scale of zero.
    CentreX = (X - ThumbX) / Scale;
    CentreY = (Y - ThumbY) / Scale;
    DrawThumbnail();
    Preview(true);
}

void ShowFilterConcent()
{
    if (!FormFilterConcent) return;
    TFormFilterConcent& form = *FormFilterConcent;
    RunFilterDialog(
        form,
        [&] {
            // Rendered at each opening, so that the picture and its scale belong to the document
            // now active.
            form.PrepareThumbnail();
            form.PrepareUse();
        },
        [&] { form.Apply(); });
}

}  // namespace vorn
