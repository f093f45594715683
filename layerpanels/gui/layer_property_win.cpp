/*
 * Edits the properties of one layer, chosen by LayerIndex, while the document is open behind the
 * dialog. LoadFromLayer fills the controls, the slider, the picker and the preview from the layer;
 * mouse and list events then write changes back into it, and Redraw paints the state the layer has
 * by then. The slider and the picker are not controls but drawings on the form's own surface, fed
 * by the form's mouse events. FormCreate has to run before LoadFromLayer, since it makes the
 * buffers and gives the slider its value. The name and the halftone settings are shown here but
 * not written to the layer.
 */
#include "layerpanels/gui/layer_property_win.h"

#include <string>

#include "document/document_client.h"
#include "document/manga_engine.h"
#include "foundation/image8.h"
#include "foundation/rect.h"
#include "layerpanels/gui/layer_window_host.h"
#include "layerpanels/layer_window_texts.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/status_bar.h"
#include "platform/gui/std_controls.h"
#include "platform/gui/text_controls.h"
#include "platform/system_hooks.h"
#include "view/gui/system_pickers.h"
#include "view/manga_event.h"
#include "view/manga_view.h"
#include "view/program_host.h"
#include "view/view_change.h"

namespace vorn {

TFormLayerProperty* FormLayerProperty = nullptr;

namespace {

constexpr TBpp32 kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u, kRed = 0xFFFF0000u, kChecker = 0xFFE0E0E0u;
constexpr int kFieldSize = 128, kStripWidth = 20;

TLabel* MakeLabel(TWinControl* parent, int x, int y, const char* caption)
{
    auto* label = new TLabel(parent);
    label->SetBounds(x, y, 60, 14);
    label->Caption = caption;
    return label;
}

TPaintBox* MakeBox(TWinControl* parent, int x, int y, int w, int h)
{
    auto* box = new TPaintBox(parent);
    box->SetBounds(x, y, w, h);
    return box;
}

// Gives back an event only when its view and engine are set too, so callers that got one can
// follow event->view->engine without testing again.
CMangaEvent* ActiveEvent()
{
    CMangaEvent* event = ProgramHost().ActiveController();
    return event && event->view && event->view->engine ? event : nullptr;
}

void UpdateWindows(uint32_t mask)
{
    ProgramHost().UpdateWindows(mask);
}

// Swaps the red and blue bytes and drops the alpha: 0xFF112233 becomes 0x00332211, the byte order
// of the system's colour dialog.
uint32_t ToColorRef(TBpp32 c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }
// The way back sets the alpha to 255, so 0x00332211 becomes 0xFF112233 again. A colour that had
// another alpha comes back opaque.
TBpp32 FromColorRef(uint32_t c) { return 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }

}  // namespace

TFormLayerProperty::TFormLayerProperty() : TForm(fsNormal)
{
    Name = "FormLayerProperty";
    Caption = "レイヤー属性";
    BorderStyle = bsDialog;
    Position = poScreenCenter;
    ClientWidth = 454;
    ClientHeight = 340;
    LabelName = MakeLabel(this, 8, 11, "名前");
    EditName = new TEdit(this);
    EditName->SetBounds(72, 8, 145, 20);
    LabelTrans = MakeLabel(this, 8, 40, "不透明度");
    PaintBoxAlpha = MakeBox(this, 72, 36, 145, 21);
    // The hidden box just marks a place in the layout. FormCreate copies its bounds into AlphaBar,
    // which is painted on the form and works in form coordinates; the boxes of the colour field
    // and the hue strip serve the picker in the same way.
    PaintBoxAlpha->Visible = false;
    PaintBoxAlpha->Enabled = false;
    LabelAlpha = MakeLabel(this, 222, 40, "100%");
    LabelOp = MakeLabel(this, 8, 68, "演算");
    ComboBoxMode = new TComboBox(this);
    ComboBoxMode->SetBounds(72, 64, 145, 20);
    for (const char* item : {"通常", "乗算", "加算", "反転"}) ComboBoxMode->Items->Add(item);
    LabelAA = MakeLabel(this, 8, 96, "アンチエイリアシング");
    LabelAA->Width = 106;
    ComboBoxAA = new TComboBox(this);
    ComboBoxAA->SetBounds(116, 92, 101, 20);
    for (const char* item : {"個別設定", "強制オン", "強制オフ"}) ComboBoxAA->Items->Add(item);
    LabelColor = MakeLabel(this, 8, 124, "カラー");
    PaintBox = MakeBox(this, 72, 120, 32, 32);
    LabelR = MakeLabel(this, 112, 118, "R : 255");
    LabelG = MakeLabel(this, 112, 130, "G : 255");
    LabelB = MakeLabel(this, 112, 142, "B : 255");
    PaintBoxGrad = MakeBox(this, 8, 164, kFieldSize, kFieldSize);
    PaintBoxGrad->Visible = false;
    PaintBoxHue = MakeBox(this, 140, 164, 21, kFieldSize);
    PaintBoxHue->Visible = false;
    LabelImage = MakeLabel(this, 260, 8, "レイヤー画像");
    PaintBoxPreview = MakeBox(this, 260, 24, kPreviewWidth, kPreviewHeight);
    LabelHalftone = MakeLabel(this, 260, 230, "ハーフトーン処理");
    LabelHalftone->Width = 100;
    CheckBoxHalftone = new TCheckBox(this);
    CheckBoxHalftone->SetBounds(260, 248, 70, 20);
    CheckBoxHalftone->Caption = "適用する";
    ComboBoxHalftoneLine = new TComboBox(this, csDropDown);
    ComboBoxHalftoneLine->SetBounds(332, 248, 57, 20);
    for (const char* item : {"80", "70", "60", "50", "40", "30", "20", "10"}) ComboBoxHalftoneLine->Items->Add(item);
    ComboBoxHalftoneLine->Text = "59";
    LabelLine = MakeLabel(this, 394, 252, "線");
    BitBtnOk = new TBitBtn(this, bkOK);
    BitBtnOk->SetBounds(270, 290, 80, 25);
    BitBtnCancel = new TBitBtn(this, bkCancel);
    BitBtnCancel->SetBounds(360, 290, 80, 25);
    StatusBar = new TStatusBar(this);
    StatusBar->Align = alBottom;
    StatusBar->SimplePanel = true;

    OnCreate = Handler(this, &TFormLayerProperty::FormCreate);
    // The form and its two visible paint boxes share one paint routine, because Redraw brings all
    // the drawn parts up to date together.
    OnPaint = [this](TObject*) { Redraw(); };
    OnActivate = Handler(this, &TFormLayerProperty::FormActivate);
    OnMouseDown = Handler(this, &TFormLayerProperty::FormMouseDown);
    OnMouseMove = Handler(this, &TFormLayerProperty::FormMouseMove);
    OnMouseUp = Handler(this, &TFormLayerProperty::FormMouseUp);
    ComboBoxMode->OnSelect = Handler(this, &TFormLayerProperty::ComboBoxModeSelect);
    // Blend mode and antialiasing share a handler: ApplyLive reads both lists whichever of them
    // was changed.
    ComboBoxAA->OnSelect = Handler(this, &TFormLayerProperty::ComboBoxModeSelect);
    PaintBox->OnClick = Handler(this, &TFormLayerProperty::PaintBoxClick);
    PaintBox->OnPaint = [this](TObject*) { Redraw(); };
    PaintBoxPreview->OnPaint = [this](TObject*) { Redraw(); };
    PaintBoxPreview->OnMouseDown = Handler(this, &TFormLayerProperty::PaintBoxPreviewMouseDown);
    PaintBoxPreview->OnMouseMove = Handler(this, &TFormLayerProperty::PaintBoxPreviewMouseMove);
    // The tick changes nothing but the state of the lines box here; no halftone value goes into
    // the layer from this handler.
    CheckBoxHalftone->OnClick = [this](TObject*) { UpdateHalftoneEnable(); };
}

void TFormLayerProperty::FormCreate(TObject*)
{
    ComboBoxMode->ItemIndex = 0;
    ComboBoxAA->ItemIndex = 0;
    // A window buffer: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(Swatch.Create(PaintBox->Width(), PaintBox->Height()));
    static_cast<void>(Preview.Create(kPreviewWidth, kPreviewHeight));
    AlphaBar.SetBounds(PaintBoxAlpha->Left(), PaintBoxAlpha->Top(), PaintBoxAlpha->Width(), PaintBoxAlpha->Height());
    AlphaBar.SetRange(0.0, 255.0);
    // Adds the slider's single value, the one SetValue and GetValue address as index 0 elsewhere.
    // The range of 0 to 255 matches the layer's opacity byte, so no scaling is needed on the way
    // in or out.
    AlphaBar.AddValue(0.0);
    Palette.Init(kFieldSize, kStripWidth, NRECT(PaintBoxGrad->Left(), PaintBoxGrad->Top(), kFieldSize, kFieldSize),
                 NRECT(PaintBoxHue->Left(), PaintBoxHue->Top(), kStripWidth, kFieldSize));
    Palette.UseOwnerMark();
}

// Looks the layer up by index at each call instead of keeping a pointer, so a document that is no
// longer active or a missing layer has to be expected: callers test for null.
CMangaLayer* TFormLayerProperty::EditedLayer() const
{
    CMangaEvent* event = ActiveEvent();
    return event ? event->view->engine->GetLayer(LayerIndex) : nullptr;
}

void TFormLayerProperty::LoadFromLayer(int index)
{
    // Set before the lookup, because EditedLayer reads LayerIndex. It stays set even when no layer
    // is found and the rest is skipped.
    LayerIndex = index;
    CMangaLayer* edited = EditedLayer();
    if (!edited) return;
    CMangaLayer& layer = *edited;
    const TCursorHandle cursor = BeginWaitCursor();
    // A dialog closed during a drag (Escape) never saw the button go up; a
    // drag left on would make the opacity or the colour follow the bare
    // pointer next time.
    AlphaBar.MouseUp();
    Palette.MouseUp();
    EditName->Text = layer.prop.name;
    AlphaBar.SetValue(0, layer.prop.alpha);
    // The state of LabelColor doubles as the flag for "this layer has a colour": Redraw,
    // StoreColor and the mouse and click handlers ask the label, not the layer's kind.
    const bool ink = layer.kind == kLayer1 || layer.kind == kLayer8;
    LabelColor->Enabled = ink;
    LabelAA->Enabled = ComboBoxAA->Enabled = layer.kind == kLayerVector;
    // The stored values 1 and 2 are the list positions of forced on and forced off; any other
    // value is shown as item 0, the individual setting.
    ComboBoxAA->ItemIndex = layer.prop.aa == 1 || layer.prop.aa == 2 ? layer.prop.aa : 0;
    ComboBoxMode->ItemIndex = layer.prop.mode <= kLayerInverse ? layer.prop.mode : 0;
    // The tick first: its change runs the box's click, which would enable the
    // lines of a layer of another depth that kept its screen.
    CheckBoxHalftone->Checked = layer.prop.halftoneType != kHalftoneNone;
    ComboBoxHalftoneLine->Text = std::to_string(layer.prop.halftoneLine);
    const bool tone = layer.kind == kLayer8;
    // Turns all three on or off by the layer's kind; for an 8-bit layer the next step then narrows
    // the lines box down to the state of the tick.
    LabelHalftone->Enabled = CheckBoxHalftone->Enabled = ComboBoxHalftoneLine->Enabled = tone;
    if (tone) UpdateHalftoneEnable();
    // Builds the fitted picture just once for each load. Redraw runs during drags and reuses it,
    // so a slide does not draw the thumbnail again.
    DrawPreviewImage(layer);
    // The picker takes a colour only from a 1-bit or 8-bit layer. For other kinds Redraw covers
    // its two pictures with a checkerboard.
    if (ink) {
        Palette.SetColor(layer.prop.color);
        Palette.Redraw(true);
    }
    const bool offset = layer.prop.ofsx != 0 || layer.prop.ofsy != 0;
    StatusBar->SimpleText = offset ? "ofsx:" + std::to_string(layer.prop.ofsx) +
                                         " ofsy:" + std::to_string(layer.prop.ofsy)
                                   : std::string();
    EndWaitCursor(cursor);
}

// Draws the layer, scaled to fit, into LayerImage and marks on it where the canvas lies. Nothing
// reaches the window here; Redraw does that.
void TFormLayerProperty::DrawPreviewImage(CMangaLayer& layer)
{
    const bool vector = layer.kind == kLayerVector;
    const int lw = vector ? layer.vectorImage.width : layer.GetWidth();
    const int lh = vector ? layer.vectorImage.height : layer.GetHeight();
    NRECT fit;
    // The sizes are raised to at least 1 before and after the fit, so an empty layer, or a very
    // long and thin one whose short side shrinks to nothing, still gives a picture of one pixel or
    // more.
    FitAspect(kPreviewWidth, kPreviewHeight, std::max(lw, 1), std::max(lh, 1), fit);
    const int w = std::max(fit.width, 1), h = std::max(fit.height, 1);
    CImage32 colour(w, h);
    CImage8 ink(w, h);
    // Both buffers are handed to DrawThumbnail, but just one is used below: ink for 1-bit and
    // 8-bit layers, colour for the others.
    colour.Fill(0);
    ink.Fill(0);
    layer.DrawThumbnail(colour, ink);
    // A preview: without memory it stays 0 x 0 and draws nothing.
    static_cast<void>(LayerImage.Create(w, h));
    if (layer.kind == kLayer1 || layer.kind == kLayer8) {
        // The ink is laid in black over white, whatever colour the layer has, so changing the
        // colour does not make this picture stale.
        LayerImage.Fill(kWhite);
        TBltDesc desc;
        desc.mode = kBlitMixByAlpha;
        desc.paintColor = kBlack;
        BlendImage8Into32(LayerImage, desc, 0, 0, ink);
    } else {
        CopyImage32At(LayerImage, 0, 0, colour);
    }
    // The canvas's place inside the layer, where the two differ. The layer
    // is measured in document pixels: a vector layer's picture is drawn at
    // the reduced render scale, yet covers the whole canvas.
    const CMangaEngine* document = layer.owner;
    const int extentW = layer.GetWidth(), extentH = layer.GetHeight();
    if (!document || extentW < 1 || extentH < 1) return;
    if (layer.prop.ofsx == 0 && layer.prop.ofsy == 0 && extentW == document->width && extentH == document->height)
        return;
    // Scales from document pixels to picture pixels. A picture 160 wide for an extent of 1280
    // gives sx = 0.125; with ofsx = -320 the canvas starts at x = 40, and a document 640 wide
    // gives cw = 80. The offset changes sign because it places the layer on the canvas, while the
    // outline places the canvas in the layer.
    const double sx = static_cast<double>(w) / extentW, sy = static_cast<double>(h) / extentH;
    const int x = static_cast<int>(-sx * layer.prop.ofsx), y = static_cast<int>(-sy * layer.prop.ofsy);
    const int cw = static_cast<int>(document->width * sx), ch = static_cast<int>(document->height * sy);
    DrawRectOutline32(LayerImage, x, y, cw, ch, kRed, 192);
    // A second, white frame lies one pixel further in, so the mark stays visible on dark as well
    // as on red parts of the picture.
    DrawRectOutline32(LayerImage, x + 1, y + 1, cw - 2, ch - 2, kWhite, 192);
}

// Touches opacity, blend mode and antialiasing and leaves the other fields of the record as they
// were. A list without a selection reports a negative index, which the range tests drop, so the
// old value stays.
void TFormLayerProperty::ApplyToProp(TMangaLayerProp& prop) const
{
    prop.alpha = static_cast<uint8_t>(AlphaBar.GetValue(0));
    const int mode = ComboBoxMode->ItemIndex();
    if (mode >= 0 && mode <= kLayerInverse) prop.mode = static_cast<uint8_t>(mode);
    const int aa = ComboBoxAA->ItemIndex();
    if (aa >= 0 && aa <= 2) prop.aa = static_cast<uint8_t>(aa);
}

void TFormLayerProperty::Redraw()
{
    // The colour shown comes from the layer, not from the picker, so handlers that change it have
    // to store it before they call Redraw.
    const CMangaLayer* layer = EditedLayer();
    if (!layer) return;
    AlphaBar.Paint(Surface());
    const bool colour = LabelColor->Enabled();
    if (colour) {
        Swatch.Fill(layer->prop.color);
        DrawRectOutline32(Swatch, 0, 0, Swatch.width, Swatch.height, kRed, 255);
        DrawRectOutline32(Swatch, 1, 1, Swatch.width - 2, Swatch.height - 2, kRed, 255);
    } else {
        Swatch.FillChecker(kChecker, kWhite, 8);
    }
    Swatch.PaintToWindow(PaintBox->Surface(), 0, 0);
    Preview.FillChecker(kChecker, kWhite, 8);
    // Centres the picture with whole numbers: a preview 185 wide and a picture 100 wide give 92 -
    // 50 = 42. The place is kept in members because CenterDocumentAt subtracts it from the
    // pointer's position.
    ImageLeft = Preview.width / 2 - LayerImage.width / 2;
    ImageTop = Preview.height / 2 - LayerImage.height / 2;
    TBltDesc mix;
    mix.mode = kBlitMixByAlpha;
    // Blended over the checkerboard rather than copied, so the pattern shows through where the
    // layer is transparent.
    BlendImage32(Preview, mix, ImageLeft, ImageTop, LayerImage);
    DrawRectOutline32(Preview, ImageLeft, ImageTop, LayerImage.width, LayerImage.height, kBlack, 128);
    Preview.PaintToWindow(PaintBoxPreview->Surface(), 0, 0);
    const TBpp32 c = layer->prop.color;
    LabelR->Caption = colour ? "R : " + std::to_string(c >> 16 & 0xFF) : std::string("R : ---");
    LabelG->Caption = colour ? "G : " + std::to_string(c >> 8 & 0xFF) : std::string("G : ---");
    LabelB->Caption = colour ? "B : " + std::to_string(c & 0xFF) : std::string("B : ---");
    LabelR->Enabled = LabelG->Enabled = LabelB->Enabled = colour;
    if (!colour) {
        Palette.FieldDisplay.FillChecker(kChecker, kWhite, 8);
        Palette.StripDisplay.FillChecker(kChecker, kWhite, 8);
    }
    Palette.FieldDisplay.PaintToWindow(Surface(), Palette.FieldRect.x, Palette.FieldRect.y);
    Palette.StripDisplay.PaintToWindow(Surface(), Palette.StripRect.x, Palette.StripRect.y);
    // The cast cuts the fraction off: 128 gives 50.19 and shows 50%, 254 gives 99.6 and shows 99%,
    // and just the full 255 shows 100%.
    const std::string percent = std::to_string(static_cast<int>(AlphaBar.GetValue(0) / 255 * 100)) + "%";
    // Redraw runs at each step of a drag, so the label is touched only when its text really
    // differs.
    if (LabelAlpha->Caption() != percent) LabelAlpha->Caption = percent;
}

void TFormLayerProperty::StoreColor()
{
    CMangaLayer* layer = EditedLayer();
    if (!layer || !LabelColor->Enabled()) return;
    // The alpha byte is forced to 255, so the layer's colour is opaque whatever the picker holds
    // there.
    layer->prop.color = Palette.GetColor() | 0xFF000000u;
}

void TFormLayerProperty::UpdateHalftoneEnable()
{
    ComboBoxHalftoneLine->Enabled = CheckBoxHalftone->Checked();
}

void TFormLayerProperty::RenderEditedVectorLayer() const
{
    const CMangaLayer* layer = EditedLayer();
    if (!layer || layer->kind != kLayerVector) return;
    const int index = LayerIndex;
    // ActiveEvent needs no test here: EditedLayer gave a layer, which it can do only when there is
    // an active event. The index is copied into a local first, so the callback holds a plain
    // number and not this dialog.
    ActiveEvent()->view->engine->TellClients([index](CDocumentClient& v) { v.VectorLayersNeedRender(index); });
}

// Writes the slider and both lists into the layer before a vector layer is asked to render, since
// the rendering depends on the new antialiasing; the windows are refreshed last.
void TFormLayerProperty::ApplyLive()
{
    if (CMangaLayer* layer = EditedLayer()) {
        ApplyToProp(layer->prop);
        RenderEditedVectorLayer();
    }
    UpdateWindows(RefreshForView(kViewPreview));
}

// The layer's colour follows the picker only while the picker itself is
// pressed or dragged: a click elsewhere on the form (the opacity slider)
// leaves the colour alone.
void TFormLayerProperty::FormMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    AlphaBar.MouseDown(X, Y);
    if (LabelColor->Enabled()) Palette.MouseDown(X, Y);
    // Stores the colour before Redraw, so a press on the picker shows in the swatch and the R, G
    // and B labels at once.
    if (PickerDragging()) StoreColor();
    Redraw();
}

