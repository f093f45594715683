/*
 * Runs the radial blur dialog, which previews on a small copy of the layer. Prepare picks the
 * starting centre, draws the thumbnail and works out its position and scale. DrawPreview then
 * blurs a tiled copy of it and marks the centre on top. The centre is kept in layer pixels: the
 * mouse handler converts panel points into them, and DrawPreview converts them back with the same
 * scale and offsets. OK applies the blur at full size around that stored centre.
 */
#include "filters/gui/filter_radial_win.h"

#include <string>

#include "brush/dab_disc.h"
#include "commands/command_frame.h"
#include "document/manga_engine.h"
#include "filters/filter_kernels.h"
#include "filters/gui/filter_dialog.h"
#include "filters/gui/panel_preview.h"
#include "filters/gui/slider_row.h"
#include "filters/line_blurs.h"
#include "foundation/rect.h"
#include "foundation/tile_blit.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/std_controls.h"
#include "view/manga_event.h"
#include "view/manga_view.h"

namespace vorn {

TFormFilterRadial* FormFilterRadial = nullptr;

namespace {

constexpr int kPanelSide = 150;
constexpr int kStartStrength = 25;

void Disc(CImage32& image, double x, double y, double r, TBpp32 colour)
{
    TDabColorInfo info;
    info.color = colour;
    DrawDot32(image, x, y, r, info);
}

// The thumbnail as a tiled image, blurred and mixed into the panel.
template <class TTiled, class TKernel>
void DrawBlurred(CImageView& panel, TTiled& tiled, int32_t x, int32_t y, const TKernel& kernel)
{
    TFilterArea area;
    // The area has the panel's size, which is at least that of the thumbnail fitted into it, so
    // the whole thumbnail is blurred.
    area.rect = NRECT(0, 0, panel.width, panel.height);
    kernel(area, tiled);
    TBltDesc mix;
    // Mixing by alpha lets the checker pattern drawn earlier show through where the layer is
    // transparent.
    mix.mode = kBlitMixByAlpha;
    mix.paintColor = 0xFF000000;
    BlendTilesIntoImage(mix, panel, x, y, tiled);
}

}  // namespace

TFormFilterRadial::TFormFilterRadial() : TForm(fsNormal)
{
    SetUpDialog(this, "FormFilterRadial", "放射状ぼかし", 386, 164);
    PaintBox = new TPaintBox(this);
    PaintBox->SetBounds(8, 8, kPanelSide, kPanelSide);
    PaintBox->OnPaint = [this](TObject*) { DrawPreview(); };
    // A press is treated as a drag with the left button held, so one click is enough to move the
    // centre.
    PaintBox->OnMouseDown = [this](TObject* s, TMouseButton, TShiftState shift, int X, int Y) {
        shift.bits |= ssLeft;
        PaintBoxMouseMove(s, shift, X, Y);
    };
    PaintBox->OnMouseMove = Handler(this, &TFormFilterRadial::PaintBoxMouseMove);
    const TSliderRow row = AddSliderRow(this, 12, 386 - 160, {"強さ", 1, 256, 10, kStartStrength}, [this](TObject*) {
        DrawPreview();
        LabelStrengthValue->Caption = std::to_string(TrackBarStrength->Position());
    });
    ShiftRow(row, 160);
    LabelStrength = row.caption;
    TrackBarStrength = row.bar;
    LabelStrengthValue = row.value;
    AddOkCancel(this, BitBtn1, BitBtn2);
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(PanelView.Create(kPanelSide, kPanelSide));
    OnPaint = [this](TObject*) { DrawPreview(); };
}

// The scale is applied to the strength but not to the centre, so callers must pass a centre
// already in the pixels of the image to be blurred.
TFilterKernels TFormFilterRadial::Kernels(double scale, int32_t centreX, int32_t centreY) const
{
    TRadialBlurParam p;
    p.strength = TrackBarStrength->Position() * scale;
    p.centreX = centreX;
    p.centreY = centreY;
    return RadialKernels(p);
}

void TFormFilterRadial::Prepare()
{
    CMangaEvent* document = ActiveFilterDocument();
    if (!document) return;
    const CMangaEngine& engine = *document->view->engine;
    CMangaLayer& layer = *engine.GetActiveLayer();
    CentreX = engine.width / 2;
    CentreY = engine.height / 2;
    // The canvas middle set above stands unless a selection is active, in which case the point of
    // interest replaces it.
    if (IsSelectionActive(engine.GetActiveSelection())) PanelInterestPoint(CentreX, CentreY);
    const int32_t w = layer.GetWidth(), h = layer.GetHeight();
    NRECT fit;
    FitAspect(kPanelSide, kPanelSide, w, h, fit);
    if (!Thumb32.Create(fit.width, fit.height) || !Thumb8.Create(fit.width, fit.height)) return;
    Thumb32.Fill(0);
    Thumb8.Fill(0);
    layer.DrawThumbnail(Thumb32, Thumb8);
    // The thumbnail is centred in the panel. A 1000 x 500 layer fitted to 150 x 75 gets ThumbX 0,
    // ThumbY 75 - 37 = 38 and Scale 0.15.
    ThumbX = kPanelSide / 2 - fit.width / 2;
    ThumbY = kPanelSide / 2 - fit.height / 2;
    Scale = w > 0 ? static_cast<double>(fit.width) / w : 1.0;
}

void TFormFilterRadial::DrawPreview()
{
    PanelView.FillChecker(0xFFFFFFFF, 0xFFE8E8E8, 5);
    // The centre is brought down to thumbnail pixels. With Scale 0.15, a centre of (500, 250)
    // becomes (75, 37), and a strength of 25 becomes 3.75.
    const int32_t cx = static_cast<int32_t>(CentreX * Scale), cy = static_cast<int32_t>(CentreY * Scale);
    if (const CMangaLayer* layer = ActiveFilterLayer()) {
        const TFilterKernels k = KernelsForLayer(Kernels(Scale, cx, cy), *layer);
        if (layer->kind == kLayer32) {
            // The blur works on a fresh tiled copy. Thumb32 and Thumb8 stay unblurred, so repeated
            // redraws do not blur the picture again and again.
            CImageTile32 tiled;
            if (tiled.CopyFromImage(Thumb32)) DrawBlurred(PanelView, tiled, ThumbX, ThumbY, k.on32);
        } else if (layer->kind == kLayer8) {
            CImageTile8 tiled;
            if (tiled.Resize(Thumb8.width, Thumb8.height)) {
                for (int32_t y = 0; y < Thumb8.height; ++y)
                    for (int32_t x = 0; x < Thumb8.width; ++x) tiled.SetPixel(x, y, Thumb8.GetPixel(x, y));
                DrawBlurred(PanelView, tiled, ThumbX, ThumbY, k.on8);
            }
        }
    }
    const double mx = ThumbX + cx, my = ThumbY + cy;
    // The discs are painted from large to small, each covering the middle of the one before. This
    // leaves a black dot in a white ring with a black edge, visible on light and dark pictures
    // alike.
    Disc(PanelView, mx, my, 8.5, 0xFF000000);
    Disc(PanelView, mx, my, 7, 0xFFFFFFFF);
    Disc(PanelView, mx, my, 4, 0xFF000000);
    PanelView.PaintToWindow(PaintBox->Surface(), 0, 0);
}

void TFormFilterRadial::PaintBoxMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    if (!Shift.Contains(ssLeft) || Scale <= 0) return;
    // This reverses the mapping in DrawPreview: at Scale 0.5 with ThumbX 0, a pointer at 100 gives
    // layer pixel 200. The result is not clamped, so a centre beside the layer is possible, even a
    // negative one.
    CentreX = static_cast<int32_t>(1 / Scale * (X - ThumbX));
    CentreY = static_cast<int32_t>(1 / Scale * (Y - ThumbY));
    DrawPreview();
}

void ShowFilterRadial()
{
    if (!FormFilterRadial) return;
    TFormFilterRadial& form = *FormFilterRadial;
    // Here the scale is 1.0 and the centre is passed as stored, since both already count in layer
    // pixels.
    RunFilterDialog(
        form, [&] { form.Prepare(); },
        [&] { ApplyFilterToActiveLayer("RadialBlur", form.Kernels(1.0, form.CentreX, form.CentreY), true); });
}

}  // namespace vorn
