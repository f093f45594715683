/*
 * Lets the user give the canvas a new size and choose which part of it the old content stays at.
 * Prepare loads the document's size and renders its picture once; after that each edit of a size,
 * click in the anchor box or repaint only redraws from that stored picture. ShowImageResize runs
 * the dialog and, after OK, hands the size and the anchor to ResizeDocument.
 */
#include "shell/gui/resize_win.h"

#include "commands/canvas_commands.h"
#include "document/manga_engine.h"
#include "foundation/image_view.h"
#include "foundation/progress_window.h"
#include "platform/gui/paint_box.h"
#include "platform/gui/std_controls.h"
#include "shell/gui/childwin.h"
#include "shell/gui/main.h"
#include "shell/resize_preview.h"
#include "shell/ui_text.h"

namespace vorn {

TFormResize2* FormResize2 = nullptr;

namespace {

constexpr int kPreviewLeft = 212;
constexpr int kAnchorIndent = 8;  // the anchor cells stand a little right of the fields

}  // namespace

TFormResize2::TFormResize2()
    : TFormCanvasSize("FormResize2", "画像サイズの変更", false),
      AnchorImage(std::make_unique<CImageView>()),
      PreviewImage(std::make_unique<CImageView>())
{
    BorderStyle = bsSingle;
    BorderIcons = false;
    // The preview is the rightmost item: 212 + 125 + 8 gives a client width of 345.
    ClientWidth = kPreviewLeft + kPreviewWidth + 8;
    ClientHeight = 204;
    LabelDatums = new TLabel(this);
    LabelDatums->SetBounds(8, 95, kFieldLeft - 8, 14);
    LabelDatums->Caption = "基準";
    PaintBox = new TPaintBox(this);
    PaintBox->SetBounds(kFieldLeft + kAnchorIndent, 92, kAnchorSide, kAnchorSide);
    PaintBox2 = new TPaintBox(this);
    PaintBox2->SetBounds(kPreviewLeft, 8, kPreviewWidth, kPreviewHeight);
    PlaceButtons(ClientWidth() - 8, 154);
    static_cast<void>(AnchorImage->Create(kAnchorSide, kAnchorSide));
    static_cast<void>(PreviewImage->Create(kPreviewWidth, kPreviewHeight));
    // Either box repaints both, so the anchor and the preview cannot show different states.
    PaintBox->OnPaint = [this](TObject*) { DrawPreview(); };
    PaintBox2->OnPaint = [this](TObject*) { DrawPreview(); };
    PaintBox->OnMouseDown = Handler(this, &TFormResize2::PaintBoxMouseDown);
}

TFormResize2::~TFormResize2() = default;

void TFormResize2::Prepare(CMangaEngine& document)
{
    // This has to come first: PreparePreview returns without a picture while Document is null.
    ShowDocumentSize(document);
    PreparePreview();
    DrawPreview();
}

void TFormResize2::PreparePreview()
{
    if (!Document) return;
    // Fills Picture and both scales together; DrawPreview needs the scales to place the new canvas
    // over that picture.
    RenderResizePicture(*Document, PreviewImage->width, PreviewImage->height, Picture, ScaleX, ScaleY);
}

void TFormResize2::DrawPreview()
{
    DrawAnchorBox(*AnchorImage, Anchor);
    AnchorImage->PaintToWindow(PaintBox->Surface(), 0, 0);
    // The anchor box needs no document, so it is painted even when the form holds none.
    if (!Document) return;
    int width = 0, height = 0;
    RequestedSize(width, height);
    DrawResizePreview(*PreviewImage, Picture, *Document, ScaleX, ScaleY, width, height, Anchor);
    PreviewImage->PaintToWindow(PaintBox2->Surface(), 0, 0);
}

void TFormResize2::PaintBoxMouseDown(TObject*, TMouseButton, TShiftState, int X, int Y)
{
    // The choice stays in the form, and Prepare does not reset it, so the next dialog opens with
    // the same anchor.
    Anchor = AnchorCellAt(X, Y, AnchorImage->width);
    DrawPreview();
}

void ShowImageResize()
{
    TMDIChild* child = ActiveDocumentWindow();
    if (!child || !child->Engine || !FormResize2) return;
    CMangaEngine& document = *child->Engine;
    TFormResize2& form = *FormResize2;
    form.SetCaptionWhole(GetUIText(kTextImageSize));
    form.Prepare(document);
    const bool ok = form.ShowModal() == mrOk;
    // From here a late repaint draws the anchor box only. RequestedSize below runs with Document
    // already null.
    form.Document = nullptr;
    if (!ok) return;
    int width = 0, height = 0;
    form.RequestedSize(width, height);
    // An unchanged size ends here, before the question, the progress window and any undo step.
    if (width == document.width && height == document.height) return;
    if (!ConfirmCanvasSize(&form, document, width, height)) return;
    BeginProgress(false);
    const TCanvasChange result = ResizeDocument(document, child->Undo, width, height, form.Anchor, GetProgressCallback());
    EndProgress();
    ShowCanvasSizeChange(*child, result);
}

}  // namespace vorn