// During a drag the colour goes into the layer at each move, while the opacity stays in the
// slider. The other windows are refreshed on release, in FormMouseUp.
void TFormLayerProperty::FormMouseMove(TObject*, TShiftState, int X, int Y)
{
    AlphaBar.MouseMove(X, Y);
    Palette.MouseMove(X, Y);
    if (PickerDragging()) {
        Palette.Redraw(Palette.StripDrag);
        StoreColor();
    }
    if (AlphaBar.Dragging || PickerDragging()) Redraw();
}

void TFormLayerProperty::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    // Both drag states are read before the two MouseUp calls, which end the drags; read
    // afterwards, they could no longer tell whether ApplyLive is due. A release that ends no drag
    // refreshes no other window.
    const bool picked = PickerDragging();
    const bool slid = AlphaBar.Dragging;
    if (picked) StoreColor();
    AlphaBar.MouseUp();
    Palette.MouseUp();
    Redraw();
    if (picked || slid) ApplyLive();
}

void TFormLayerProperty::ComboBoxModeSelect(TObject*)
{
    const TCursorHandle cursor = BeginWaitCursor();
    ApplyLive();
    EndWaitCursor(cursor);
}

void TFormLayerProperty::PaintBoxClick(TObject*)
{
    CMangaLayer* layer = EditedLayer();
    if (!layer || !LabelColor->Enabled()) return;
    // The dialog starts from the layer's present colour, so if it leaves the variable untouched
    // the same colour is written back.
    uint32_t colour = ToColorRef(layer->prop.color);
    ChooseColorDialog(this, 0, colour);
    layer->prop.color = FromColorRef(colour);
    // The picker has to follow the new colour, or the next drag on it would start from the old
    // one.
    Palette.SetColor(layer->prop.color);
    Palette.Redraw(true);
    Redraw();
    UpdateWindows(RefreshForView(kViewPreview));
}

