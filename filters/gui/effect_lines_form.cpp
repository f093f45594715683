/*
 * Carries the shared work of the comic-effect dialogs: it lays out the sliders, turns their
 * positions into a TEffectLineParam and has the derived dialog's DrawLines make the strokes. A
 * slider move draws a quick preview at once and restarts the wait in Delayed, which later asks for
 * a full one. Preview draws into the view's preview images, while Apply hands the same parameters
 * and Seed to ApplyEffectLines for the layer itself. PrepareUse sets the seed and the centre, so
 * it has to run at the start of each use, with a document active.
 */
#include "filters/gui/effect_lines_form.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "brush/manga_control.h"
#include "commands/command_frame.h"
#include "commands/mask_fill.h"
#include "document/manga_engine.h"
#include "filters/effect_line_apply.h"
#include "filters/filter_apply.h"
#include "filters/gui/filter_dialog.h"
#include "filters/gui/filter_host.h"
#include "filters/gui/slider_row.h"
#include "foundation/filter_area.h"
#include "foundation/numeric.h"
#include "foundation/tile_blit.h"
#include "platform/gui/range_controls.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/random15.h"
#include "platform/system_hooks.h"
#include "platform/tick_clock.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"

namespace vorn {

namespace {

// One slider's caption, smallest position and position after a reset; the largest is kMaximum for
// every row.
struct TRowSetup {
    const char* caption;
    int minimum, reset;
};
// Listed in the order of TRow, since the constructor and ResetControls index it by row while
// GetCommonParams reads the bars by the enum's names.
constexpr TRowSetup kCommonRows[TFormEffectLines::kOwnRow] = {{"長さ", 4, 50},      {"線の太さ", 4, 16},
                                                              {"密度", 1, 25},      {"長さの揺れ", 0, 20},
                                                              {"太さの揺れ", 0, 0}, {"間隔の揺れ", 0, 20}};
constexpr int kMaximum = 100;
constexpr int kRowTop = 8, kRowStep = 28, kCaptionWidth = 72, kBarWidth = 200, kValueWidth = 120;
constexpr int kDpiWithoutDocument = 600;

double Hundredths(const TTrackBar* bar)
{
    return bar->Position() * 0.01;
}

// A stroke's pixel let through by the selection amount m as OK lays it on
// a 32-bit layer: the stroke painted over the old pixel at m times its
// opacity. That is the mix of the two pixels' premultiplied colours; over
// transparency the colour keeps its brightness and takes m as alpha, where
// a plain channel mix would darken it toward the transparent black.
TBpp32 MixPaintedByAmount(TBpp32 drawn, TBpp32 old, uint8_t m)
{
    // Each pixel weighs in by its alpha times its share of m. An opaque stroke over a transparent
    // pixel at m = 128 gives ad = 32640 and ao = 0, so the alpha becomes (32640 + 127) / 255 = 128
    // and the colour is the stroke's own.
    const uint32_t ad = AlphaOf(drawn) * m, ao = AlphaOf(old) * (255u - m);
    const uint32_t weight = ad + ao;  // the alpha times 255
    // Neither pixel adds any colour here, and the divisions below would be by zero.
    if (weight == 0) return old;
    TBpp32 mixed = ((weight + 127) / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t cd = (drawn >> shift) & 255, co = (old >> shift) & 255;
        mixed |= ((cd * ad + co * ao + weight / 2) / weight) << shift;
    }
    return mixed;
}

// Gives DrawWithinSelection one name to call whatever the pixel type; an 8-bit value has no alpha
// of its own, so the plain mix is enough.
uint8_t MixPaintedByAmount(uint8_t drawn, uint8_t old, uint8_t m) { return MixByAmount(drawn, old, m); }

// The strokes run on across the selection's outline, while OK paints them
// only inside it: with a selection, what `draw` changed outside it is put
// back, weighed by the selection amount (a 1-bit pixel keeps the stroke
// where the amount is 128 or more). Without memory for the copy the
// strokes stay unclipped.
template <class TTiled>
void DrawWithinSelection(TTiled& image, const TFilterArea& area, bool bits, const std::function<void()>& draw)
{
    TTiled before;
    // The mask is tested first, so no copy is made without a selection. The copy has to be taken
    // before draw() changes the image.
    if (!area.mask || !before.CopyFrom(image)) {
        draw();
        return;
    }
    draw();
    const NRECT& r = area.rect;
    // The bounds are cut to the image because the rectangle may reach past its edges.
    for (int32_t y = std::max(0, r.y); y < std::min(image.height, r.y + r.height); ++y)
        for (int32_t x = std::max(0, r.x); x < std::min(image.width, r.x + r.width); ++x) {
            const uint8_t m = MaskAmount(area, x, y);
            const auto drawn = image.GetPixel(x, y), old = before.GetPixel(x, y);
            if (m == 255 || drawn == old) continue;
            const auto kept = bits ? (m >= 128 ? drawn : old) : MixPaintedByAmount(drawn, old, m);
            if (kept != drawn) image.SetPixel(x, y, kept);
        }
}

}  // namespace

// The antialias box is not among the positions: its click runs a full preview by itself, so the
// delayed check need not watch it.
CDelayedPreview::TSettings TFormEffectLines::SliderPositions() const
{
    CDelayedPreview::TSettings positions;
    for (const TTrackBar* bar : Bars) positions.push_back(bar->Position());
    return positions;
}

TFormEffectLines::TFormEffectLines(const char* name, const char* caption, int width, int height, const TOwnRow& own)
    : TForm(fsNormal), Delayed(*this, kSettleMs)
{
    SetUpDialog(this, name, caption, width, height);
    for (int i = 0; i < kRows; ++i) {
        const bool isOwn = i == kOwnRow;
        const int y = kRowTop + i * kRowStep;
        TLabel* label = new TLabel(this);
        label->SetBounds(8, y + 6, kCaptionWidth, 16);
        label->Caption = isOwn ? own.caption : kCommonRows[i].caption;
        Bars[i] = new TTrackBar(this);
        Bars[i]->SetBounds(8 + kCaptionWidth, y, kBarWidth, 28);
        Bars[i]->Min = isOwn ? own.minimum : kCommonRows[i].minimum;
        Bars[i]->Max = kMaximum;
        Bars[i]->Frequency = 10;
        Bars[i]->Name = isOwn ? own.name : "";
        Values[i] = new TLabel(this);
        Values[i]->SetBounds(12 + kCaptionWidth + kBarWidth, y + 6, kValueWidth, 16);
    }
    // Called from a constructor, this reaches the version of this class and not an override, so
    // whatever a derived dialog adds is not reset here.
    ResetControls();
    // Connected only after the sliders have their first positions, so that building the form draws
    // no preview.
    for (TTrackBar* bar : Bars) bar->OnChange = Handler(this, &TFormEffectLines::SliderChange);
    const int below = kRowTop + kRows * kRowStep + 4;
    CheckBoxAADraw = new TCheckBox(this);
    CheckBoxAADraw->SetBounds(8, below, 150, 17);
    CheckBoxAADraw->Caption = "アンチエイリアス(&A)";
    CheckBoxAADraw->Checked = true;
    CheckBoxAADraw->OnClick = [this](TObject*) { Preview(false); };
    ButtonReset = new TButton(this);
    ButtonReset->SetBounds(8, below + 22, 90, 25);
    ButtonReset->Caption = "リセット(&R)";
    ButtonReset->OnClick = [this](TObject*) {
        // Without this, each slider that ResetControls moves could start a quick preview of its
        // own; one full preview follows instead.
        Suppress = true;
        ResetControls();
        Suppress = false;
        Preview(false);
        // Notes the reset positions as shown, so the next check does not draw the same preview
        // again.
        Delayed.Previewed();
    };
    BitBtnOk = new TBitBtn(this, bkOK);
    BitBtnOk->SetBounds(140, below + 22, 75, 25);
    BitBtnCancel = new TBitBtn(this, bkCancel);
    BitBtnCancel->SetBounds(222, below + 22, 75, 25);
    StatusBar = new TStatusBar(this);
    StatusBar->Align = alBottom;
    Delayed.settings = [this] { return SliderPositions(); };
    Delayed.preview = [this] { Preview(false); };
    OnShow = [this](TObject*) { Preview(false); };
}

void TFormEffectLines::ResetControls()
{
    for (int i = 0; i < kOwnRow; ++i) Bars[i]->Position = kCommonRows[i].reset;
    Bars[kOwnRow]->Position = 0;
    UpdateLabels();
}

TEffectLineParam TFormEffectLines::GetCommonParams() const
{
    TEffectLineParam p;
    p.length = Hundredths(Bars[kLen]);
    // This is half the stroke width shown to the user: the reset position 16 gives 4.0, and
    // UpdateLabels shows 8 px.
    p.width = Bars[kWidth]->Position() * 0.25;
    p.density = Hundredths(Bars[kDensity]);
    p.lengthJitter = Hundredths(Bars[kLenRandom]);
    p.widthJitter = Hundredths(Bars[kWidthRandom]);
    p.spacingJitter = Hundredths(Bars[kDensityRandom]);
    p.antialias = CheckBoxAADraw->Checked();
    return p;
}

void TFormEffectLines::UpdateLabels()
{
    const CMangaEvent* document = ActiveFilterDocument();
    const int dpi = document ? document->view->engine->dpi : kDpiWithoutDocument;
    for (int i = 0; i < kRows; ++i) Values[i]->Caption = std::to_string(Bars[i]->Position());
    // Twice the width parameter. Position 16 gives 8 px, which at 600 dpi is 8 / 600 inch, shown
    // as "8.00 px / 0.34 mm".
    const double px = Bars[kWidth]->Position() * 0.25 * 2;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f px / %.2f mm", px, PixelToCm(px, dpi) * 10);
    // Replaces the bare position that the loop above put in this row, so it has to come after it.
    Values[kWidth]->Caption = text;
}

void TFormEffectLines::SliderChange(TObject*)
{
    if (Suppress) return;
    Preview(true);
    // Stamped after the quick preview, so the settling time runs from the end of the drawing and
    // not from the slider's move.
    Delayed.Edited();
}

void TFormEffectLines::Preview(bool quick)
{
    UpdateLabels();
    CMangaEvent* document = ActiveFilterDocument();
    if (!document) return;
    CMangaView& view = *document->view;
    const CMangaEngine& engine = *view.engine;
    const CMangaLayer& layer = *engine.GetActiveLayer();
    view.BeginFilterPreview();
    const TCursorHandle previous = quick ? 0 : BeginWaitCursor();
    const uint32_t start = GetTickMs();
    TEffectLineParam p = GetCommonParams();
    const CMangaSelect* selection = engine.GetActiveSelection();
    if (IsSelectionActive(selection)) p.mask = &selection->mask;
    p.offsetX = layer.prop.ofsx;
    p.offsetY = layer.prop.ofsy;
    p.cull = view.GetVisibleImageRect();
    // Only full previews set LastFullMs, and it starts at 0, so quick previews keep the real
    // strokes until a full one has taken more than 150 ms.
    p.lineMode = quick && LastFullMs > kSlowPreviewMs;
    const CMangaControl& control = *document->control;
    // OK sets or clears a 1-bit layer's bits by the fill's rule for the
    // colour; below zoom 0.5 the view shows them through its 8-bit levels,
    // as full ink or none.
    const bool setsBits = FillSetsBits(control.GetForeColor());
    if (layer.kind == kLayer32) {
        p.target32 = &view.preview32;
        p.colour = control.GetForeColor();
    } else if (layer.kind == kLayer1 && view.info.zoom > 0.5) {
        p.target1 = &view.preview1;
        p.bit = setsBits ? 1 : 0;
    } else if (layer.kind == kLayer1) {
        p.target8 = &view.preview8;
        p.value = setsBits ? 255 : 0;
    } else if (layer.kind == kLayer8) {
        p.target8 = &view.preview8;
        p.value = control.GetForeValue8();
    }
    TFilterArea selected;
    GetFilterHost()->GetPreviewArea(selected);
    const bool keepAlpha = p.target32 && layer.prop.protectAlpha;
    const auto draw = [&] {
        // Restarting from the same seed gives each preview of one use the same random sequence;
        // otherwise the jitter would change with every redraw.
        SeedRandom15(Seed);
        // Made anew for each call, because DrawLines takes the area by reference and may change
        // it.
        NRECT area(0, 0, engine.width, engine.height);
        if (!keepAlpha) {
            DrawLines(p, area, view.previewScale);
            return;
        }
        // Under transparency protection OK paints the strokes' coverage in
        // the mix-by-alpha mode; the preview does the same.
        CImageTile8 coverage;
        // Without memory for the coverage no strokes are drawn, and the preview image stays as it
        // was.
        if (!coverage.Resize(p.target32->width, p.target32->height)) return;
        TEffectLineParam strokes = p;
        // The copy still names the preview image as its target; clearing that leaves the coverage
        // as the only one. The value 255 then marks full coverage, and the colour comes in with
        // the mix below.
        strokes.target32 = nullptr;
        strokes.target8 = &coverage;
        strokes.value = 255;
        DrawLines(strokes, area, view.previewScale);
        TBltDesc mix;
        mix.mode = kBlitMixByAlpha;
        mix.paintColor = p.colour;
        BlendTile8IntoTile32(mix, *p.target32, 0, 0, coverage, 0, 0, coverage.width, coverage.height);
    };
    // A layer of another kind has set no target, so nothing is drawn for it, but the cursor is
    // still restored and the document redrawn.
    if (p.target32)
        DrawWithinSelection(*p.target32, selected, false, draw);
    else if (p.target8)
        DrawWithinSelection(*p.target8, selected, false, draw);
    else if (p.target1)
        DrawWithinSelection(*p.target1, selected, true, draw);
    if (!quick) {
        // Covers the clipping to the selection as well as the strokes, since both ran inside the
        // measured span.
        LastFullMs = GetTickMs() - start;
        EndWaitCursor(previous);
    }
    ProgramHost().RedrawDocument();
}

// Needs an active document, whose size, layer and selection it reads.
void TFormEffectLines::PrepareUse()
{
    // Set once a use, so that all previews and the final apply share it while the next use gets
    // strokes of its own.
    Seed = GetTickMs();
    CMangaEvent* document = ActiveFilterDocument();
    const CMangaEngine& engine = *document->view->engine;
    CheckBoxAADraw->Enabled = engine.GetActiveLayer()->kind != kLayer1;
    CentreX = engine.width / 2;
    CentreY = engine.height / 2;
    const CMangaSelect* selection = engine.GetActiveSelection();
    if (IsSelectionActive(selection)) {
        // The centre of the selection replaces that of the canvas. Bounds from x = 100 with a
        // width of 51 give 100 + 25 = 125, as the halves are whole numbers.
        const NRECT b = selection->mask.GetOpaqueBounds8();
        CentreX = b.x + b.width / 2;
        CentreY = b.y + b.height / 2;
    }
    Delayed.Previewed();
}

void TFormEffectLines::Apply()
{
    CMangaEvent* document = ActiveFilterDocument();
    if (!document) return;
    // The parameters go over without target, mask or offsets, which Preview fills in for its own
    // drawing only. The strokes are made at scale 1.0 here, not at the view's preview scale.
    ApplyEffectLines(*document, GetCommonParams(), Seed, document->control->GetForeColor(), FilterLabel(UndoName()),
                     [this](const TEffectLineParam& common, NRECT& area) { return DrawLines(common, area, 1.0); });
}

}  // namespace vorn