void TFormLayerProperty::CenterDocumentAt(int x, int y)
{
    CMangaEvent* event = ActiveEvent();
    ILayerWindowHost* host = GetLayerWindowHost();
    // An empty picture has to be turned away before the division by its width just below.
    // ImageLeft and ImageTop are those of the last Redraw.
    if (!event || LayerImage.width < 1 || !host) return;
    const double s = static_cast<double>(event->view->engine->width) / LayerImage.width;
    host->CenterDocumentOn(static_cast<int>((x - ImageLeft) * s), static_cast<int>(s * (y - ImageTop)));
    UpdateWindows(RefreshForView(kViewPlace));
}

void TFormLayerProperty::PaintBoxPreviewMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    if (Button == mbLeft) CenterDocumentAt(X, Y);
}

void TFormLayerProperty::PaintBoxPreviewMouseMove(TObject*, TShiftState Shift, int X, int Y)
{
    // A move counts only with the left button held, so dragging over the preview keeps moving the
    // document's view, while passing over it does nothing.
    if (Shift.Contains(ssLeft)) CenterDocumentAt(X, Y);
}

void TFormLayerProperty::FormActivate(TObject*)
{
    EditName->SetFocus();
    // With the whole name selected, the first key typed replaces it.
    EditName->SelectAll();
}

}  // namespace vorn
